/*
 * Turns a tap on its button into onSelect with world_id, if set.
 */
#include "collection/MiniWorldTip.h"

#include "engine/Widgets.h"

void MiniWorldTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniWorldTip::OnClick() {
    if (onSelect) onSelect(world_id);
}
