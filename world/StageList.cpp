/*
 * Lists the reached stages of one area as tiles and hands a tapped one to the talk view.
 * setStageTip is the way in: it loads the stage table, filters it against the frontier, rebuilds
 * the tiles and may go straight on to a talk. selectStage hides the list and shows the talk; the
 * onBack handler set in bindScene brings the list back. Open_Stage remembers the chosen stage, so
 * selectStage writes it and goBack clears it.
 */
#include "world/StageList.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/StageMaster.h"
#include "master/WorldMaster.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/StageRecord.h"
#include "shell/TabBar.h"
#include "world/StageTile.h"
#include "world/TalkView.h"
#include "world/WorldCommon.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// Scans the records for the stage and inserts a new one when none matches, so listing a stage
// again finds the record made the first time. The caller gets its own copy.
UserStage findOrCreateRecord(DataService& db, const StageMaster& row) {
    for (const UserStage& r : db.read<UserStage>())
        if (r.StageId == row.stage_id) return r;
    UserStage r = stagerecord::newStageRecord(row);
    db.insert(r);
    return r;
}

} // namespace

void StageList::configure(const nlohmann::json& params) {
    tileTemplate = params.value("template", tileTemplate);
}

void StageList::awake() {
    scrollRect = require("Scroll").get<eng::ScrollView>();
    if (!scrollRect)
        throw std::runtime_error("StageSelectManager: " + node().path() + "/Scroll is no scroll view");
    scrollViewContents = &require("Scroll/Contents");
    if (eng::Node* t = eng::findNamedBelow(node(), "AreaTitle")) areaTitle = t->get<eng::Text>();
}

// Later calls return at once, so the methods that need talkView or tabBar can each call this
// first.
void StageList::bindScene() {
    if (talkView) return;
    talkView = eng::findNamedComponent<TalkView>(node(), "TalkView");
    tabBar = TabBar::of(node());
    if (!talkView || !tabBar)
        throw std::runtime_error("StageSelectManager: the scene lacks TalkView or Canvas/TabBar");
    // Back from the talk returns to this list.
    talkView->onBack = [this] {
        node().setActive(true);
        setBackEvent();
    };
}

void StageList::update(float) {
    eng::Input& in = game().input();
    if (!in.backPressed()) return;
    bindScene();
    if (talkView->node().activeInHierarchy()) return; // the talk goes back to this list itself
    in.consumeBack();
    goBack();
}

void StageList::setStageTip(int areaId, int currentStage) {
    bindScene();
    // The table is loaded again only when the area changes. Its file goes by areaId / 100: area
    // 103 reads stage_master_1, and the filter below keeps the rows of area 103.
    if (areaId != pastWorld) {
        StageTable master;
        master.loadMaster(game(), stageMasterPath + std::to_string(areaId / 100));
        stageMasterList = master.all();
        pastWorld = areaId;
    }
    worldId = areaId;
    clearTiles();
    if (areaTitle)
        if (WorldMaster* area = world::areaRow(game(), areaId)) areaTitle->setText(area->title);

    int currentArea = currentStage / 100;
    // With the frontier at 10304, area 102 counts as passed and lists all its stages, area 103
    // lists those up to 10304, and area 104 lists none.
    bool passedArea = areaId < currentArea;
    std::vector<const StageMaster*> reached;
    for (const StageMaster& row : stageMasterList)
        if (row.stage_id / 100 == areaId && (passedArea || row.stage_id <= currentStage))
            reached.push_back(&row);
    size_t n = passedArea ? reached.size() : static_cast<size_t>(currentStage - currentArea * 100);
    // The frontier's number can run past the area's table (a stage not in this build's data):
    // list only what exists.
    n = std::min(n, reached.size());
    // The entries of reached point into stageMasterList, which must stay unchanged until the tiles
    // are made.
    std::sort(reached.begin(), reached.end(),
              [](const StageMaster* a, const StageMaster* b) { return a->stage_id > b->stage_id; });

    // Four stages give a height of 4 x 320 + 100 = 1380, with tiles at y -200, -520, -840 and
    // -1160.
    scrollViewContents->setSize(scrollViewContents->size().x, static_cast<float>(n) * kTileStep + 100);
    scrollRect->setVerticalNormalized(1);

    eng::Scene* scene = node().scene();
    for (size_t i = 0; i < n; ++i) {
        const StageMaster& row = *reached[i];
        UserStage record = findOrCreateRecord(DataService::of(game()), row);
        eng::Node* tileNode = scene->instantiate(tileTemplate, *scrollViewContents);
        auto* tip = tileNode->get<StageTile>();
        if (!tip)
            throw std::runtime_error("StageSelectManager: template " + tileTemplate + " has no StageTip");
        stageTipList.push_back(tip);
        tip->onSelect = [this](StageTile& t) { selectStage(t.id, t.title, t.weakList, t.rank); };
        tip->setStageTip(
            row.stage_id, StageTile::titleOf(row.stage_id, row.title),
            {record.WeakType1, record.WeakType2, record.WeakType3, record.WeakType4, record.WeakType5},
            record.Rank);
        eng::Vec3 p = tileNode->localPosition();
        tileNode->setLocalPosition(p.x, -kTileTop - kTileStep * static_cast<float>(i), p.z);
    }

    // Read after the tiles exist, because openStage searches them. 0 means that no talk is to be
    // reopened.
    openStageId = StoredValues::of(game()).readEnc(prefkey::Open_Stage);
    if (openStageId != 0) openStage();
}

// Goes through the tile's onClick, so reopening takes the same path as a tap: onSelect, then
// selectStage. If the stage is not listed, the list simply stays open.
void StageList::openStage() {
    bindScene();
    for (StageTile* tip : stageTipList) {
        if (tip->id != openStageId) continue;
        tip->onClick();
        talkView->setBackEvent();
        return;
    }
}

void StageList::setBackEvent() {
    bindScene();
    tabBar->isBackButton(true);
    tabBar->backEvent = [this] { goBack(); };
}

void StageList::goBack() {
    SaveAction close(game());
    // An Open_Stage left set would make the next setStageTip open that talk again.
    StoredValues::of(game()).writeEnc(prefkey::Open_Area, 0);
    StoredValues::of(game()).writeEnc(prefkey::Open_Stage, 0);
    close.commit();
    clearTiles();
    if (onClose) onClose();
    node().setActive(false);
}

// The tile callback passes title and weakList by reference to the tile's own fields, so the tiles
// must not be cleared in here; the list is only hidden.
void StageList::selectStage(int stageId, const std::string& title, const std::vector<int>& weakList,
                            int rank) {
    bindScene();
    shell::playEffect(game(), "s_3");
    node().setActive(false);
    talkView->node().setActive(true);
    talkView->setStageTip(stageId, title, weakList, rank);
    talkView->setBackEvent();
    StoredValues::of(game()).writeEnc(prefkey::Open_Stage, stageId);
}

void StageList::clearTiles() {
    for (StageTile* tip : stageTipList)
        tip->node().destroy();
    stageTipList.clear();
}
