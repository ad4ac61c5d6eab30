// The shipped tables the balance simulator plays by, read through the game's own master loader
// from a set of data folders (the same folders `zarvok` reads).
#pragma once

#include "master/ArmMaster.h"
#include "master/BattleLogMaster.h"
#include "master/GachaMaster.h"
#include "master/ShopExtraMaster.h"
#include "master/ShopItemMaster.h"
#include "master/ShopStrategyMaster.h"
#include "master/StageMaster.h"
#include "master/StrategyMaster.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace simulate {

struct Tables {
    // Each region's stage table in table order, regions 1 .. lastRegion.
    std::map<int, std::vector<StageMaster>> regions;
    std::set<int> bossStages;
    std::vector<ArmMaster> arms;
    std::vector<GachaMaster> pool;
    std::vector<StrategyMaster> strategies;
    std::vector<ShopStrategyMaster> shopStrategy;
    std::vector<ShopItemMaster> shopItem;
    std::vector<ShopExtraMaster> shopSpecial;
    std::vector<BattleLogMaster> battleLog;
    std::string source; // the data folders, for the report's header

    const StageMaster* stage(int stageId) const;
    const ArmMaster* arm(int armId) const;
    const StrategyMaster* strategy(int strategyId) const;
    bool isBoss(int stageId) const { return bossStages.count(stageId) != 0; }
};

// Reads the tables of regions 1 .. lastRegion. Throws std::runtime_error naming the table when one
// is missing, does not parse, or cannot be played (an empty region, no weapon to draw, a deck
// strategy or a drawn weapon without its row).
Tables loadTables(const std::vector<std::string>& dataDirs, int lastRegion);

} // namespace simulate
