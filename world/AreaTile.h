// One area tile of the world map: its number, the area's name (kept, not shown) and its state
// picture. Tapping it selects the area on the map (onSelect, which the world map sets).
//
// Layout: a node with a button and this component, children "MapTipImage" (image) and
// "NumberText" (text).
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

// The state of an area tile.
enum class AreaState : int {
    Still = 0,    // reached, not passed yet
    Clear = 1,    // passed
    Complete = 2, // every star of the area won
};

class AreaTile : public eng::Component {
  public:
    void awake() override;

    void setArea(int _number, const std::string& _title, const std::string& picture, AreaState type);
    void onClick();

    int areaNumber = 0;
    std::string areaName;
    AreaState Type = AreaState::Still;
    // Told the tile's area number when it is tapped.
    std::function<void(int number)> onSelect;

    eng::Text* numberText = nullptr;
    eng::Text* titleText = nullptr; // optional: the name is stored, not shown
    eng::Image* areaImage = nullptr;
};
