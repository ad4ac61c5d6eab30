/*
 * Routes a tap on the node's button to the virtual onClick.
 */
#include "collection/SelectableTile.h"

#include "engine/Widgets.h"

void SelectableTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}
