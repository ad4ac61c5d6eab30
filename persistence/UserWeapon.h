#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// A weapon the player has drawn, with its level (0 at the first draw, at most 20).
struct UserWeapon {
    static constexpr const char* tableName = "UserWeapon";
    int ID = 0;
    int ArmId = 0;
    int Lv = 0;

    static std::span<const RecordColumn<UserWeapon>> Columns();
    // "id:{0},armId:{1},lv:{2}"
    std::string toString() const;
};
