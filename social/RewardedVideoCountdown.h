// The rewarded-video button's countdown plate (see RewardedVideoButton.h for the layout).
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"

#include <cstdint>
#include <string>

namespace eng {
class Button;
class Text;
} // namespace eng

class RewardedVideoCountdown : public eng::Component {
  public:
    void start() override;
    void update(float dt) override;
    void startTimer();
    void pause();
    // "あと" + mm + ":" + ss + "で使用可能!" for ticks left (hours dropped, seconds truncated).
    static std::string countdownText(std::int64_t remainingTicks);
    // The wait after a finished video before the next one is offered.
    static constexpr std::int64_t kCoolDownSeconds = 600;

    std::int64_t endTime = 0;
    eng::Text* timeLabel = nullptr;
    eng::Node* plateView = nullptr;
    eng::Button* presentButton = nullptr;
    eng::TweenPtr tween;

  private:
    void showOffer();
};
