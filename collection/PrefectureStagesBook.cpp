/*
 * Fills the stage page of one prefecture and keeps its selection. setStageTip builds the list from
 * the stage table and the player's records, works out the crown on the way and ends by selecting
 * the first stage. Taps on a tile come back through selectStage, which fills the detail and
 * tweetString. goBack empties the page, so the next setStageTip starts without old tiles.
 */
#include "collection/PrefectureStagesBook.h"

#include "collection/CollectionCommon.h"
#include "collection/StageBookTile.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "shell/EffectPlayer.h"
#include "world/StageTile.h"

void PrefectureStagesBook::awake() {
    CollectionBook::awake();
    worldSort = find("WorldSort");
    stageInfo = find("StageInfo");
    if (eng::Node* share = find("ShareButton"))
        if (auto* b = share->get<eng::Button>()) b->addListener([this] { twitterPostStage(); });
}

void PrefectureStagesBook::setStageTip(int _worldId, int currentStage) {
    worldId = _worldId;
    // Keeps the selectStage call at the end of this method silent; later taps play the effect.
    isFirst = true;
    stageMasterList = collection::stagesOf(game(), worldId, nullptr);
    if (stageMasterList.empty()) return;

    const WorldMaster* world = nullptr;
    for (const WorldMaster& w : SharedTables::of(game()).getWorldMaster())
        if (w.world_id == worldId) world = &w;
    if (worldSort) eng::setText(worldSort->find("Title"), world ? world->title : "");
    setContentHeight(static_cast<float>(stageMasterList.size()) * 320.0f);

    std::vector<UserStage> records = DataService::of(game()).read<UserStage>();
    int rankSum = 0, found = 0;
    for (size_t i = 0; i < stageMasterList.size(); ++i) {
        const StageMaster& s = stageMasterList[i];
        UserStage r = collection::findOrCreateRecord(DataService::of(game()), s, records);
        // Row i is 320 high and its tile sits at the middle: i = 2 gives -800.
        eng::Node* tile = addTile("StageTipItem", 540, -static_cast<float>(i) * 320.0f - 160.0f);
        auto* tip = tile->getInChildren<StageTile>();
        if (tip) {
            tip->setStageTip(s.stage_id, StageTile::titleOf(s.stage_id, s.title),
                             {r.WeakType1, r.WeakType2, r.WeakType3, r.WeakType4, r.WeakType5}, r.Rank);
            stageTipList.push_back(tip);
        }
        if (auto* forward = tile->getInChildren<StageBookTile>()) {
            forward->onSelect = [this](int stageId) { selectStage(stageId); };
            forward->stage_id = s.stage_id;
        }
        rankSum += r.Rank;
        if (collection::allFound(s, r)) ++found;
    }

    std::string crown;
    // The hundreds of currentStage are compared with the prefecture id: with 412, prefectures 1 to
    // 3 count as conquered.
    if (world && world->world_id < currentStage / 100) {
        crown = "crown_0";
        // With star 30, crown_1 needs ranks adding up to 30, and crown_2 also needs ten stages (30
        // / 3) for which allFound holds.
        if (rankSum == world->star) {
            crown = "crown_1";
            if (found == world->star / 3) crown = "crown_2";
        }
    }
    if (worldSort) collection::showCrownSprite(worldSort->find("Crown"), crown);
    scrollToTop();
    selectStage(stageMasterList.front().stage_id);
}

void PrefectureStagesBook::selectStage(int stageId) {
    if (!isFirst) shell::playEffect(game(), "s_3");
    isFirst = false;
    for (const StageMaster& s : stageMasterList) {
        if (s.stage_id != stageId) continue;
        if (stageInfo) {
            eng::setText(stageInfo->find("Title"), std::to_string(stageId % 100) + ". " + s.title);
            eng::setText(stageInfo->find("Description"), s.description);
        }
        tweetString = "『" + s.title + "』" + s.description;
    }
}

void PrefectureStagesBook::goBack() {
    for (eng::Node* t : tiles)
        t->destroy();
    tiles.clear();
    // These pointers lead into the tiles just destroyed, so they must go too.
    stageTipList.clear();
    if (onBack) onBack();
    node().setActive(false);
}
