// Rewarded video on the desktop: no advert network, a simulated video overlay instead (see
// VideoOverlay). Ready follows the build setting video_ready; a video that cannot be shown
// (not ready, no running game, one already playing) reports failed at once.
#pragma once

#include "engine/Services.h"

#include <memory>
#include <string>

namespace desktop {

class SimulatedVideo : public eng::IRewardedVideo {
  public:
    static constexpr float kSeconds = 5.0f;
    SimulatedVideo(bool ready, std::shared_ptr<eng::ILog> log, float seconds = kSeconds);

    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placement) const override;
    // Shows the overlay in the game whose frame is running.
    void show(const std::string& placement, std::function<void(eng::VideoResult)> done) override;
    bool playing() const { return *playing_; }

  private:
    bool ready_;
    std::shared_ptr<eng::ILog> log_;
    float seconds_;
    std::shared_ptr<bool> playing_ = std::make_shared<bool>(false);
};

} // namespace desktop
