// Strategy effect descriptions; no table of this type is read by any screen.
#pragma once

#include "master/MasterSystemBase.h"

#include <span>
#include <string>

struct StrategyEffectMaster : MasterSystem<StrategyEffectMaster> {
    int effectType = 0;
    std::string title;
    int type = 0;
    int weak = 0;

    static std::span<const MasterField<StrategyEffectMaster>> Fields();
};

using StrategyEffectMasterBase = MasterSystemBase<StrategyEffectMaster>;
