#include "collection/MiniArmTip.h"

#include "collection/CollectionArm.h"
#include "engine/Widgets.h"

void MiniArmTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniArmTip::OnClick() {
    if (collectionArm) collectionArm->SelectArm(armId, lv);
}
