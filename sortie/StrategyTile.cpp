/*
 * Passes a tap on its node's button to onSelect with the current strategyId.
 */
#include "sortie/StrategyTile.h"

#include "engine/Widgets.h"

void StrategyTile::awake() {
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { pickStrategy(); });
}

void StrategyTile::pickStrategy() {
    if (onSelect) onSelect(strategyId);
}
