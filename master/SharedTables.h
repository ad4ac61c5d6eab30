// The six master lists many screens share, each read on its first request and kept for the rest
// of the game's run. A list that read no records is read again at its next request. The lists
// belong to the current game (eng::currentGame()), so two games never share them.
#pragma once

#include "master/ArmMaster.h"
#include "master/EnemyMaster.h"
#include "master/StoryManagerMaster.h"
#include "master/StrategyMaster.h"
#include "master/WorldMaster.h"

#include <vector>

class SharedTables {
  public:
    static std::vector<WorldMaster>& getWorldMaster();               // "Master/worldmap_master"
    static std::vector<StrategyMaster>& getStrategyMaster();         // "Master/strategy_master"
    static std::vector<ArmMaster>& getArmMaster();                   // "Master/arm_master"
    static std::vector<StoryManagerMaster>& getStoryManagerMaster(); // "Master/story_manager_master"
    static std::vector<EnemyMaster>& getBossMaster();                // "Master/boss_enemy_master"
    static std::vector<EnemyMaster>& getEnemyMaster();               // "Master/enemy_master"

    // The cached lists of one game.
    struct Lists {
        std::vector<WorldMaster> worldMasterList;
        std::vector<StrategyMaster> strategyMasterList;
        std::vector<ArmMaster> armMasterList;
        std::vector<StoryManagerMaster> storyManagerMasterList;
        std::vector<EnemyMaster> bossMasterList;
        std::vector<EnemyMaster> enemyMasterList;
    };
    static Lists& lists();
};
