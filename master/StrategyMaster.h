// Strategies: "Master/strategy_master" (shared list SharedTables::of(game).getStrategyMaster()).
// effectType below 21 is a weakness type, 21 and above a fixed bonus of `value`.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct StrategyMaster : MasterRecord<StrategyMaster> {
    int strategy_id = 0;
    std::string title;
    std::string text;
    int effectType = 0;
    int value = 0;
    std::string description;
    int cost = 0;
    int level = 0;

    static std::span<const MasterField<StrategyMaster>> fields();
};

using StrategyTable = TableReader<StrategyMaster>;
