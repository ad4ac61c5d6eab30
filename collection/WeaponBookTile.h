// A weapon tile of the collection's weapon page: a small weapon card (child "Card", a WeaponCard),
// the question cover "Question" of a weapon not met, and the "Overlay" of an unselected tile.
// A tap on the tile's button tells onSelect, which WeaponBook sets.
#pragma once

#include "collection/SelectableTile.h"

#include <functional>

class WeaponBookTile : public SelectableTile {
  public:
    void onClick() override {
        if (onSelect) onSelect(armId, lv);
    }

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int armId, int lv)> onSelect;
    int armId = 0;
    int lv = 0;
};
