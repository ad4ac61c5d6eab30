/*
 * Connects the tile's button to onClick, which hands story_id to onSelect if set.
 */
#include "collection/StoryBookTile.h"

#include "engine/Widgets.h"

void StoryBookTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void StoryBookTile::onClick() {
    if (onSelect) onSelect(story_id);
}
