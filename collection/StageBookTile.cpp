/*
 * Connects the tile's button to onClick, which hands stage_id to onSelect if set.
 */
#include "collection/StageBookTile.h"

#include "engine/Widgets.h"

void StageBookTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void StageBookTile::onClick() {
    if (onSelect) onSelect(stage_id);
}
