// The countdown of the running sortie or rest: minutes and seconds left until Battle_FinishTime
// on the device's local clock (also while the game was closed). Once the end has come it shows
// 00:00 and tells the battle manager every frame (the manager acts once).
//
//   {"name": "Timer", "components": [{"type": "TimerSystem", "params": {"time": "Time"}}]}
#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class Text;
}
class BattleManager;

class TimerSystem : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void start() override;
    void update(float dt) override;

    // "mm:ss" of a remaining time in ticks taken as a time of day (hours dropped).
    static std::string format(std::int64_t remainingTicks);

    BattleManager* battleManager = nullptr;
    std::int64_t endTime = 0;
    eng::Text* Time = nullptr;

  private:
    std::string timePath_ = "Time";
};
