// A story tile of the collection: "Button" (red when it can be replayed, grey when locked) and
// its "Text".
// A tap on the tile's button calls CollectionStory::SelectStory.
#pragma once

#include "engine/Component.h"

class CollectionStory;

class MiniStoryTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    CollectionStory* collectionStory = nullptr;
    int story_id = 0;
};
