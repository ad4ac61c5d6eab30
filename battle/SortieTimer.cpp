/*
 * Counts down to a stored end time, so the phase goes on by the clock even while the game is
 * closed. start reads the end and the phase's full length once; each update compares them with the
 * local clock, shows the rest and calls onEnd when time is up.
 */
#include "battle/SortieTimer.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/StoredValues.h"
#include "sortie/DeckSelectionPanel.h"
#include "sortie/SortieNotification.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

void SortieTimer::configure(const nlohmann::json& params) {
    timePath_ = params.value("time", timePath_);
}

void SortieTimer::start() {
    timeLabel = require(timePath_).get<eng::Text>();
    if (!timeLabel)
        throw std::runtime_error("TimerSystem: " + node().path() + "/" + timePath_ + " has no text");
    endTime = StoredValues::of(game()).readEnc(prefkey::Battle_FinishTime);
    rest_ = StoredValues::of(game()).readEnc(prefkey::isRest) == 1;
    length_ = phaseLength(game());
}

std::int64_t SortieTimer::phaseLength(eng::Game& game) {
    StoredValues values(game);
    if (values.readEnc(prefkey::isRest) == 1) return DeckSelectionPanel::restLength();
    return DeckSelectionPanel::sortieLength(values.readEnc(prefkey::User_Tutorial),
                                            values.readEnc(prefkey::Select_Strategy),
                                            values.readEnc(prefkey::User_ActiveStage));
}

void SortieTimer::boundToLength(std::int64_t now) {
    // The phase starts over at full length. If a 30 minute phase ends at 12:30 and the clock is
    // set back to 11:00, the 90 minutes left exceed 30, so the end becomes 11:30. It is stored as
    // well, so that a restart reads the same end.
    endTime = now + length_;
    StoredValues::of(game()).writeEnc(prefkey::Battle_FinishTime, endTime);
    SortieNotification::schedule(
        game(), endTime, rest_ ? SortieNotification::restText() : SortieNotification::attackText(stageTitle));
    game().log().info(fmt::format("TimerSystem: clock set back; the end moves to {} s from now",
                                  length_ / eng::kTicksPerSecond));
}

std::string SortieTimer::format(std::int64_t remaining) {
    // Fractions are cut off, so 125.9 s shows 02:05 and the last second already shows 00:00.
    std::int64_t seconds = remaining / eng::kTicksPerSecond;
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void SortieTimer::update(float) {
    std::int64_t now = game().clock().localTicks();
    std::int64_t remaining = endTime - now;
    // Once ended the phase stays ended, whatever the clock does afterwards.
    if (!ended_ && remaining > length_ && length_ > 0) {
        boundToLength(now);
        remaining = endTime - now;
    }
    if (ended_ || remaining <= 0) {
        ended_ = true;
        timeLabel->setText("00:00");
        // This runs on every update after the end, not just once, so the receiver must cope with
        // repeated calls.
        if (onEnd) onEnd();
        return;
    }
    timeLabel->setText(format(remaining));
}
