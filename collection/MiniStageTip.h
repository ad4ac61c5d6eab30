// A stage tile of a prefecture's stage page (it sits on a StageTip).
// A tap on the tile's button tells onSelect, which CollectionSelectWorld sets.
#pragma once

#include "engine/Component.h"

#include <functional>

class MiniStageTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int stageId)> onSelect;
    int stage_id = 0;
};
