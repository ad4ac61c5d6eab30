// A stage tile of a prefecture's stage page (it sits on a StageTile).
// A tap on the tile's button tells onSelect, which PrefectureStagesBook sets.
#pragma once

#include "collection/SelectableTile.h"

#include <functional>

class StageBookTile : public SelectableTile {
  public:
    void onClick() override {
        if (onSelect) onSelect(stage_id);
    }

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int stageId)> onSelect;
    int stage_id = 0;
};
