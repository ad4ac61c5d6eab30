// A strategy tile of the collection: "BackGround" (the strategy picture) with its "Level" badge,
// the question cover "Question" and the "Overlay" of an unselected tile.
// A tap on the tile's button tells onSelect, which StrategyBook sets.
#pragma once

#include "collection/SelectableTile.h"

#include <functional>

class StrategyBookTile : public SelectableTile {
  public:
    void onClick() override {
        if (onSelect) onSelect(id);
    }

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int strategyId)> onSelect;
    int id = 0;
};
