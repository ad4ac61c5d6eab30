/*
 * Connects the tile's button to onClick, which hands armId and lv to onSelect if set.
 */
#include "collection/WeaponBookTile.h"

#include "engine/Widgets.h"

void WeaponBookTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void WeaponBookTile::onClick() {
    if (onSelect) onSelect(armId, lv);
}
