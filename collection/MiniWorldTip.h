// A prefecture tile of the collection: "BackGround" with the name ("Text") and crown ("Crown").
// A tap on the tile's button calls CollectionStage::SelectStage.
#pragma once

#include "engine/Component.h"

class CollectionStage;

class MiniWorldTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    CollectionStage* collectionStage = nullptr;
    int world_id = 0;
};
