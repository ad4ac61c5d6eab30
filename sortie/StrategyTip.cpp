#include "sortie/StrategyTip.h"

#include "engine/Widgets.h"
#include "sortie/BuildDeckManager.h"

void StrategyTip::awake() {
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { SelectStrategy(); });
}

void StrategyTip::SelectStrategy() {
    if (deckManager) deckManager->SelectStrategy(strategyId);
}
