// The player's marker on the world map: it stands on the selected area in place of its tile and
// shows the area's number, name and picture and the stars held out of the area's total. Tapping
// it opens the area's stage list (onOpen, which the world map sets).
//
// Layout: a node with a button and this component, children "MapTipImage" (image), "NumberText"
// (text) and the plate below it, "Plate/TitleText", "Plate/AllStar", "Plate/GetStar" (texts); an
// optional "Pin" bobs above it.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

class PlayerMapTip : public eng::Component {
  public:
    void awake() override;
    void start() override;

    void SetPlayerMapTip(int _number, const std::string& _title, const std::string& picture, int allStar,
                         int getStar);
    int GetSelectNum() const { return Number; }
    void onClick();

    int Number = 0;
    std::string Title;
    // Told when the marker is tapped.
    std::function<void()> onOpen;

    eng::Text* NumberText = nullptr;
    eng::Text* TitleText = nullptr;
    eng::Image* MapTipImage = nullptr;
    eng::Text* AllStar = nullptr;
    eng::Text* GetStar = nullptr;
};
