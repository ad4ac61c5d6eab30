/*
 * Judges how complete each prefecture is and lists the reached ones as tiles under region headers.
 * The judgement combines the stage table, the stored stage records and the current stage, and the
 * hub uses the same function for its crown. The list runs on a cursor y that moves down as headers
 * and rows are placed, and its final value gives the content height. A tapped tile opens the
 * sibling SelectWorld page, which gets a callback for handing control back.
 */
#include "collection/PrefectureBook.h"

#include "collection/CollectionCommon.h"
#include "collection/PrefectureBookTile.h"
#include "collection/PrefectureStagesBook.h"
#include "engine/Lookup.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"

#include <algorithm>

const std::vector<std::string> PrefectureBook::worldStrList = {
    "♦じごくちほー",   "♦きゅうしゅうちほー", "♦ちゅうごくちほー", "♦かんさいちほー", "♦とうかいちほー",
    "♦ほくりくちほー", "♦ほっかいどーちほー", "♦とうほくちほー",   "♦かんとーちほー", "♦あついちほー"};

namespace {

int currentStage(eng::Game& game) {
    return StoredValues::of(game).readEnc(prefkey::User_CurrentStage);
}

// The pointer leads into the shared table itself and is valid only as long as that table stays
// unchanged.
const WorldMaster* worldRow(eng::Game& game, int worldId) {
    for (const WorldMaster& w : SharedTables::of(game).getWorldMaster())
        if (w.world_id == worldId) return &w;
    return nullptr;
}

} // namespace

int PrefectureBook::countStageCrown(eng::Game& game, int worldId, StageCache* cache) {
    DataService& db = DataService::of(game);
    std::vector<StageMaster> stages = collection::stagesOf(game, worldId, cache);
    const WorldMaster* world = worldRow(game, worldId);
    std::vector<UserStage> records = db.read<UserStage>();
    int rankSum = 0, found = 0;
    for (const StageMaster& s : stages) {
        // Runs ahead of the level checks, so missing records are created even for a prefecture
        // that then gets level 0.
        UserStage r = collection::findOrCreateRecord(db, s, records);
        rankSum += r.Rank;
        if (collection::allFound(s, r)) ++found;
    }
    if (worldId >= currentStage(game) / 100) return 0;
    if (!world) return 1;
    if (rankSum != world->star) return 1;
    // The star total counts three per stage. With star 30, a rank sum of 30 and 10 stages with all
    // weak points found give 3, while 9 such stages give 2.
    return found == world->star / 3 ? 3 : 2;
}

void PrefectureBook::awake() {
    CollectionBook::awake();
    if (eng::Node* parent = node().parent()) selectWorldObject = parent->find("SelectWorld");
}

void PrefectureBook::build() {
    setStageList();
}

void PrefectureBook::setStageList() {
    int reached = currentStage(game()) / 100;
    std::vector<const WorldMaster*> listed;
    // Takes the prefecture in progress too, as its id equals reached; ids from 500 on are left
    // out.
    for (const WorldMaster& w : SharedTables::of(game()).getWorldMaster())
        if (w.world_id <= reached && w.world_id < 500) listed.push_back(&w);
    setContentHeight(static_cast<float>(listed.size() / 3) * 300.0f + 300.0f);

    float y = 0; // top of the current row
    int column = 0;
    bool rowOpen = false;
    int completed = 0;
    for (const WorldMaster* w : listed) {
        int region = w->world_id / 100;
        if (w->world_id % 10 == 1) {
            // Closes the last row of the previous region, even a full one, because the wrap below
            // happens only when a fourth tile follows.
            if (rowOpen) y -= 140; // a region starts a new row
            rowOpen = false;
            column = 0;
            eng::Node* header = addTile("StageSort", 570, y - 60);
            y -= 120;
            // Region 1 uses entry 0 of the names; a region beyond the list gets an empty title.
            eng::setText(header->find("Title"), region >= 1 && region <= static_cast<int>(worldStrList.size())
                                                    ? worldStrList[static_cast<size_t>(region - 1)]
                                                    : "");
            int regionDone = 0, regionTotal = 0;
            for (const WorldMaster& other : SharedTables::of(game()).getWorldMaster()) {
                if (other.world_id / 100 > region) continue;
                ++regionTotal;
                // Prefectures are judged again for later headers and for their own tiles, so the
                // cache saves rereading the stage tables.
                if (countStageCrown(game(), other.world_id, &stageMasterCache) == 3) ++regionDone;
            }
            collection::showCrown(header->find("Crown"), regionDone, regionTotal);
        }
        if (column == 3) {
            y -= 140;
            column = 0;
        }
        eng::Node* tile = addTile("MiniWorldTip", 210 + column * 360.0f, y - 70);
        ++column;
        rowOpen = true;
        eng::setText(tile->find("BackGround/Text"), w->title);
        int level = countStageCrown(game(), w->world_id, &stageMasterCache);
        if (level == 3) ++completed;
        eng::Node* crown = tile->find("BackGround/Crown");
        // Levels 1 to 3 become "crown_0" to "crown_2"; level 0 passes "", which hides the crown.
        collection::showCrownSprite(crown, level >= 1 ? "crown_" + std::to_string(level - 1) : "");
        if (auto* forward = tile->get<PrefectureBookTile>()) {
            forward->onSelect = [this](int worldId) { selectStage(worldId); };
            forward->world_id = w->world_id;
        }
    }
    if (rowOpen) y -= 140;
    // Replaces the first estimate. One region with four prefectures ends at y = -120 - 140 - 140 =
    // -400, so the height is 440, above the minimum of 300.
    setContentHeight(std::max(-y + 40, static_cast<float>(listed.size() / 3) * 300.0f));
    if (statusObject) {
        eng::setText(statusObject->find("Text"), "コンプリートした県 " + std::to_string(completed) + "/47");
        collection::showCrownSprite(statusObject->find("Crown"), collection::prefectureCrownOf(completed));
    }
}

void PrefectureBook::selectStage(int worldId) {
    shell::playEffect(game(), "s_1");
    if (!selectWorldObject) return;
    selectWorldObject->setActive(true);
    auto* page = selectWorldObject->get<PrefectureStagesBook>();
    if (!page) return;
    // When called, it points the tab bar's back action at this page again and restores the status
    // that is hidden below.
    page->onBack = [this] {
        setBackEvent();
        if (statusObject) statusObject->setActive(true);
    };
    page->setStageTip(worldId, currentStage(game()));
    // Set after the tiles, this makes the back button act on the stage page instead of leaving for
    // the hub.
    page->setBackEvent();
    if (statusObject) statusObject->setActive(false);
}

void PrefectureBook::goBack() {
    CollectionBook::goBack();
}
