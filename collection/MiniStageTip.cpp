/*
 * Sends a tap on its button to onSelect with stage_id, if set.
 */
#include "collection/MiniStageTip.h"

#include "engine/Widgets.h"

void MiniStageTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniStageTip::OnClick() {
    if (onSelect) onSelect(stage_id);
}
