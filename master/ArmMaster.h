// Weapons: "Master/arm_master" (shared list SharedTables::of(game).getArmMaster()). arm_id mod 100
// selects the picture, weakType is the attack attribute, weakValue its bonus on a matching weakness.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct ArmMaster : MasterRecord<ArmMaster> {
    int arm_id = 0;
    std::string title;
    int attack = 0;
    int weakType = 0;
    float weakValue = 0;
    std::string rarity;
    std::string description;

    static std::span<const MasterField<ArmMaster>> fields();
};

using ArmTable = TableReader<ArmMaster>;
