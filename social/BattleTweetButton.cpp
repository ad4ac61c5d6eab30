/*
 * Lets the player share a post from the battle or rest screen and pays a reward for it. start()
 * chooses the plate text by the stored isRest flag and switches the node off while the tutorial
 * value is below 4. A tap runs TwitterBattlePost(), which puts the matching reward handler in the
 * shared TwitterPost slot, captures the screen and posts half a second later. Both handlers end in
 * reward(), which stores the reward flag once and switches the button off.
 */
#include "social/BattleTweetButton.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/Keys.h"
#include "persistence/ZDatabase.h"
#include "shell/Flavour.h"
#include "shell/MGDialogView.h"
#include "shell/SEListener.h"
#include "social/TwitterPost.h"

namespace {
constexpr float kBob = 12.0f;
} // namespace

void BattleTweetButton::start() {
    dialog = MGDialogView::Of(node());
    Plate = find("Plate");
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { TwitterBattlePost(); });
    if (Plate) {
        // The plate bobs a little around its own place (the canvas keeps no camera offsets).
        tween = eng::tween::localMoveYTo(*Plate, Plate->localPosition().y + kBob, 0.7f);
        // Minus one repeats without end and Yoyo runs each second pass backwards, so a plate
        // placed at y = 100 swings between 100 and 112 until reward() kills the tween.
        tween->setEase(eng::Ease::InOutSine).setLoops(-1, eng::LoopType::Yoyo);
    }
    if (ZDatabase::ReadEnc(prefkey::User_Tutorial) < 4) {
        node().setActive(false);
        return;
    }
    if (isRest()) {
        if (eng::Node* img = find("Image"))
            if (auto* i = img->get<eng::Image>()) i->setSprite("heal_botton");
        setPlateText("休憩ツイートで<color=#FF3636>やるき30UP!</color>");
    } else {
        setPlateText("侵略ツイートで<color=#FF3636>コイン2倍!</color>");
    }
}

bool BattleTweetButton::isRest() const {
    return ZDatabase::ReadEnc(prefkey::isRest) == 1;
}

void BattleTweetButton::setPlateText(const std::string& text) {
    if (!Plate) return;
    if (eng::Node* t = Plate->find("Text"))
        if (auto* w = t->get<eng::Text>()) w->setText(text);
}

void BattleTweetButton::TwitterBattlePost() {
    if (dialog) dialog->InitDialog([this](int b) { CloseRewardedAd(b); });
    shell::playEffect(game(), "s_3");
    // Read once and captured by the delayed call, so the reward and the posted text match even if
    // the stored flag changes in between.
    bool rest = isRest();
    if (rest)
        TwitterPost::callback_method() = [this] { TweetRestReward(); };
    else
        TwitterPost::callback_method() = [this] { TweetBattleReward(); };
    // Hidden to keep the plate out of the picture; BattlePost() and RestPost() show it again after
    // the delay.
    if (Plate) Plate->setActive(false);
    TwitterPost::CaptureScreen();
    after(0.5f, [this, rest] { rest ? RestPost() : BattlePost(); });
}

void BattleTweetButton::BattlePost() {
    if (Plate) Plate->setActive(true);
    std::string text =
        stageMaster ? stageMaster->title + "の侵略中！" + stageMaster->description : "侵略中！";
    TwitterPost::twitterShareAction(text + " #Zarvok", TwitterPost::ImagePath(), true);
}

void BattleTweetButton::RestPost() {
    if (Plate) Plate->setActive(true);
    const auto& remarks = flavour::suzuneRemarks;
    // An empty list gives an empty remark, as there would be no element to index.
    std::string remark =
        remarks.empty() ? "" : remarks[game().random().range(0, static_cast<int>(remarks.size()))];
    TwitterPost::twitterShareAction("スズネ『" + remark + "』 #Zarvok ", TwitterPost::ImagePath(), true);
}

void BattleTweetButton::reward(const char* key, const char* plateText, const char* dialogText) {
    TwitterPost::callback_method() = nullptr;
    // A repeated post, or one made below tutorial value 3, earns nothing and just hides the
    // dialog.
    if (ZDatabase::ReadEnc(prefkey::User_Tutorial) >= 3 && firstTweet) {
        ZDatabase::WriteEnc(key, 1);
        setPlateText(plateText);
        if (tween) tween->kill();
        shell::playEffect(game(), "s_5");
        if (dialog) {
            // Only the content is set here, because the tap already registered CloseRewardedAd()
            // as the dialog's answer handler.
            dialog->SetSingleDialog(dialogText, "はい!");
            dialog->Show();
        }
        firstTweet = false;
        node().setActive(false);
    } else if (dialog) {
        dialog->Hide();
    }
}

void BattleTweetButton::TweetBattleReward() {
    reward("Tweet_Coin", "<color=#778899>コインゲット済み</color>",
           "侵略終了時に<color=#FACC2E>もらえるコインが2倍になった！</color>");
}

void BattleTweetButton::TweetRestReward() {
    reward("Tweet_Rest", "<color=#778899>やる気ゲット済み</color>",
           "休憩終了時に<color=#FACC2E>回復するやるきが30あがった！</color>");
}

void BattleTweetButton::CloseRewardedAd(int) {
    shell::playEffect(game(), "s_1");
    if (dialog) dialog->Hide();
}
