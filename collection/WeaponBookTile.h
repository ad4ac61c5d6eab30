// A weapon tile of the collection's weapon page: a small weapon card (child "Card", a WeaponCard),
// the question cover "Question" of a weapon not met, and the "Overlay" of an unselected tile.
// A tap on the tile's button tells onSelect, which WeaponBook sets.
#pragma once

#include "engine/Component.h"

#include <functional>

class WeaponBookTile : public eng::Component {
  public:
    void awake() override;
    void onClick();

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int armId, int lv)> onSelect;
    int armId = 0;
    int lv = 0;
};
