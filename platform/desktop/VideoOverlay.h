// The simulated rewarded video: a full-screen panel under the game's persistent root with a
// little cartoon (the pictures "Video/ad_1" … "Video/ad_4", changing every 1.5 s), a
// countdown and a skip button, driven by frame time so it plays the same in the window and
// headless. It reports finished when the countdown ends and skipped when skip is pressed.
#pragma once

#include "engine/Component.h"
#include "engine/Services.h"

#include <functional>
#include <string>

namespace eng {
class Game;
class Button;
class Image;
class Text;
} // namespace eng

namespace desktop {

class VideoOverlay : public eng::Component {
  public:
    static constexpr const char* kNodeName = "RewardedVideo";
    static constexpr const char* kSkipLabel = "スキップ";
    static constexpr int kFrames = 4;
    static constexpr float kFrameSeconds = 1.5f;
    static std::string frameName(int frame); // "Video/ad_<frame>", 1-based

    // Builds the overlay on top of everything under the game's persistent root. `done` runs once,
    // in a frame, with Finished or Skipped; the overlay then removes itself.
    static VideoOverlay& open(eng::Game& game, float seconds, std::function<void(eng::VideoResult)> done);

    void update(float dt) override;
    void skip();
    float remaining() const { return remaining_; }

  private:
    void finish(eng::VideoResult result);
    void showCountdown();
    float remaining_ = 0;
    float played_ = 0;
    eng::Image* screen_ = nullptr;
    int shownSeconds_ = -1;
    bool over_ = false;
    std::function<void(eng::VideoResult)> done_;
    eng::Text* countdown_ = nullptr;
    eng::Button* skip_ = nullptr;
};

} // namespace desktop
