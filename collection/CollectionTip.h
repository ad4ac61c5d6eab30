// A strategy tile of the collection: "BackGround" (the strategy picture) with its "Level" badge,
// the question cover "Question" and the "Overlay" of an unselected tile.
// A tap on the tile's button calls CollectionStrategy::SelectStrategy.
#pragma once

#include "engine/Component.h"

class CollectionStrategy;

class CollectionTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    CollectionStrategy* collectionStrategy = nullptr;
    int id = 0;
};
