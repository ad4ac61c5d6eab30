// A prefecture tile of the collection: "BackGround" with the name ("Text") and crown ("Crown").
// A tap on the tile's button tells onSelect, which PrefectureBook sets.
#pragma once

#include "collection/SelectableTile.h"

#include <functional>

class PrefectureBookTile : public SelectableTile {
  public:
    void onClick() override {
        if (onSelect) onSelect(world_id);
    }

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int worldId)> onSelect;
    int world_id = 0;
};
