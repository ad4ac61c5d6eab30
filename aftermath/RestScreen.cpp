/*
 * Pays out the recovery of a rest, animates it on the gauge and leaves for the world map on a tap.
 * awake() collects the widgets, start() runs the whole settlement inside one SaveAction, and
 * setRest does the calculation before setHP and setAdvice fill the screen. Values travel between
 * these methods through StoredValues, so setHP shows whatever User_HP holds when it is called. The
 * header and tab bars may be absent; the other widgets are fetched with require.
 */
#include "aftermath/RestScreen.h"

#include "aftermath/AftermathCommon.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/Flavour.h"
#include "shell/HeaderBar.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/TabBar.h"
#include "social/ShareFlow.h"

#include <algorithm>
#include <fmt/format.h>

void RestScreen::awake() {
    gaugeBar = &require("Rest/Gauge");
    frame_ = &require("Rest/Gauge/Frame");
    volume_ = &require("Rest/Gauge/Volume");
    eng::imageOf(*volume_);
    hpLabel = &eng::textOf(require("Rest/HPText"));
    suzuneComment = &eng::textOf(require("Rest/Comment/SuzuneComment"));
    eng::buttonOf(require("TapArea")).addListener([this] { onClick(); });
}

void RestScreen::start() {
    // The rest is over from here on; marked before the recovery so that a set-up cut short is
    // not replayed by the next start-up. The recovery and the marks are one commit.
    SaveAction action(game());
    StoredValues::of(game()).writeEnc(prefkey::SceneState, 0);
    shell::playMusic(game(), "b_13", false);
    headerBar = HeaderBar::of(node());
    tabBar = TabBar::of(node());
    // The header's parts are bound before setRest, which asks the header to show the new values.
    if (headerBar) headerBar->bindParts();

    setRest();

    if (tabBar) tabBar->refreshTab();

    // Zero means no rest has been finished yet; the mark is written in the same commit as the
    // recovery, so the talk is laid once.
    if (StoredValues::of(game()).readEnc(prefkey::First_Rest) == 0) {
        StoredValues::of(game()).writeEnc(prefkey::First_Rest, 1);
        shell::layMiniStory(game(), 1004);
    }
    // setRest has already used the flag by now; left at 1, it would give the next rest the bonus
    // too.
    StoredValues::of(game()).writeEnc(prefkey::Tweet_Rest, 0);
    action.commit();
}

void RestScreen::setRest() {
    int old = StoredValues::of(game()).readEnc(prefkey::User_HP);
    int ceiling = StoredValues::of(game()).readEnc(prefkey::User_MaxHP);
    float width = gaugeBar->size().x;
    frame_->setSize(width * static_cast<float>(ceiling) / kMaxHp, frame_->size().y);
    // Starting width of the animation: with a gauge 300 wide, motivation 50 gives 300 * 50 / 200 =
    // 75.
    volume_->setSize(width * static_cast<float>(old) / kMaxHp, volume_->size().y);

    bool shared = StoredValues::of(game()).readEnc(prefkey::Tweet_Rest) == 1;
    if (shared) {
        firstTweet = false;
        game().analytics().event("Tweet_rest", {});
        ShareFlow::callbackMethod(game()) = nullptr;
    }
    int hp = recovered(old, ceiling, StoredValues::of(game()).readEnc(prefkey::Strategy_Cost_Rest), shared);
    // Stored before showValues and setHP run, since setHP reads the new value back from the store
    // instead of receiving it.
    StoredValues::of(game()).writeEnc(prefkey::User_HP, hp);
    game().log().info(
        fmt::format("Rest: motivation {} -> {} of {}{}", old, hp, ceiling, shared ? " (shared)" : ""));
    if (headerBar) headerBar->showValues();

    setHP(old);
    setAdvice();
}

void RestScreen::setHP(int pastHp) {
    int value = StoredValues::of(game()).readEnc(prefkey::User_HP);
    int ceiling = StoredValues::of(game()).readEnc(prefkey::User_MaxHP);
    float width = gaugeBar->size().x;
    float frameWidth = width * static_cast<float>(ceiling) / kMaxHp;
    frame_->setSize(frameWidth, frame_->size().y);

    // Keeps the division below defined when the ceiling is zero or negative.
    float safeCeiling = ceiling > 0 ? static_cast<float>(ceiling) : 1.0f;
    if (pastHp <= 0) {
        volume_->setSize(1, volume_->size().y);
        volume_->setLocalScale(1, 1);
        // The width is 1 here, so the scale is the final width itself: a frame 150 wide with 30 of
        // 100 ends at 45.
        eng::tween::scaleXTo(*volume_, frameWidth * static_cast<float>(value) / safeCeiling, 1.5f);
    } else {
        eng::tween::scaleXTo(*volume_, static_cast<float>(value) / static_cast<float>(pastHp), 1.5f);
    }

    eng::imageOf(*volume_).setSprite(barPicture(value, ceiling));
    hpLabel->setText(label(value, ceiling));
}

void RestScreen::setAdvice() {
    const auto& remarks = flavour::suzuneRemarks;
    // Without remarks the text stays as the layout has it, and no random index is drawn from an
    // empty list.
    if (remarks.empty()) return;
    suzuneComment->setText(remarks[game().random().range(0, static_cast<int>(remarks.size()))]);
}

void RestScreen::onClick() {
    // Taps after the first are dropped, so one visit plays one sound and loads one scene.
    if (clicked_) return;
    clicked_ = true;
    shell::playEffect(game(), "s_1");
    steps().wait(0.1f).then([this] { changeScene(); });
}

void RestScreen::changeScene() {
    SceneRouter::loadMainScene(game(), SceneRouter::WorldScene);
}

namespace {
int percentOf(int value, int ceiling) {
    return ceiling != 0 ? value * 100 / ceiling : 0;
}
} // namespace

const char* RestScreen::barPicture(int value, int ceiling) {
    // Must use the same limits as label(), or the bar and the number would differ in colour.
    int p = percentOf(value, ceiling);
    return p > 50 ? kGaugeGreen : p > 20 ? kGaugeYellow : kGaugeRed;
}

std::string RestScreen::label(int value, int ceiling) {
    int p = percentOf(value, ceiling);
    const char* colour = p > 50 ? "#65C987" : p > 20 ? "#FFE650" : "#FF3636";
    return fmt::format("<color={}>{}</color>/{}", colour, value, ceiling);
}

int RestScreen::recovered(int old, int ceiling, int recovery, bool shared) {
    // The ceiling is applied after the bonus, so sharing near the ceiling gains less: 85 + 10 + 30
    // ends at 100 when that is the ceiling.
    return std::min(old + recovery + (shared ? 30 : 0), ceiling);
}
