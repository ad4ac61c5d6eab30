// Battle log lines: "Master/stage_log_master", "Master/battle_log_master",
// "Master/rest_log_master". next_id is the position (from 1) of the follow-up line, 0 to end.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct BattleLogMaster : MasterRecord<BattleLogMaster> {
    int id = 0;
    int isFirst = 0;
    int next_id = 0;
    int character_id = 0;
    std::string description;
    int hit = 0;

    static std::span<const MasterField<BattleLogMaster>> fields();
};

using BattleLogTable = TableReader<BattleLogMaster>;
