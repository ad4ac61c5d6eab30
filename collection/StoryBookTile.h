// A story tile of the collection: "Button" (red when it can be replayed, grey when locked) and
// its "Text".
// A tap on the tile's button tells onSelect, which StoryBook sets.
#pragma once

#include "engine/Component.h"

#include <functional>

class StoryBookTile : public eng::Component {
  public:
    void awake() override;
    void onClick();

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int storyId)> onSelect;
    int story_id = 0;
};
