/*
 * Forwards a tap on the node's button to onSelect with id, if set.
 */
#include "collection/CollectionTip.h"

#include "engine/Widgets.h"

void CollectionTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void CollectionTip::OnClick() {
    if (onSelect) onSelect(id);
}
