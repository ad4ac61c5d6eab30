/*
 * Shows the talk of a chosen stage under its tile and leads on to the standby scene or back to the
 * list. setStageTip fills the view, after which either goBack or the start button ends it. Both
 * reset Open_Stage, and starting_ makes sure that a pending start wins over a later back.
 */
#include "world/TalkView.h"

#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/TabBar.h"
#include "world/StageTile.h"
#include "world/TalkColumn.h"
#include "world/WorldCommon.h"

#include <nlohmann/json.hpp>

void TalkView::configure(const nlohmann::json& params) {
    rightTemplate = params.value("right", rightTemplate);
    leftTemplate = params.value("left", leftTemplate);
}

void TalkView::awake() {
    stageTip = require("StageTip").get<StageTile>();
    if (!stageTip)
        throw std::runtime_error("TalkViewManager: " + node().path() + "/StageTip has no StageTip");
    scrollRect = require("Scroll").get<eng::ScrollView>();
    if (!scrollRect)
        throw std::runtime_error("TalkViewManager: " + node().path() + "/Scroll is no scroll view");
    scrollViewContents = &require("Scroll/Contents");
    auto* start = require("StartButton").get<eng::Button>();
    if (!start) throw std::runtime_error("TalkViewManager: " + node().path() + "/StartButton is no button");
    start->addListener([this] { onClick(); });
}

// Looks up the tab bar on first use; setBackEvent and goBack call this before going on.
void TalkView::bindScene() {
    if (tabBar) return;
    tabBar = TabBar::of(node());
    if (!tabBar) throw std::runtime_error("TalkViewManager: the scene lacks Canvas/TabBar");
}

void TalkView::update(float) {
    eng::Input& in = game().input();
    if (!in.backPressed()) return;
    // The key is consumed even during a pending start, when goBack itself does nothing.
    in.consumeBack();
    goBack();
}

void TalkView::setStageTip(int stageId, const std::string& title, const std::vector<int>& weakList,
                           int rank) {
    id = stageId;
    stageTip->setStageTip(stageId, title, weakList, rank);
    talkMasterList = world::loadTalkTable(game(), stageId);
    // The old bubbles have to go first, as bubbles_ is overwritten with the new ones and is the
    // only list clearBubbles works from.
    clearBubbles();
    bubbles_ = world::buildTalkColumn(*node().scene(), *scrollViewContents, talkMasterList, stageId,
                                      rightTemplate, leftTemplate);
    scrollRect->setVerticalNormalized(1);
}

void TalkView::setBackEvent() {
    bindScene();
    tabBar->backEvent = [this] { goBack(); };
}

void TalkView::goBack() {
    if (starting_) return; // already on the way to the sortie
    bindScene();
    StoredValues::of(game()).writeEnc(prefkey::Open_Stage, 0);
    clearBubbles();
    // Runs while this view is still active; the stage list uses it to show itself and take over
    // the back button.
    if (onBack) onBack();
    node().setActive(false);
}

void TalkView::onClick() {
    if (starting_) return;
    // Set before the wait, so a second tap or a back within the 0.1 seconds changes nothing.
    starting_ = true;
    shell::playEffect(game(), "s_1");
    steps().wait(0.1f).then([this] {
        // Leaving for the sortie: the map opens on itself next time.
        SaveAction leave(game());
        StoredValues::of(game()).writeEnc(prefkey::Open_Area, 0);
        StoredValues::of(game()).writeEnc(prefkey::Open_Stage, 0);
        // Passes the chosen stage on through storage, so it is written before the scene change.
        StoredValues::of(game()).writeEnc(prefkey::User_ActiveStage, id);
        leave.commit();
        SceneRouter::loadMainScene(game(), SceneRouter::StandbyScene);
    });
}

// Bubbles are children of the scroll contents and would pile up from talk to talk if they were not
// destroyed here.
void TalkView::clearBubbles() {
    for (eng::Node* bubble : bubbles_)
        bubble->destroy();
    bubbles_.clear();
}
