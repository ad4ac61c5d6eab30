// Stages of one world: "Master/StageMaster/stage_master_" + world number. Up to five weaknesses
// (type 0: none) with their rates, the coin rewards, background and battle music numbers.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct StageMaster : MasterRecord<StageMaster> {
    int stage_id = 0;
    std::string title;
    std::string world_title;
    int difficult = 0;
    int weakType1 = 0;
    int weakTypeRate1 = 0;
    int weakType2 = 0;
    int weakTypeRate2 = 0;
    int weakType3 = 0;
    int weakTypeRate3 = 0;
    int weakType4 = 0;
    int weakTypeRate4 = 0;
    int weakType5 = 0;
    int weakTypeRate5 = 0;
    int stageCoin = 0;
    int battleCoinRate = 0;
    std::string description;
    int bg = 0;
    int bgm = 0;

    static std::span<const MasterField<StageMaster>> fields();
};

using StageTable = TableReader<StageMaster>;
