/*
 * Shows the time left of a sortie or rest as a label and reports its end. start reads the stored
 * end and phase kind once, and update then compares that end with the local clock every frame. Too
 * much time left leads through boundToLength, which moves both the end in memory and the stored
 * one. Reaching the end sets a latch that nothing here clears.
 */
#include "battle/TimerSystem.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/ZDatabase.h"
#include "sortie/LocalPush.h"
#include "sortie/SelectDeckManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

void TimerSystem::configure(const nlohmann::json& params) {
    timePath_ = params.value("time", timePath_);
}

void TimerSystem::start() {
    Time = require(timePath_).get<eng::Text>();
    if (!Time) throw std::runtime_error("TimerSystem: " + node().path() + "/" + timePath_ + " has no text");
    endTime = ZDatabase::ReadEnc(prefkey::Battle_FinishTime);
    rest_ = ZDatabase::ReadEnc(prefkey::isRest) == 1;
    length_ = PhaseLength();
}

std::int64_t TimerSystem::PhaseLength() {
    if (ZDatabase::ReadEnc(prefkey::isRest) == 1) return SelectDeckManager::RestLength();
    return SelectDeckManager::SortieLength(ZDatabase::ReadEnc(prefkey::User_Tutorial),
                                           ZDatabase::ReadEnc(prefkey::Select_Strategy),
                                           ZDatabase::ReadEnc(prefkey::User_ActiveStage));
}

// Storing the new end matters because start reads it back after a restart. With a length of 600 s
// and 200 s left, a clock set back 1000 s gives 1200 s, cut to 600.
void TimerSystem::boundToLength(std::int64_t now) {
    endTime = now + length_;
    ZDatabase::WriteEnc(prefkey::Battle_FinishTime, endTime);
    LocalPush::Schedule(game(), endTime, rest_ ? LocalPush::RestText() : LocalPush::AttackText(stageTitle));
    game().log().info(fmt::format("TimerSystem: clock set back; the end moves to {} s from now",
                                  length_ / eng::kTicksPerSecond));
}

std::string TimerSystem::format(std::int64_t remaining) {
    // Fractions of a second are dropped, so 3725.9 s gives 02:05.
    std::int64_t seconds = remaining / eng::kTicksPerSecond;
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void TimerSystem::update(float) {
    std::int64_t now = game().clock().localTicks();
    std::int64_t remaining = endTime - now;
    // Once ended the phase stays ended, whatever the clock does afterwards.
    if (!ended_ && remaining > length_ && length_ > 0) {
        // A length of zero must not get here, as it would end the phase at once.
        boundToLength(now);
        remaining = endTime - now;
    }
    if (ended_ || remaining <= 0) {
        ended_ = true;
        Time->setText("00:00");
        if (onEnd) onEnd();
        return;
    }
    Time->setText(format(remaining));
}
