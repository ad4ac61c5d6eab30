// Weapon draw pools: "Master/gacha_master". Entries of one gacha_level are drawn with equal chance
// (weapon_name and weight are for the data author).
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct GachaMaster : MasterRecord<GachaMaster> {
    int weapon_id = 0;
    std::string weapon_name;
    int weight = 0;
    int gacha_level = 0;

    static std::span<const MasterField<GachaMaster>> fields();
};

using GachaTable = TableReader<GachaMaster>;
