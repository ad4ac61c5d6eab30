// The rewarded-video button's countdown plate (see MovieAd.h for the layout).
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"

#include <cstdint>
#include <string>

namespace eng {
class Button;
class Text;
} // namespace eng

class MovieAdTimer : public eng::Component {
  public:
    void start() override;
    void update(float dt) override;
    void StartTimer();
    void Pause();
    // "あと" + mm + ":" + ss + "で使用可能!" for ticks left (hours dropped, seconds truncated).
    static std::string CountdownText(std::int64_t remainingTicks);
    // The wait after a finished video before the next one is offered.
    static constexpr std::int64_t kCoolDownSeconds = 600;

    std::int64_t endTime = 0;
    eng::Text* Time = nullptr;
    eng::Node* Plate = nullptr;
    eng::Button* presentButton = nullptr;
    eng::TweenPtr tween;

  private:
    void showOffer();
};
