// A tile of the deck-building grid (the scene template "StrategyTip"): a button showing the
// strategy's card, with the children "Level" (level badge) and "Plate" (the slot mark). Tapping it
// puts its strategy into the chosen deck slot.
#pragma once

#include "engine/Component.h"

#include <functional>

class StrategyTile : public eng::Component {
  public:
    void awake() override;
    void pickStrategy();

    int strategyId = 0;
    // Told this tile's strategy when it is tapped.
    std::function<void(int strategyId)> onSelect;
};
