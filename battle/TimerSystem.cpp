#include "battle/TimerSystem.h"

#include "battle/BattleManager.h"
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/ZDatabase.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

void TimerSystem::configure(const nlohmann::json& params) {
    timePath_ = params.value("time", timePath_);
}

void TimerSystem::start() {
    if (!battleManager)
        if (eng::Scene* s = node().scene()) battleManager = s->root().getInChildren<BattleManager>();
    Time = require(timePath_).get<eng::Text>();
    if (!Time) throw std::runtime_error("TimerSystem: " + node().path() + "/" + timePath_ + " has no text");
    endTime = ZDatabase::ReadEnc(prefkey::Battle_FinishTime);
}

std::string TimerSystem::format(std::int64_t remaining) {
    std::int64_t seconds = remaining / eng::kTicksPerSecond;
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void TimerSystem::update(float) {
    std::int64_t remaining = endTime - game().clock().localTicks();
    if (remaining <= 0) {
        Time->setText("00:00");
        if (battleManager) battleManager->Finish();
        return;
    }
    Time->setText(format(remaining));
}
