/*
 * Helpers for the collection pages: they choose and show crowns, list the stages of a world and
 * keep the user's stage records. showCrown passes the result of crownOf to showCrownSprite, where
 * an empty name means no crown. stagesOf reads whole regions through an optional cache and filters
 * them by world, and its stages can then be given to findOrCreateRecord and allFound.
 */
#include "collection/CollectionCommon.h"

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "master/StageMaster.h"
#include "persistence/DataService.h"
#include "shell/MusicPlayer.h"
#include "shell/StageRecord.h"
#include "shell/SystemBase.h"

#include <algorithm>
#include <stdexcept>

namespace collection {

// Half, four fifths and all are the steps. With a total of 10, 4 gives none, 5 crown_0, 8 crown_1
// and 10 crown_2.
std::string crownOf(int met, int total) {
    double m = met, t = total;
    if (m < t * 0.5) return "";
    if (m >= t) return "crown_2";
    if (m >= t * 0.8) return "crown_1";
    return "crown_0";
}

void showCrownSprite(eng::Node* crown, const std::string& sprite) {
    if (!crown) return;
    crown->setActive(!sprite.empty());
    if (!sprite.empty()) setSprite(crown, sprite);
}

void showCrown(eng::Node* crown, int met, int total) {
    showCrownSprite(crown, crownOf(met, total));
}

// The same steps worked out for 47: half is 23.5, so 24 is the first count with a crown, and four
// fifths is 37.6, so 38 is the next step.
std::string prefectureCrownOf(int completed) {
    if (completed < 24) return "";
    if (completed >= 47) return "crown_2";
    if (completed >= 38) return "crown_1";
    return "crown_0";
}

// Ids nest by hundreds: stage 31205 belongs to world 312, which belongs to region 3. The matching
// stages are returned as copies, so the caller does not depend on the cache.
std::vector<StageMaster> stagesOf(eng::Game& game, int worldId, StageCache* cache) {
    int region = worldId / 100;
    std::vector<StageMaster> fresh;
    const std::vector<StageMaster>* table = nullptr;
    if (cache && cache->count(region)) {
        table = &(*cache)[region];
    } else {
        StageTable loader;
        try {
            loader.loadMaster(game, std::string("Master/StageMaster/stage_master_") + std::to_string(region));
        } catch (const MasterLoadError& e) {
            // A region without a stage table (one still to come) has no stages.
            if (e.line != 0) throw;
        }
        fresh = std::move(loader.body);
        // The table is moved into the cache and the pointer is taken from there, since `fresh` no
        // longer holds it. An empty region is cached too, so it is not loaded again.
        if (cache) {
            (*cache)[region] = std::move(fresh);
            table = &(*cache)[region];
        } else {
            table = &fresh;
        }
    }
    std::vector<StageMaster> out;
    for (const StageMaster& s : *table)
        if (s.stage_id / 100 == worldId) out.push_back(s);
    return out;
}

// A new record goes into both the database and the caller's list, so a later call with the same
// list finds it and inserts no duplicate.
UserStage findOrCreateRecord(DataService& db, const StageMaster& stage, std::vector<UserStage>& records) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const UserStage& r) { return r.StageId == stage.stage_id; });
    if (it != records.end()) return *it;
    UserStage r = stagerecord::newStageRecord(stage);
    db.insert(r);
    records.push_back(r);
    return r;
}

bool allFound(const StageMaster& stage, const UserStage& record) {
    const int want[5] = {stage.weakType1, stage.weakType2, stage.weakType3, stage.weakType4, stage.weakType5};
    const int have[5] = {record.WeakType1, record.WeakType2, record.WeakType3, record.WeakType4,
                         record.WeakType5};
    // Compares slot by slot: the same types in another order do not count as found.
    for (int i = 0; i < 5; ++i)
        if (have[i] != want[i]) return false;
    return true;
}

} // namespace collection
