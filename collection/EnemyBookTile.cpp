/*
 * Hands a tap on the node's button to onSelect with enemyId, if set.
 */
#include "collection/EnemyBookTile.h"

#include "engine/Widgets.h"

void EnemyBookTile::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void EnemyBookTile::onClick() {
    if (onSelect) onSelect(enemyId);
}
