// Flick gestures of the primary pointer: a quick, medium-length stroke whose compass bearing
// falls inside a rule's window sends that rule's message to the components of this node
// (battle::MessageReceiver). Rules come from the layout:
//   {"type": "Flick", "params": {"rules": [{"deg": 0, "callbackName": "DeadEnemy"}]}}
// Bearings: up 360 (0 just right of up), right 90, down 180, left 270.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct FlickRule {
    int deg = 0;
    std::string callbackName;
};

class FlickGesture : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void update(float dt) override;

    void Down(eng::Vec3 position);
    void Up(eng::Vec3 position);
    bool validateTouch(float deltaTime, float distance) const;
    bool validateFlick(float deltaTime, float distance) const;
    bool validateFlickDeg(int ruleDeg, int deg) const;
    // Bearing of the stroke from a to b in whole degrees (halves to even).
    static int getDeg(eng::Vec3 a, eng::Vec3 b);

    float validityTouchTime = 0.5f;
    float validityTouchDistance = 20;
    float validityFlickTime = 0.5f;
    float validityFlickMinDistance = 30;
    float validityFlickMaxDistance = 300;
    int validityFlickDegRange = 20;
    std::vector<FlickRule> rules;
    float touchTime = 0;
    bool isTouch = false;
    eng::Vec3 touchPosition{};
    // The message of the last recognised flick ("" when none yet), for tests and logs.
    std::string lastMessage;
};
