/*
 * Turns a share into a one-time bonus. start() labels the button for a rest or an invasion; a
 * press puts the matching reward into ShareFlow's callback slot, captures the screen and posts
 * half a second later. When that callback runs, reward() writes 1 under the bonus key and switches
 * the button off. The stored isRest value selects the label, the posted text and the key.
 */
#include "social/BattleShareButton.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/Keys.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/Flavour.h"
#include "social/ShareFlow.h"

namespace {
constexpr float kBob = 12.0f;
} // namespace

void BattleShareButton::start() {
    dialog = DialogView::of(node());
    plateView = find("Plate");
    if (auto* b = node().get<eng::Button>()) b->addListener([this] { twitterBattlePost(); });
    if (plateView) {
        // The plate bobs a little around its own place (the canvas keeps no camera offsets).
        tween = eng::tween::bob(*plateView, kBob, 0.7f);
    }
    // Below tutorial value 4 the button switches itself off here, before any label is set.
    if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) < 4) {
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

bool BattleShareButton::isRest() const {
    return StoredValues::of(game()).readEnc(prefkey::isRest) == 1;
}

void BattleShareButton::setPlateText(const std::string& text) {
    if (!plateView) return;
    if (eng::Node* t = plateView->find("Text"))
        if (auto* w = t->get<eng::Text>()) w->setText(text);
}

void BattleShareButton::twitterBattlePost() {
    if (dialog) dialog->initDialog([this](int b) { closeRewardedAd(b); });
    shell::playEffect(game(), "s_3");
    // Read once and captured by value, so the reward chosen now and the text posted after the
    // delay agree even if the stored flag changes in between.
    bool rest = isRest();
    if (rest)
        ShareFlow::callbackMethod(game()) = [this] { tweetRestReward(); };
    else
        ShareFlow::callbackMethod(game()) = [this] { tweetBattleReward(); };
    // The plate is off during the capture so that it stays out of the picture; battlePost() or
    // restPost() turns it back on.
    if (plateView) plateView->setActive(false);
    ShareFlow::captureScreen(game());
    after(0.5f, [this, rest] { rest ? restPost() : battlePost(); });
}

void BattleShareButton::battlePost() {
    if (plateView) plateView->setActive(true);
    // Without a stage from setStage() the post falls back to the bare phrase.
    std::string text =
        stageMaster ? stageMaster->title + "の侵略中！" + stageMaster->description : "侵略中！";
    ShareFlow::twitterShareAction(game(), text + " #Zarvok", ShareFlow::imagePath(game()), true);
}

void BattleShareButton::restPost() {
    if (plateView) plateView->setActive(true);
    const auto& remarks = flavour::suzuneRemarks;
    // An empty list skips the random draw and leaves the quotation marks empty.
    std::string remark =
        remarks.empty() ? "" : remarks[game().random().range(0, static_cast<int>(remarks.size()))];
    ShareFlow::twitterShareAction(game(), "スズネ『" + remark + "』 #Zarvok ", ShareFlow::imagePath(game()),
                                  true);
}

void BattleShareButton::reward(const char* key, const char* plateText, const char* dialogText) {
    ShareFlow::callbackMethod(game()) = nullptr;
    // Pays once per button object: a second call, or a tutorial value below 3, writes no bonus and
    // just hides the dialog.
    if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) >= 3 && firstTweet) {
        StoredValues::of(game()).writeEnc(key, 1);
        setPlateText(plateText);
        if (tween) tween->kill();
        shell::playEffect(game(), "s_5");
        if (dialog) {
            dialog->setSingleDialog(dialogText, "はい!");
            dialog->show();
        }
        firstTweet = false;
        node().setActive(false);
    } else if (dialog) {
        dialog->hide();
    }
}

void BattleShareButton::tweetBattleReward() {
    reward("Tweet_Coin", "<color=#778899>コインゲット済み</color>",
           "侵略終了時に<color=#FACC2E>もらえるコインが2倍になった！</color>");
}

void BattleShareButton::tweetRestReward() {
    reward("Tweet_Rest", "<color=#778899>やる気ゲット済み</color>",
           "休憩終了時に<color=#FACC2E>回復するやるきが30あがった！</color>");
}

void BattleShareButton::closeRewardedAd(int) {
    shell::playEffect(game(), "s_1");
    if (dialog) dialog->hide();
}
