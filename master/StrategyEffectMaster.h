// Strategy effect descriptions; no table of this type is read by any screen.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct StrategyEffectMaster : MasterRecord<StrategyEffectMaster> {
    int effectType = 0;
    std::string title;
    int type = 0;
    int weak = 0;

    static std::span<const MasterField<StrategyEffectMaster>> fields();
};

using StrategyEffectTable = TableReader<StrategyEffectMaster>;
