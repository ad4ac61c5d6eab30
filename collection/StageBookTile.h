// A stage tile of a prefecture's stage page (it sits on a StageTile).
// A tap on the tile's button tells onSelect, which PrefectureStagesBook sets.
#pragma once

#include "engine/Component.h"

#include <functional>

class StageBookTile : public eng::Component {
  public:
    void awake() override;
    void onClick();

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int stageId)> onSelect;
    int stage_id = 0;
};
