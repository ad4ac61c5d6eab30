// Captures the screen to `Filename` once 0.2 s after it comes alive, runs `ResultHandler`, then
// switches itself off. No share flow uses it; kept for screens that want a delayed capture.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

class ScreenCapture : public eng::Component {
  public:
    void awake() override;
    void update(float dt) override;
    void Take();

    std::string Filename;
    std::function<void()> ResultHandler;
    float awake_time = 0;
    bool saved_screen_capture = false;
    static constexpr float wakeUpTime = 0.2f;
};
