/*
 * Binds the shop's component classes to registry names that can differ from the class names:
 * "ShopBuy", for example, creates a PurchaseConfirm.
 */
#include "shop/ShopComponents.h"

#include "engine/Scene.h"
#include "shop/PurchaseConfirm.h"
#include "shop/ShopDetailPanel.h"
#include "shop/ShopGrid.h"
#include "shop/ShopScreen.h"
#include "shop/ShopTile.h"

void registerShopComponents(eng::ComponentRegistry& registry) {
    registry.add<ShopScreen>("ShopManager");
    registry.add<ShopGrid>("ShopItemList");
    registry.add<ShopTile>("ShopItemTip");
    registry.add<ShopDetailPanel>("ShopItemDetail");
    registry.add<PurchaseConfirm>("ShopBuy");
}
