/*
 * Hands a tap on the tile's button to onSelect, if set.
 */
#include "shop/ShopTile.h"

#include "engine/Widgets.h"

void ShopTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void ShopTile::onClick() {
    if (onSelect) onSelect(*this);
}
