/*
 * Passes a tap on its button to onSelect with enemyId, if set.
 */
#include "collection/MiniEnemyTip.h"

#include "engine/Widgets.h"

void MiniEnemyTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniEnemyTip::OnClick() {
    if (onSelect) onSelect(enemyId);
}
