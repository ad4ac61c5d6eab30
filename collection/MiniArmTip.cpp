/*
 * Reports a button tap to onSelect with both armId and lv, if set.
 */
#include "collection/MiniArmTip.h"

#include "engine/Widgets.h"

void MiniArmTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniArmTip::OnClick() {
    if (onSelect) onSelect(armId, lv);
}
