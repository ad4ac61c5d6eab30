/*
 * Settles a finished rest as soon as its scene starts and then waits for one tap. start() hands
 * over to SetRest, which computes and stores the new motivation and then calls SetHP and SetAdvice
 * to show it. The stored preferences link the steps: SetHP reads User_HP back, so the new value
 * must be written before it runs. The static helpers at the end hold the arithmetic and colour
 * rules.
 */
#include "aftermath/RestManager.h"

#include "aftermath/AftermathCommon.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "persistence/SaveAction.h"
#include "persistence/ZDatabase.h"
#include "shell/BGMListener.h"
#include "shell/Flavour.h"
#include "shell/MGHeadder.h"
#include "shell/MGSceneManager.h"
#include "shell/MGTabBar.h"
#include "shell/SEListener.h"
#include "social/TwitterPost.h"

#include <algorithm>
#include <fmt/format.h>

void RestManager::awake() {
    Gauge = &require("Rest/Gauge");
    frame_ = &require("Rest/Gauge/Frame");
    volume_ = &require("Rest/Gauge/Volume");
    eng::imageOf(*volume_);
    HPText = &eng::textOf(require("Rest/HPText"));
    suzuneComment = &eng::textOf(require("Rest/Comment/SuzuneComment"));
    eng::buttonOf(require("TapArea")).addListener([this] { OnClick(); });
}

void RestManager::start() {
    // The rest is over from here on; marked before the recovery so that a set-up cut short is
    // not replayed by the next start-up. The recovery and the marks are one commit.
    SaveAction action;
    ZDatabase::WriteEnc(prefkey::SceneState, 0);
    shell::playMusic(game(), "b_13", false);
    headder = MGHeadder::Of(node());
    tabBar = MGTabBar::Of(node());
    // Done ahead of SetRest, which calls ShowHeadder on the same object; a scene without a header
    // skips both.
    if (headder) headder->Start();

    SetRest();

    if (tabBar) tabBar->RefreshTab();

    if (ZDatabase::ReadEnc(prefkey::First_Rest) == 0) {
        ZDatabase::WriteEnc(prefkey::First_Rest, 1);
        shell::layMiniStory(game(), 1004);
    }
    // Cleared after SetRest has read it; cleared sooner, a shared rest would lose its 30 points.
    ZDatabase::WriteEnc(prefkey::Tweet_Rest, 0);
    action.commit();
}

void RestManager::SetRest() {
    int old = ZDatabase::ReadEnc(prefkey::User_HP);
    int ceiling = ZDatabase::ReadEnc(prefkey::User_MaxHP);
    float width = Gauge->size().x;
    // The volume takes the old value's width first, because SetHP animates a scale relative to
    // that width.
    frame_->setSize(width * static_cast<float>(ceiling) / MAXHP, frame_->size().y);
    volume_->setSize(width * static_cast<float>(old) / MAXHP, volume_->size().y);

    bool shared = ZDatabase::ReadEnc(prefkey::Tweet_Rest) == 1;
    if (shared) {
        firstTweet = false;
        game().analytics().event("Tweet_rest", {});
        TwitterPost::callback_method() = nullptr;
    }
    int hp = recovered(old, ceiling, ZDatabase::ReadEnc(prefkey::Strategy_Cost_Rest), shared);
    ZDatabase::WriteEnc(prefkey::User_HP, hp);
    game().log().info(
        fmt::format("Rest: motivation {} -> {} of {}{}", old, hp, ceiling, shared ? " (shared)" : ""));
    if (headder) headder->ShowHeadder();

    SetHP(old);
    SetAdvice();
}

// Needs the volume already sized for pastHp. With a gauge 400 wide, 40 growing to 80 starts at 400
// * 40 / 200 = 80 and scales by 80 / 40 = 2, ending at 160.
void RestManager::SetHP(int pastHp) {
    int value = ZDatabase::ReadEnc(prefkey::User_HP);
    int ceiling = ZDatabase::ReadEnc(prefkey::User_MaxHP);
    float width = Gauge->size().x;
    float frameWidth = width * static_cast<float>(ceiling) / MAXHP;
    frame_->setSize(frameWidth, frame_->size().y);

    float safeCeiling = ceiling > 0 ? static_cast<float>(ceiling) : 1.0f;
    // An old value of zero gives no ratio to scale by, so the bar becomes one unit wide and its
    // scale factor equals the target width.
    if (pastHp <= 0) {
        volume_->setSize(1, volume_->size().y);
        volume_->setLocalScale(1, 1);
        eng::tween::scaleXTo(*volume_, frameWidth * static_cast<float>(value) / safeCeiling, 1.5f);
    } else {
        eng::tween::scaleXTo(*volume_, static_cast<float>(value) / static_cast<float>(pastHp), 1.5f);
    }

    eng::imageOf(*volume_).setSprite(barPicture(value, ceiling));
    HPText->setText(label(value, ceiling));
}

void RestManager::SetAdvice() {
    const auto& remarks = flavour::suzuneRemarks;
    if (remarks.empty()) return;
    suzuneComment->setText(remarks[game().random().range(0, static_cast<int>(remarks.size()))]);
}

void RestManager::OnClick() {
    // The flag is not reset here, so further taps cannot queue a second scene change during the
    // short wait.
    if (clicked_) return;
    clicked_ = true;
    shell::playEffect(game(), "s_1");
    steps().wait(0.1f).then([this] { ChangeScene(); });
}

void RestManager::ChangeScene() {
    MGSceneManager::LoadMainScene(MGSceneManager::WorldScene);
}

namespace {
int percentOf(int value, int ceiling) {
    // A zero ceiling counts as 0 percent, which avoids the division and ends up red.
    return ceiling != 0 ? value * 100 / ceiling : 0;
}
} // namespace

const char* RestManager::barPicture(int value, int ceiling) {
    // The division cuts down and the limits are strict: 101 of 200 is 50 percent, hence yellow,
    // and exactly 20 percent is red.
    int p = percentOf(value, ceiling);
    return p > 50 ? gauge_green : p > 20 ? gauge_yellow : gauge_red;
}

std::string RestManager::label(int value, int ceiling) {
    int p = percentOf(value, ceiling);
    const char* colour = p > 50 ? "#65C987" : p > 20 ? "#FFE650" : "#FF3636";
    return fmt::format("<color={}>{}</color>/{}", colour, value, ceiling);
}

int RestManager::recovered(int old, int ceiling, int recovery, bool shared) {
    // For example 60 + 20 + 30 = 110 is cut to a ceiling of 100.
    return std::min(old + recovery + (shared ? 30 : 0), ceiling);
}
