// A stage tile of a prefecture's stage page (it sits on a StageTip).
// A tap on the tile's button calls CollectionSelectWorld::SelectStage.
#pragma once

#include "engine/Component.h"

class CollectionSelectWorld;

class MiniStageTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    CollectionSelectWorld* collectionSelectWorld = nullptr;
    int stage_id = 0;
};
