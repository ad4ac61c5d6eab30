// A weapon tile of the collection's weapon page: a small weapon card (child "Card", an ArmTip),
// the question cover "Question" of a weapon not met, and the "Overlay" of an unselected tile.
// A tap on the tile's button calls CollectionArm::SelectArm.
#pragma once

#include "engine/Component.h"

class CollectionArm;

class MiniArmTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    CollectionArm* collectionArm = nullptr;
    int armId = 0;
    int lv = 0;
};
