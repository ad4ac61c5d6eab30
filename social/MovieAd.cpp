/*
 * Offers a rewarded video in a dialog and pays for it when it has run to its end. The button opens
 * the question through ConfirmButton(), the answer goes to ShowRewardedAd(), and the video service
 * reports to HandleShowResult(). A finished video refills User_HP, stores the end of the
 * cool-down, refreshes the header and timer, and opens the same dialog again to tell the player.
 */
#include "social/MovieAd.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/GameSettings.h"
#include "persistence/Keys.h"
#include "persistence/SaveAction.h"
#include "persistence/ZDatabase.h"
#include "shell/MGDialogView.h"
#include "shell/MGHeadder.h"
#include "shell/SEListener.h"
#include "social/MovieAdTimer.h"

void MovieAd::awake() {
    game().video().initialize(GameSettings::of(game()).advert_game_id);
}

void MovieAd::start() {
    headder = MGHeadder::Of(node());
    dialog = MGDialogView::Of(node());
    timer = node().get<MovieAdTimer>();
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { ConfirmButton(); });
}

void MovieAd::ConfirmButton() {
    // The dialog's answer is what starts the video, so without a dialog a tap does nothing.
    if (!dialog) return;
    dialog->InitDialog([this](int b) { ShowRewardedAd(b); });
    shell::playEffect(game(), "s_3");
    dialog->SetDoubleDialog(
        "「動画でも見ながら ごろごろ休みましょ」\n(動画再生で<color=#FACC2E>やる気を全回復！</color>)",
        "いいえ", "みる！");
    dialog->Show();
}

void MovieAd::ShowRewardedAd(int button) {
    // The dialog closes first: a video service may report its result before show() returns,
    // and the result opens the dialog again.
    if (dialog) dialog->Hide();
    if (button == MGDialogView::DIALOGBUTTONTYPE::RIGHT) {
        shell::playEffect(game(), "s_1");
        // When no video is ready, the player's yes ends here with the dialog closed and nothing
        // paid.
        if (game().video().isReady(placement))
            game().video().show(placement, [this](eng::VideoResult r) { HandleShowResult(r); });
    } else {
        shell::playEffect(game(), "s_2");
    }
}

void MovieAd::HandleShowResult(eng::VideoResult result) {
    // Results other than Failed and Skipped become 2 and are paid as finished.
    HandleShowResult(result == eng::VideoResult::Failed ? 0 : result == eng::VideoResult::Skipped ? 1 : 2);
}

void MovieAd::HandleShowResult(int result) {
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
        SaveAction action; // the reward and its cool-down together
        ZDatabase::WriteEnc("User_HP", ZDatabase::ReadEnc(prefkey::User_MaxHP));
        // The wait is turned into ticks: a video finished at 12:00:00 local time stores 12:10:00.
        ZDatabase::WriteEnc("Movie_FinishTime", game().clock().localTicks() +
                                                    MovieAdTimer::kCoolDownSeconds * eng::kTicksPerSecond);
        action.commit();
    }
    if (headder) headder->ShowHeadder();
    if (timer) {
        timer->StartTimer();
        timer->Pause();
    }
    shell::playEffect(game(), "s_5");
    if (dialog) {
        // Replaces the handler set by ConfirmButton(), which would take this answer as a choice
        // about showing a video.
        dialog->InitDialog([this](int b) { CloseRewardedAd(b); });
        dialog->SetSingleDialog("やる気が全回復した！", "はい！");
        dialog->Show();
    }
}

void MovieAd::CloseRewardedAd(int) {
    shell::playEffect(game(), "s_1");
    if (dialog) dialog->Hide();
}
