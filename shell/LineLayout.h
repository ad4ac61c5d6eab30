// Keeps a drawn line between two objects: every frame the two ends of "Line1" (a node whose
// first child marks the start and second child the end, or whose rectangle is stretched when it
// has none) are set to the world positions of "Table1" and "Table2" of the same scene.
//   {"name": "Links", "components": ["LineLayout"], "children": [{"name": "Line1", ...}]}
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class LineLayout : public eng::Component {
  public:
    void update(float dt) override;
    // The two end points last applied (world pixels).
    eng::Vec3 from() const { return from_; }
    eng::Vec3 to() const { return to_; }

  private:
    eng::Vec3 from_{}, to_{};
};
