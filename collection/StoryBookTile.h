// A story tile of the collection: "Button" (red when it can be replayed, grey when locked) and
// its "Text".
// A tap on the tile's button tells onSelect, which StoryBook sets.
#pragma once

#include "collection/SelectableTile.h"

#include <functional>

class StoryBookTile : public SelectableTile {
  public:
    void onClick() override {
        if (onSelect) onSelect(story_id);
    }

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int storyId)> onSelect;
    int story_id = 0;
};
