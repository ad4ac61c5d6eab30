// The prefecture page of the collection: the reached prefectures of regions 1 to 4 under their
// region headers, each with its crown level, and the count of completed prefectures. Also the
// prefecture crown level the hub uses.
//
// Crown level of a prefecture: 0 not conquered (its id is not below User_CurrentStage / 100),
// 1 conquered, 2 with all its stars, 3 also with every weak point found. Judging a prefecture
// creates the UserStage records its stages lack.
#pragma once

#include "collection/CollectionPage.h"
#include "master/StageMaster.h"

#include <map>
#include <string>
#include <vector>

#include "persistence/UserStage.h"
struct WorldMaster;

class CollectionStage : public CollectionPage {
  public:
    static constexpr const char* masterPath = "Master/StageMaster/stage_master_";
    static const std::vector<std::string> worldStrList;

    // The stage tables already read, by region (a visit of the screen reads each once).
    using StageCache = std::map<int, std::vector<StageMaster>>;

    // Crown level 0 to 3 of prefecture `worldId`. `cache` may be null (the table is read afresh).
    static int CountStageCrown(int worldId, StageCache* cache = nullptr);
    // The stages of a prefecture in table order, from the cache (read when missing).
    static std::vector<StageMaster> stagesOf(int worldId, StageCache* cache);
    // The record of a stage, created now (and stored) when there is none: weak points of stages
    // up to 10299 count as found from the start, the others as not found yet.
    static UserStage findOrCreateRecord(const StageMaster& stage, std::vector<UserStage>& records);
    // Whether the record has found every weak point the stage has.
    static bool allFound(const StageMaster& stage, const UserStage& record);

    void awake() override;
    void SetStageList();
    // A prefecture tile was tapped: opens its stage page.
    void SelectStage(int worldId);
    void BackEvent() override;

    eng::Node* selectWorldObject = nullptr;
    StageCache stageMasterCache;

  protected:
    void build() override;
};
