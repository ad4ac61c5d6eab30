// The player's marker on the world map: it stands on the selected area in place of its tile and
// shows the area's number, name and picture and the stars held out of the area's total. Tapping
// it opens the area's stage list (onOpen, which the world map sets).
//
// Layout: a node with a button and this component, children "MapTipImage" (image), "NumberText"
// (text) and the plate below it, "Plate/TitleText", "Plate/AllStar", "Plate/GetStar" (texts); an
// optional "Pin" bobs above it, with its "Face" (kept upright when the pin lies on its side) and
// its "PinShadow" on the ground below. The plate moves beside the tile when below it would hide
// another area's tile.
#pragma once

#include "engine/Component.h"

#include "engine/Math.h"
#include "engine/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
} // namespace eng

class PlayerMarker : public eng::Component {
  public:
    void awake() override;
    void start() override;

    void setArea(int _number, const std::string& _title, const std::string& picture, int allStar,
                 int getStar);
    int selectedNumber() const { return areaNumber; }
    // Puts the plate where it hides least of the other areas' tiles (`others`: their centres in
    // the coordinates the marker is placed in) and stays on a map reaching `mapHalfWidth` to
    // either side of x = 0: below the tile when that hides nothing, else beside it or above;
    // the pin leans a little to the side that hides least.
    void placePlate(const std::vector<eng::Vec2>& others, float mapHalfWidth);
    void onClick();

    int areaNumber = 0;
    std::string areaName;
    // Told when the marker is tapped.
    std::function<void()> onOpen;

    eng::Text* numberText = nullptr;
    eng::Text* titleText = nullptr;
    eng::Image* areaImage = nullptr;
    eng::Text* allStarLabel = nullptr;
    eng::Text* wonStarLabel = nullptr;

  private:
    void bobPin(eng::Node& pin);
    static constexpr float kPinBob = 18;
    eng::TweenPtr pinBob_;
    eng::Node* plate_ = nullptr;
    eng::Vec3 plateHome_{};
    eng::Vec3 pinHome_{0, 0, -1}; // where the layout stands the pin (z < 0 until known)
};
