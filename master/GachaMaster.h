// Weapon draw pools: "Master/gacha_master". Entries of one gacha_level are drawn with equal chance
// (weapon_name and weight are for the data author).
#pragma once

#include "master/MasterSystemBase.h"

#include <span>
#include <string>

struct GachaMaster : MasterSystem<GachaMaster> {
    int weapon_id = 0;
    std::string weapon_name;
    int weight = 0;
    int gacha_level = 0;

    static std::span<const MasterField<GachaMaster>> Fields();
};

using GachaMasterBase = MasterSystemBase<GachaMaster>;
