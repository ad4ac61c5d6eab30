/*
 * Shares the standby screen's weapon post and raises the stored Tweet_Arm value for the first one.
 * start() decides whether the reward is on offer, twitterStandbyPost() fills the share slot and
 * opens the share, and tweetStandbyReward() runs from that slot to check and pay. Tweet_Arm in
 * storage and firstTweet in memory both guard against paying twice.
 */
#include "social/StandbyShareButton.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "persistence/Keys.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "social/ShareFlow.h"

namespace {
constexpr float kShareBob = 12.0f;
} // namespace

void StandbyShareButton::start() {
    dialog = DialogView::of(node());
    plateView = find("Plate");
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { twitterStandbyPost(); });
    if (plateView) {
        // The plate bobs a little around its own place (the canvas keeps no camera offsets).
        tween = eng::tween::bob(*plateView, kShareBob, 0.7f);
    }
    tutorialId = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
    if (tutorialId > 2 && StoredValues::of(game()).readEnc(prefkey::Tweet_Arm) <= 0) {
        eng::setText(plateView ? plateView->find("Text") : nullptr,
                     "武器ツイートで<color=#FF3636>侵略率UP!</color>");
    } else {
        if (plateView) plateView->setActive(false);
        // Without an offer the button still shares, but the cleared flag makes
        // tweetStandbyReward() pay nothing.
        firstTweet = false;
    }
}

void StandbyShareButton::twitterStandbyPost() {
    if (dialog) dialog->initDialog([this](int b) { closeRewardedAd(b); });
    shell::playEffect(game(), "s_3");
    ShareFlow::callbackMethod(game()) = [this] { tweetStandbyReward(); };
    // The plate stays visible only while the reward can still be earned, judged by the tutorial
    // value read last.
    if (plateView)
        plateView->setActive(StoredValues::of(game()).readEnc(prefkey::Tweet_Arm) == 0 && tutorialId >= 3);
    // The picture is the one the weapon draw captured when it closed.
    ShareFlow::twitterShareAction(game(), tweetString, ShareFlow::imagePath(game()), true);
}

void StandbyShareButton::tweetStandbyReward() {
    // Read again because the tutorial may have moved on since start().
    tutorialId = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
    ShareFlow::callbackMethod(game()) = nullptr;
    // Logged ahead of the check, so posts that earn nothing are counted too.
    game().analytics().event("Tweet_Arm", {{"Type", "B"}});
    if (tutorialId < 3 || !firstTweet || StoredValues::of(game()).readEnc(prefkey::Tweet_Arm) != 0) {
        if (dialog) dialog->hide();
        return;
    }
    // Stored before onRateChanged runs, so a handler that reads Tweet_Arm finds the 10 already
    // there.
    StoredValues::of(game()).writeEnc("Tweet_Arm", 10);
    if (onRateChanged) onRateChanged();
    eng::setText(plateView ? plateView->find("Text") : nullptr, "<color=#778899>侵略率獲得済み</color>");
    if (tween) tween->kill();
    shell::playEffect(game(), "s_5");
    if (dialog) {
        dialog->setSingleDialog("今回の侵略の<color=#FACC2E>侵略率が10%アップした！</color>", "はい!");
        dialog->show();
    }
    firstTweet = false;
    if (plateView) plateView->setActive(false);
}

void StandbyShareButton::closeRewardedAd(int) {
    shell::playEffect(game(), "s_1");
    if (dialog) dialog->hide();
}

void StandbyShareButton::standbyPost() {
    after(0.2f, [] {});
}
