/*
 * Runs the rewarded video from question to payment, with one dialog shared by both ends. A tap
 * leads through confirmButton() and showRewardedAd() to the video service, whose result comes back
 * to handleShowResult(). Just a finished video changes stored values: User_HP rises to its maximum
 * and Movie_FinishTime gets the end of the cool-down. The countdown on the same node then picks up
 * that time from storage.
 */
#include "social/RewardedVideoButton.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/GameSettings.h"
#include "persistence/Keys.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/HeaderBar.h"
#include "social/RewardedVideoCountdown.h"

void RewardedVideoButton::awake() {
    game().video().initialize(GameSettings::of(game()).advert_game_id);
}

void RewardedVideoButton::start() {
    headerBar = HeaderBar::of(node());
    dialog = DialogView::of(node());
    timer = node().get<RewardedVideoCountdown>();
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { confirmButton(); });
}

void RewardedVideoButton::confirmButton() {
    if (!dialog) return;
    dialog->initDialog([this](int b) { showRewardedAd(b); });
    shell::playEffect(game(), "s_3");
    dialog->setDoubleDialog(
        "「動画でも見ながら ごろごろ休みましょ」\n(動画再生で<color=#FACC2E>やる気を全回復！</color>)",
        "いいえ", "みる！");
    dialog->show();
}

void RewardedVideoButton::showRewardedAd(int button) {
    // The dialog closes first: a video service may report its result before show() returns,
    // and the result opens the dialog again.
    if (dialog) dialog->hide();
    // The right-hand button is the yes; other answers play a different sound and leave the video
    // alone.
    if (button == DialogView::DialogButtons::Right) {
        shell::playEffect(game(), "s_1");
        if (game().video().isReady(placement))
            game().video().show(placement, [this](eng::VideoResult r) { handleShowResult(r); });
    } else {
        shell::playEffect(game(), "s_2");
    }
}

void RewardedVideoButton::handleShowResult(eng::VideoResult result) {
    // Both overloads meet in the numbered one, so a caller holding a plain number gets the same
    // treatment as the video service.
    handleShowResult(result == eng::VideoResult::Failed ? 0 : result == eng::VideoResult::Skipped ? 1 : 2);
}

void RewardedVideoButton::handleShowResult(int result) {
    if (result == 0) {
        game().log().error("The ad failed to be shown.");
        return;
    }
    if (result == 1) {
        game().log().info("The ad was skipped before reaching the end.");
        return;
    }
    game().analytics().event("PlayAdMovie", {});
    game().log().info("The ad was successfully shown.");
    {
        // The braces end the action's life right after commit(), before the header and timer are
        // refreshed from the new values.
        SaveAction action(game()); // the reward and its cool-down together
        StoredValues::of(game()).writeEnc("User_HP", StoredValues::of(game()).readEnc(prefkey::User_MaxHP));
        StoredValues::of(game()).writeEnc(
            "Movie_FinishTime",
            game().clock().localTicks() + RewardedVideoCountdown::kCoolDownSeconds * eng::kTicksPerSecond);
        action.commit();
    }
    if (headerBar) headerBar->showValues();
    if (timer) {
        // startTimer() reads Movie_FinishTime from storage, so it has to follow the write above.
        // It also restarts the bobbing, which is why pause() comes second.
        timer->startTimer();
        timer->pause();
    }
    shell::playEffect(game(), "s_5");
    if (dialog) {
        // The dialog still holds the handler from confirmButton(), so it is replaced before the
        // closing message is shown.
        dialog->initDialog([this](int b) { closeRewardedAd(b); });
        dialog->setSingleDialog("やる気が全回復した！", "はい！");
        dialog->show();
    }
}

void RewardedVideoButton::closeRewardedAd(int) {
    shell::playEffect(game(), "s_1");
    if (dialog) dialog->hide();
}
