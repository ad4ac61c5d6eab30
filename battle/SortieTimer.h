// The countdown of the running sortie or rest: minutes and seconds left until Battle_FinishTime
// on the device's local clock (also while the game was closed). Once the end has come it shows
// 00:00 and calls onEnd every frame (the battle screen acts once).
//
// A clock set back (while the game runs or while it is closed) never makes the phase longer than
// its own length (the departure's rule: DeckSelectionPanel::sortieLength / restLength): the time
// left is cut to that length, the corrected end is stored in Battle_FinishTime and the end's
// notification is scheduled again for it. A clock set forward past the end ends the phase at once.
//
//   {"name": "Timer", "components": [{"type": "TimerSystem", "params": {"time": "Time"}}]}
#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class Text;
}

class SortieTimer : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void start() override;
    void update(float dt) override;

    // "mm:ss" of a remaining time in ticks taken as a time of day (hours dropped).
    static std::string format(std::int64_t remainingTicks);
    // The own length in ticks of the phase the keys describe (isRest, User_Tutorial,
    // Select_Strategy, User_ActiveStage as the departure wrote them).
    static std::int64_t phaseLength(eng::Game& game);

    // The stage's title for the end's notification, and the hook told every frame once the end has
    // come; both set by the battle screen.
    std::string stageTitle;
    std::function<void()> onEnd;
    std::int64_t endTime = 0;
    eng::Text* timeLabel = nullptr;

  private:
    // Cuts the time left to the phase's length after the clock was set back.
    void boundToLength(std::int64_t now);
    std::string timePath_ = "Time";
    std::int64_t length_ = 0;
    bool rest_ = false;
    bool ended_ = false;
};
