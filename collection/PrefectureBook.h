// The prefecture page of the collection: the reached prefectures of regions 1 to 4 under their
// region headers, each with its crown level, and the count of completed prefectures. Also the
// prefecture crown level the hub uses.
//
// Crown level of a prefecture: 0 not conquered (its id is not below User_CurrentStage / 100),
// 1 conquered, 2 with all its stars, 3 also with every weak point found. Judging a prefecture
// creates the UserStage records its stages lack.
#pragma once

#include "collection/CollectionBook.h"
#include "collection/CollectionCommon.h"
#include "master/StageMaster.h"

#include <map>
#include <string>
#include <vector>

#include "persistence/UserStage.h"
struct WorldMaster;

class PrefectureBook : public CollectionBook {
  public:
    static constexpr const char* masterPath = "Master/StageMaster/stage_master_";
    static const std::vector<std::string> worldStrList;

    using StageCache = collection::StageCache;

    // Crown level 0 to 3 of prefecture `worldId`. `cache` may be null (the table is read afresh).
    static int countStageCrown(eng::Game& game, int worldId, StageCache* cache = nullptr);

    void awake() override;
    void setStageList();
    // A prefecture tile was tapped: opens its stage page.
    void selectStage(int worldId);
    void goBack() override;

    eng::Node* selectWorldObject = nullptr;
    StageCache stageMasterCache;

  protected:
    void build() override;
};
