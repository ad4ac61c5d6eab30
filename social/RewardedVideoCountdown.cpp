/*
 * Shows either the video offer or the time left on the plate, and locks the button while the wait
 * lasts. startTimer() loads the end time from storage and update() compares it with the local
 * clock on each call. An endTime of zero means that no wait is running, both in memory and in
 * storage.
 */
#include "social/RewardedVideoCountdown.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/Keys.h"
#include "persistence/StoredValues.h"

#include <cstdio>

namespace {
constexpr float kTimerBob = 12.0f;
}

void RewardedVideoCountdown::start() {
    plateView = find("Plate");
    if (plateView) {
        if (eng::Node* t = plateView->find("Text")) timeLabel = t->get<eng::Text>();
        // The plate bobs a little around its own place (the canvas keeps no camera offsets).
        tween = eng::tween::bob(*plateView, kTimerBob, 0.7f);
    }
    presentButton = node().get<eng::Button>();
    startTimer();
}

void RewardedVideoCountdown::startTimer() {
    endTime = StoredValues::of(game()).readEnc(prefkey::Movie_FinishTime);
    if (tween) tween->restart();
}

void RewardedVideoCountdown::pause() {
    if (tween) tween->pause();
}

std::string RewardedVideoCountdown::countdownText(std::int64_t remainingTicks) {
    // With 125 seconds left this prints 02:05. A full wait of 600 seconds prints 10:00, and
    // update() caps the time at that, so the dropped hours never show.
    std::int64_t seconds = remainingTicks / eng::kTicksPerSecond;
    char buf[64];
    std::snprintf(buf, sizeof buf, "あと%02d:%02dで使用可能!", static_cast<int>((seconds / 60) % 60),
                  static_cast<int>(seconds % 60));
    return buf;
}

void RewardedVideoCountdown::showOffer() {
    if (timeLabel) timeLabel->setText("動画を見て<color=#FF3636>やる気全回復！</color>");
    if (presentButton) presentButton->interactable = true;
}

void RewardedVideoCountdown::update(float) {
    if (endTime == 0) {
        showOffer();
        return;
    }
    std::int64_t now = game().clock().localTicks();
    std::int64_t remaining = endTime - now;
    // A clock set back must not stretch the cool-down beyond its length.
    const std::int64_t longest = kCoolDownSeconds * eng::kTicksPerSecond;
    // With 5 minutes left and the clock set back an hour, 65 minutes would remain; the end moves
    // to 10 minutes from now and is stored, so a later startTimer() reads the shortened wait.
    if (remaining > longest) {
        endTime = now + longest;
        remaining = longest;
        StoredValues::of(game()).writeEnc("Movie_FinishTime", endTime);
    }
    if (remaining <= 0) {
        // Clearing both copies sends later updates down the early branch, so this write and the
        // tween restart happen once per wait.
        StoredValues::of(game()).writeEnc("Movie_FinishTime", std::int64_t{0});
        endTime = 0;
        showOffer();
        if (tween) tween->restart();
        return;
    }
    if (timeLabel) timeLabel->setText(countdownText(remaining));
    if (presentButton) presentButton->interactable = false;
    if (tween) tween->pause();
}
