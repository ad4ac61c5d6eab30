// The moving landscape behind the weapon draw: three layers (front, ground, back) of two
// leapfrogging pictures each, chosen by the stage's background number (1 to 10) from the
// "bgasset" archive, the same pictures the battle shows. Other numbers, or a missing archive,
// keep the pictures of the layout.
//
// Layout: a node with the component "StandbyBackGround" and the children "Front/FrontA",
// "Front/FrontB", "Ground/GroundA", "Ground/GroundB", "Back/BackA", "Back/BackB" (pictures 1242
// wide, B placed 1242 to the right of A).
#pragma once

#include "engine/Component.h"

#include <array>
#include <string>

class StandbyScenery : public eng::Component {
  public:
    void awake() override;
    void update(float dt) override;

    void changeScenery(int bg);
    void setImage(const std::string& front, const std::string& ground, const std::string& back);

    bool isStop = false;
    // Pixels per frame at 60 frames a second.
    float frontSpeed = 0.3f, groundSpeed = 0.2f, backSpeed = 0.1f;
    // Width of one layer picture: the two copies leapfrog over it.
    static constexpr float kWidth = 1242.0f;

  private:
    void setMove(eng::Node& rect, float speed);
    std::array<eng::Node*, 6> images_{}; // frontA, frontB, groundA, groundB, backA, backB
};
