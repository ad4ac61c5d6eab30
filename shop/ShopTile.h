// One tile of the shop grid. Children, drawn in this order: "Lock" (the cover of a tile the
// player has too few stars for) with its text "Num" (the star total needed), "Select" (the frame
// shown on the picked tile), "Book", "Level" (level badge), "Soldout" and "Label".
// The badges and the sold-out stamp lie over the lock's cover. Tapping it tells onSelect (set by
// the list).
#pragma once

#include "engine/Component.h"

#include <functional>

class ShopTile : public eng::Component {
  public:
    void awake() override;
    void onClick();

    int index = 0;
    bool isSoldout = false;
    // Told when the tile is tapped (the list selects it).
    std::function<void(ShopTile& tip)> onSelect;
};
