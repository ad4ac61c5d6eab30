/*
 * Handles the weapon post of the standby screen, from the offer on the plate to the reward. The
 * tap handler TwitterStandbyPost() must set the TwitterPost slot before it shares, as the reward
 * method is called through that slot. TweetStandbyReward() then pays if the tutorial value is at
 * least 3, firstTweet is set and Tweet_Arm is 0.
 */
#include "social/StandbyTweetButton.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "persistence/Keys.h"
#include "persistence/ZDatabase.h"
#include "shell/MGDialogView.h"
#include "shell/SEListener.h"
#include "social/TwitterPost.h"

namespace {
constexpr float kShareBob = 12.0f;
} // namespace

void StandbyTweetButton::start() {
    dialog = MGDialogView::Of(node());
    Plate = find("Plate");
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { TwitterStandbyPost(); });
    if (Plate) {
        // The plate bobs a little around its own place (the canvas keeps no camera offsets).
        tween = eng::tween::localMoveYTo(*Plate, Plate->localPosition().y + kShareBob, 0.7f);
        // The endless Yoyo loop returns the plate to its starting height after each rise of 12
        // units.
        tween->setEase(eng::Ease::InOutSine).setLoops(-1, eng::LoopType::Yoyo);
    }
    tutorialId = ZDatabase::ReadEnc(prefkey::User_Tutorial);
    // A tutorial value of 3 with Tweet_Arm at 0 shows the offer; a Tweet_Arm of 10 from an earlier
    // post hides the plate.
    if (tutorialId > 2 && ZDatabase::ReadEnc(prefkey::Tweet_Arm) <= 0) {
        eng::setText(Plate ? Plate->find("Text") : nullptr, "武器ツイートで<color=#FF3636>侵略率UP!</color>");
    } else {
        if (Plate) Plate->setActive(false);
        firstTweet = false;
    }
}

void StandbyTweetButton::TwitterStandbyPost() {
    if (dialog) dialog->InitDialog([this](int b) { CloseRewardedAd(b); });
    shell::playEffect(game(), "s_3");
    TwitterPost::callback_method() = [this] { TweetStandbyReward(); };
    if (Plate) Plate->setActive(ZDatabase::ReadEnc(prefkey::Tweet_Arm) == 0 && tutorialId >= 3);
    // The picture is the one the weapon draw captured when it closed.
    TwitterPost::twitterShareAction(tweetString, TwitterPost::ImagePath(), true);
}

void StandbyTweetButton::TweetStandbyReward() {
    tutorialId = ZDatabase::ReadEnc(prefkey::User_Tutorial);
    // Cleared before the early return below, so a refused reward does not leave its handler behind
    // for the next share.
    TwitterPost::callback_method() = nullptr;
    game().analytics().event("Tweet_Arm", {{"Type", "B"}});
    if (tutorialId < 3 || !firstTweet || ZDatabase::ReadEnc(prefkey::Tweet_Arm) != 0) {
        if (dialog) dialog->Hide();
        return;
    }
    ZDatabase::WriteEnc("Tweet_Arm", 10);
    // The screen recomputes its rate here, after the write, to take the new value into account.
    if (onRateChanged) onRateChanged();
    eng::setText(Plate ? Plate->find("Text") : nullptr, "<color=#778899>侵略率獲得済み</color>");
    // The plate is about to be hidden for good, so its endless tween is ended as well.
    if (tween) tween->kill();
    shell::playEffect(game(), "s_5");
    if (dialog) {
        dialog->SetSingleDialog("今回の侵略の<color=#FACC2E>侵略率が10%アップした！</color>", "はい!");
        dialog->Show();
    }
    firstTweet = false;
    if (Plate) Plate->setActive(false);
}

void StandbyTweetButton::CloseRewardedAd(int) {
    shell::playEffect(game(), "s_1");
    if (dialog) dialog->Hide();
}

void StandbyTweetButton::StandbyPost() {
    after(0.2f, [] {});
}
