// The story page of the collection: the opening first, then every main and special story (the
// short tutorial talks are not listed); a story read or bought can be replayed over the
// collection, the others show only their number.
//
// Children: "Scroll/Contents".
#pragma once

#include "collection/CollectionPage.h"

class CollectionStory : public CollectionPage {
  public:
    void SetStoryList();
    // Replays story `id` (0: the opening) laid over the collection.
    void SelectStory(int id);

    eng::Node* story = nullptr;

  protected:
    void build() override { SetStoryList(); }
};
