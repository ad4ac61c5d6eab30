// A story tile of the collection: "Button" (red when it can be replayed, grey when locked) and
// its "Text".
// A tap on the tile's button tells onSelect, which CollectionStory sets.
#pragma once

#include "engine/Component.h"

#include <functional>

class MiniStoryTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int storyId)> onSelect;
    int story_id = 0;
};
