/*
 * Fills the talk panel with one stage's tile and bubbles, then leaves it in one of two ways.
 * SetStageTip replaces the content and keeps the stage id; OnClick later stores that id as
 * User_ActiveStage and loads the standby scene, while BackEvent clears Open_Stage and hides the
 * panel. The back key and the tab bar's back button both end in BackEvent. Once starting_ is set,
 * both exits return at once.
 */
#include "world/TalkViewManager.h"

#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "persistence/SaveAction.h"
#include "persistence/ZDatabase.h"
#include "shell/MGSceneManager.h"
#include "shell/MGTabBar.h"
#include "shell/SEListener.h"
#include "world/StageTip.h"
#include "world/TalkColumn.h"
#include "world/WorldCommon.h"

#include <nlohmann/json.hpp>

void TalkViewManager::configure(const nlohmann::json& params) {
    rightTemplate = params.value("right", rightTemplate);
    leftTemplate = params.value("left", leftTemplate);
}

void TalkViewManager::awake() {
    // The lookups are checked once here, so SetStageTip uses the pointers untested and must not
    // run before awake.
    stageTip = require("StageTip").get<StageTip>();
    if (!stageTip)
        throw std::runtime_error("TalkViewManager: " + node().path() + "/StageTip has no StageTip");
    scrollRect = require("Scroll").get<eng::ScrollView>();
    if (!scrollRect)
        throw std::runtime_error("TalkViewManager: " + node().path() + "/Scroll is no scroll view");
    scrollViewContents = &require("Scroll/Contents");
    auto* start = require("StartButton").get<eng::Button>();
    if (!start) throw std::runtime_error("TalkViewManager: " + node().path() + "/StartButton is no button");
    start->addListener([this] { OnClick(); });
}

void TalkViewManager::bindScene() {
    if (Tabbar) return;
    Tabbar = MGTabBar::Of(node());
    if (!Tabbar) throw std::runtime_error("TalkViewManager: the scene lacks Canvas/TabBar");
}

void TalkViewManager::update(float) {
    eng::Input& in = game().input();
    if (!in.backPressed()) return;
    in.consumeBack();
    BackEvent();
}

void TalkViewManager::SetStageTip(int stageId, const std::string& title, const std::vector<int>& weakList,
                                  int rank) {
    id = stageId;
    stageTip->SetStageTip(stageId, title, weakList, rank);
    talkMasterList = world::loadTalkTable(stageId);
    // The old bubbles go before bubbles_ is overwritten, since that list is what clearBubbles
    // destroys them by.
    clearBubbles();
    bubbles_ = world::buildTalkColumn(*node().scene(), *scrollViewContents, talkMasterList, stageId,
                                      rightTemplate, leftTemplate);
    scrollRect->setVerticalNormalized(1);
}

void TalkViewManager::SetBackEvent() {
    bindScene();
    Tabbar->backEvent = [this] { BackEvent(); };
}

void TalkViewManager::BackEvent() {
    if (starting_) return; // already on the way to the sortie
    bindScene();
    ZDatabase::WriteEnc(prefkey::Open_Stage, 0);
    clearBubbles();
    // The listener runs after Open_Stage is cleared and while this panel is still active.
    if (onBack) onBack();
    node().setActive(false);
}

void TalkViewManager::OnClick() {
    if (starting_) return;
    starting_ = true;
    shell::playEffect(game(), "s_1");
    // starting_ blocks a second tap or a step back during this wait. The id is read when the step
    // runs, and the commit precedes the scene change.
    steps().wait(0.1f).then([this] {
        // Leaving for the sortie: the map opens on itself next time.
        SaveAction leave;
        ZDatabase::WriteEnc(prefkey::Open_Area, 0);
        ZDatabase::WriteEnc(prefkey::Open_Stage, 0);
        ZDatabase::WriteEnc(prefkey::User_ActiveStage, id);
        leave.commit();
        MGSceneManager::LoadMainScene(MGSceneManager::StandbyScene);
    });
}

void TalkViewManager::clearBubbles() {
    for (eng::Node* bubble : bubbles_)
        bubble->destroy();
    bubbles_.clear();
}
