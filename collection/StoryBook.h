// The story page of the collection: the opening first, then every main and special story (the
// short tutorial talks are not listed); a story read or bought can be replayed over the
// collection, the others show only their number.
//
// Children: "Scroll/Contents".
#pragma once

#include "collection/CollectionBook.h"

class StoryBook : public CollectionBook {
  public:
    void setStoryList();
    // Replays story `id` (0: the opening) laid over the collection.
    void selectStory(int id);

    eng::Node* story = nullptr;

  protected:
    void build() override { setStoryList(); }
};
