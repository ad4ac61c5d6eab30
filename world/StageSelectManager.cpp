/*
 * Shows the stages of an area up to the player's frontier and switches between this list and the
 * talk view. SetStageTip does the main work, from loading the table to placing the tiles, and ends
 * by reopening the stage stored in Open_Stage, if there is one. A tile's onSelect leads to
 * SelectStage, which swaps the list for the talk, and the talk's onBack swaps them again.
 * BackEvent closes the list and resets the stored keys.
 */
#include "world/StageSelectManager.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/StageMaster.h"
#include "master/WorldMaster.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/ZDatabase.h"
#include "shell/MGTabBar.h"
#include "shell/SEListener.h"
#include "shell/StageRecord.h"
#include "world/StageTip.h"
#include "world/TalkViewManager.h"
#include "world/WorldCommon.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// Returns the stored record of the stage, or inserts and returns a new one. Tiles are filled from
// this result, so a stage without a record can be listed as well.
UserStage findOrCreateRecord(DataService& db, const StageMaster& row) {
    for (const UserStage& r : db.Read<UserStage>())
        if (r.StageId == row.stage_id) return r;
    UserStage r = stagerecord::newStageRecord(row);
    db.Insert(r);
    return r;
}

} // namespace

void StageSelectManager::configure(const nlohmann::json& params) {
    tileTemplate = params.value("template", tileTemplate);
}

void StageSelectManager::awake() {
    scrollRect = require("Scroll").get<eng::ScrollView>();
    if (!scrollRect)
        throw std::runtime_error("StageSelectManager: " + node().path() + "/Scroll is no scroll view");
    scrollViewContents = &require("Scroll/Contents");
    if (eng::Node* t = eng::findNamedBelow(node(), "AreaTitle")) areaTitle = t->get<eng::Text>();
}

// Does its lookups once; a set talkView ends later calls early. It also installs onBack, without
// which the hidden list would not be shown again from here.
void StageSelectManager::bindScene() {
    if (talkView) return;
    talkView = eng::findNamedComponent<TalkViewManager>(node(), "TalkView");
    Tabbar = MGTabBar::Of(node());
    if (!talkView || !Tabbar)
        throw std::runtime_error("StageSelectManager: the scene lacks TalkView or Canvas/TabBar");
    // Back from the talk returns to this list.
    talkView->onBack = [this] {
        node().setActive(true);
        SetBackEvent();
    };
}

void StageSelectManager::update(float) {
    eng::Input& in = game().input();
    if (!in.backPressed()) return;
    bindScene();
    // The key is left unconsumed in this case, so that the talk can still take it.
    if (talkView->node().activeInHierarchy()) return; // the talk goes back to this list itself
    in.consumeBack();
    BackEvent();
}

void StageSelectManager::SetStageTip(int areaId, int currentStage) {
    bindScene();
    // pastWorld names the area whose table is in stageMasterList, so showing the same area twice
    // loads nothing. Area 205 would load the table with suffix 2.
    if (areaId != pastWorld) {
        StageMasterBase master;
        master.LoadMaster(stageMasterPath + std::to_string(areaId / 100));
        stageMasterList = master.All();
        pastWorld = areaId;
    }
    worldId = areaId;
    clearTiles();
    if (areaTitle)
        if (WorldMaster* area = world::areaRow(areaId)) areaTitle->setText(area->title);

    int currentArea = currentStage / 100;
    bool passedArea = areaId < currentArea;
    // Holds pointers to rows of stageMasterList, not copies; the list must not be reloaded before
    // the loop below ends.
    std::vector<const StageMaster*> reached;
    for (const StageMaster& row : stageMasterList)
        if (row.stage_id / 100 == areaId && (passedArea || row.stage_id <= currentStage))
            reached.push_back(&row);
    // In the frontier's own area the count is the stage number within the area: 20507 - 205 x 100
    // = 7. For a later area reached is empty, and the min below brings the count to 0.
    size_t n = passedArea ? reached.size() : static_cast<size_t>(currentStage - currentArea * 100);
    // The frontier's number can run past the area's table (a stage not in this build's data):
    // list only what exists.
    n = std::min(n, reached.size());
    std::sort(reached.begin(), reached.end(),
              [](const StageMaster* a, const StageMaster* b) { return a->stage_id > b->stage_id; });

    // Room for n steps plus 100: seven tiles need 7 x 320 + 100 = 2340. The scroll position is set
    // after the new height.
    scrollViewContents->setSize(scrollViewContents->size().x, static_cast<float>(n) * kTileStep + 100);
    scrollRect->setVerticalNormalized(1);

    eng::Scene* scene = node().scene();
    for (size_t i = 0; i < n; ++i) {
        const StageMaster& row = *reached[i];
        UserStage record = findOrCreateRecord(DataService::of(game()), row);
        eng::Node* tileNode = scene->instantiate(tileTemplate, *scrollViewContents);
        auto* tip = tileNode->get<StageTip>();
        if (!tip)
            throw std::runtime_error("StageSelectManager: template " + tileTemplate + " has no StageTip");
        stageTipList.push_back(tip);
        tip->onSelect = [this](StageTip& t) { SelectStage(t.id, t.title, t.weakList, t.rank); };
        tip->SetStageTip(
            row.stage_id, StageTip::titleOf(row.stage_id, row.title),
            {record.WeakType1, record.WeakType2, record.WeakType3, record.WeakType4, record.WeakType5},
            record.Rank);
        eng::Vec3 p = tileNode->localPosition();
        // Only y is computed here; x and z stay as the template gave them. The third tile stands
        // at -200 - 2 x 320 = -840.
        tileNode->setLocalPosition(p.x, -kTileTop - kTileStep * static_cast<float>(i), p.z);
    }

    openStageId = ZDatabase::ReadEnc(prefkey::Open_Stage);
    // Has to come last, since OpenStage looks for the id among the tiles just made.
    if (openStageId != 0) OpenStage();
}

// Acts on the first tile with the stored id; with no match nothing happens and the list stays as
// it is.
void StageSelectManager::OpenStage() {
    bindScene();
    for (StageTip* tip : stageTipList) {
        if (tip->id != openStageId) continue;
        tip->onClick();
        talkView->SetBackEvent();
        return;
    }
}

void StageSelectManager::SetBackEvent() {
    bindScene();
    Tabbar->isBackButton(true);
    Tabbar->backEvent = [this] { BackEvent(); };
}

// Both keys are reset between the SaveAction and its commit. The node is switched off last, after
// onClose has run.
void StageSelectManager::BackEvent() {
    SaveAction close;
    ZDatabase::WriteEnc(prefkey::Open_Area, 0);
    ZDatabase::WriteEnc(prefkey::Open_Stage, 0);
    close.commit();
    clearTiles();
    if (onClose) onClose();
    node().setActive(false);
}

// Hides the list without destroying its tiles, so coming back needs no new SetStageTip. Open_Stage
// is written last, once the talk has been filled.
void StageSelectManager::SelectStage(int stageId, const std::string& title, const std::vector<int>& weakList,
                                     int rank) {
    bindScene();
    shell::playEffect(game(), "s_3");
    node().setActive(false);
    talkView->node().setActive(true);
    talkView->SetStageTip(stageId, title, weakList, rank);
    talkView->SetBackEvent();
    ZDatabase::WriteEnc(prefkey::Open_Stage, stageId);
}

// Empties the pointer list along with destroying the nodes, so that OpenStage cannot find a tile
// that is gone.
void StageSelectManager::clearTiles() {
    for (StageTip* tip : stageTipList)
        tip->node().destroy();
    stageTipList.clear();
}
