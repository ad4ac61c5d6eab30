/*
 * Connects the tile's button to onClick, which hands world_id to onSelect if set.
 */
#include "collection/PrefectureBookTile.h"

#include "engine/Widgets.h"

void PrefectureBookTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void PrefectureBookTile::onClick() {
    if (onSelect) onSelect(world_id);
}
