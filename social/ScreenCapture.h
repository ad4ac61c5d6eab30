// Captures the screen to `Filename` once 0.2 s after it comes alive, runs `resultHandler`, then
// switches itself off. No share flow uses it; kept for screens that want a delayed capture.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

class ScreenCapture : public eng::Component {
  public:
    void awake() override;
    void update(float dt) override;
    void take();

    std::string filename;
    std::function<void()> resultHandler;
    float awakeTime = 0;
    bool savedScreenCapture = false;
    static constexpr float wakeUpTime = 0.2f;
};
