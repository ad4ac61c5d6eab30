// The region header of the world map: the region's title, and the left and right arrows (with
// the neighbouring regions' titles) that step between the regions the player has reached. It
// sits on "WorldSelect" beside WorldMapScreen, which it asks to draw the region.
//
// Layout, below "WorldSelect": "WorldTitle" (image), "LeftArrow" and "RightArrow" (buttons, each
// with a child image "Title").
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

namespace eng {
class Image;
class Button;
} // namespace eng

class RegionHeader : public eng::Component {
  public:
    // Region titles: "world_titlte_0" + the 0-based region, from "worldasset".
    static constexpr const char* kTitlePrefix = "world_titlte_0";

    void awake() override;
    void start() override;

    // Reads the two stage keys, sets the title and arrows and draws the region.
    void showLog();
    void rightShift();
    void leftShift();

    // Stage 1 of the last area (in table order) of 1-based region `region`; 0 if it has none.
    int lastAreaFirstStage(int region);

    int selectWorld = 0;
    int currentWorld = 0;
    eng::Image* title = nullptr;
    eng::Image* leftTitle = nullptr;
    eng::Image* rightTitle = nullptr;
    eng::Node* leftButton = nullptr;
    eng::Node* rightButton = nullptr;
    // Draws 1-based region `region` for the progress frontier `currentStage` (set by the world map
    // beside it).
    std::function<void(int region, int currentStage)> drawRegion;

  private:
    void setTitle(eng::Image* image, int region0);
};
