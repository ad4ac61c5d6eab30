// Enemies: "Master/enemy_master" (ordinary enemies, with the rank they need) and
// "Master/boss_enemy_master" (bosses; id is the stage id of the boss stage).
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct EnemyMaster : MasterRecord<EnemyMaster> {
    int id = 0;
    int rank = 0;
    std::string name;
    std::string desc;

    static std::span<const MasterField<EnemyMaster>> fields();
};

using EnemyTable = TableReader<EnemyMaster>;
