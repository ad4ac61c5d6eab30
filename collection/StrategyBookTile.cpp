/*
 * Connects the tile's button to onClick, which hands id to onSelect if set.
 */
#include "collection/StrategyBookTile.h"

#include "engine/Widgets.h"

void StrategyBookTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void StrategyBookTile::onClick() {
    if (onSelect) onSelect(id);
}
