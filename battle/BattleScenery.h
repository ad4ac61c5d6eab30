// The battle scenery: three layers (front, ground, back), each two images wide that leapfrog
// while the party walks. The stage's background number picks the layer pictures from the
// "bgasset" archive; the battle manager stops and starts the scrolling and uses setMove to
// bring an enemy in.
//
//   {"name": "BackGround", "components": ["BattleBackGround"], "children": [
//     {"name": "Back", "children": [{"name": "BackA", ...}, {"name": "BackB", ...}]},
//     {"name": "Ground", ...GroundA, GroundB}, {"name": "Front", ...FrontA, FrontB}]}
#pragma once

#include "engine/Component.h"

#include <string>

class BattleScenery : public eng::Component {
  public:
    // The stage master's `bg` (their layers: shell/Backdrop.h).
    enum Backdrop : int {
        GreenfieldNoon = 1,
        GreenfieldSunset = 2,
        GreenfieldSnow = 3,
        TownNoon = 4,
        TownSunset = 5,
        TownSnow = 6,
        SeaNoon = 7,
        CaveNoon = 8,
        GreenfieldNight = 9,
        TownNight = 10,
    };
    void start() override;
    void update(float dt) override;

    void changeScenery(int type);
    void setImage(const std::string& front, const std::string& ground, const std::string& back);
    // x -= speed; once x - speed reaches -1242 the image jumps to 1242 (behind its partner).
    static void setMove(eng::Node& rect, float speed);

    eng::Node* frontStrip = nullptr;
    eng::Node* groundStrip = nullptr;
    eng::Node* backStrip = nullptr;
    eng::Node* frontA = nullptr;
    eng::Node* frontB = nullptr;
    eng::Node* groundA = nullptr;
    eng::Node* groundB = nullptr;
    eng::Node* backA = nullptr;
    eng::Node* backB = nullptr;
    bool isStop = false;
    float frontSpeed = 0.3f;
    float groundSpeed = 0.2f;
    float backSpeed = 0.1f;

    static constexpr float kLoopWidth = 1242.0f;

  private:
    void findImages();
};
