/*
 * Relays a tap on its button to onSelect with story_id, if set.
 */
#include "collection/MiniStoryTip.h"

#include "engine/Widgets.h"

void MiniStoryTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniStoryTip::OnClick() {
    if (onSelect) onSelect(story_id);
}
