#include "shop/ShopComponents.h"

#include "engine/Scene.h"
#include "shop/ShopBuy.h"
#include "shop/ShopItemDetail.h"
#include "shop/ShopItemList.h"
#include "shop/ShopItemTip.h"
#include "shop/ShopManager.h"

void registerShopComponents(eng::ComponentRegistry& registry) {
    registry.add<ShopManager>("ShopManager");
    registry.add<ShopItemList>("ShopItemList");
    registry.add<ShopItemTip>("ShopItemTip");
    registry.add<ShopItemDetail>("ShopItemDetail");
    registry.add<ShopBuy>("ShopBuy");
}
