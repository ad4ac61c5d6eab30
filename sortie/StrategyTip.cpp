/*
 * Passes a tap on its node's button to onSelect with the current strategyId.
 */
#include "sortie/StrategyTip.h"

#include "engine/Widgets.h"

void StrategyTip::awake() {
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { SelectStrategy(); });
}

void StrategyTip::SelectStrategy() {
    if (onSelect) onSelect(strategyId);
}
