// The region header of the world map: the region's title, and the left and right arrows (with
// the neighbouring regions' titles) that step between the regions the player has reached. It
// sits on "WorldSelect" beside WorldMapManager, which it asks to draw the region.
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

class WorldSelector : public eng::Component {
  public:
    // Region titles: "world_titlte_0" + the 0-based region, from "worldasset".
    static constexpr const char* kTitlePrefix = "world_titlte_0";

    void awake() override;
    void start() override;

    // Reads the two stage keys, sets the title and arrows and draws the region.
    void ShowLog();
    void RightShift();
    void LeftShift();

    // Stage 1 of the last area (in table order) of 1-based region `region`; 0 if it has none.
    static int lastAreaFirstStage(int region);

    int select_world = 0;
    int current_world = 0;
    eng::Image* title = nullptr;
    eng::Image* left_title = nullptr;
    eng::Image* right_title = nullptr;
    eng::Node* left_button = nullptr;
    eng::Node* right_button = nullptr;
    // Draws 1-based region `region` for the progress frontier `currentStage` (set by the world map
    // beside it).
    std::function<void(int region, int currentStage)> drawRegion;

  private:
    void setTitle(eng::Image* image, int region0);
};
