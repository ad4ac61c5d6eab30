// The six master lists many screens share, each read on its first request and kept for the rest
// of the game's run. A list that read no records is read again at its next request. The lists
// belong to one game (SharedTables::of(game)), so two games never share them.
#pragma once

#include "master/ArmMaster.h"
#include "master/EnemyMaster.h"
#include "master/StoryManagerMaster.h"
#include "master/StrategyMaster.h"
#include "master/WorldMaster.h"

#include <vector>

namespace eng {
class Game;
}

class SharedTables {
  public:
    // The lists of `game`, made on first use; they read the tables from the game's data folders.
    static SharedTables& of(eng::Game& game);
    explicit SharedTables(eng::Game& game) : game_(game) {}

    std::vector<WorldMaster>& getWorldMaster();               // "Master/worldmap_master"
    std::vector<StrategyMaster>& getStrategyMaster();         // "Master/strategy_master"
    std::vector<ArmMaster>& getArmMaster();                   // "Master/arm_master"
    std::vector<StoryManagerMaster>& getStoryManagerMaster(); // "Master/story_manager_master"
    std::vector<EnemyMaster>& getBossMaster();                // "Master/boss_enemy_master"
    std::vector<EnemyMaster>& getEnemyMaster();               // "Master/enemy_master"

    // The row of a strategy or weapon id, or nothing (the ids of a table are unique: check-data).
    const StrategyMaster* strategy(int strategyId);
    const ArmMaster* arm(int armId);

  private:
    template <class Reader, class T> std::vector<T>& cached(std::vector<T>& list, const char* path);

    eng::Game& game_;
    std::vector<WorldMaster> worldMasterList;
    std::vector<StrategyMaster> strategyMasterList;
    std::vector<ArmMaster> armMasterList;
    std::vector<StoryManagerMaster> storyManagerMasterList;
    std::vector<EnemyMaster> bossMasterList;
    std::vector<EnemyMaster> enemyMasterList;
};
