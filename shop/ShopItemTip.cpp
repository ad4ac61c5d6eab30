/*
 * Turns a tap on the tile's button into a call of onSelect.
 */
#include "shop/ShopItemTip.h"

#include "engine/Widgets.h"

void ShopItemTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void ShopItemTip::OnClick() {
    if (onSelect) onSelect(*this);
}
