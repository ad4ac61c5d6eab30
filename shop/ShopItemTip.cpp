#include "shop/ShopItemTip.h"

#include "engine/Widgets.h"
#include "shop/ShopItemList.h"

void ShopItemTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void ShopItemTip::OnClick() {
    if (shopItemList) shopItemList->SelectItem(index, isSoldout, true);
}
