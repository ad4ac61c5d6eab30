#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// An enemy the player has met in battle (one row per enemy id).
struct UserEnemy {
    static constexpr const char* tableName = "UserEnemy";
    int ID = 0;
    int EnemyId = 0;

    static std::span<const RecordColumn<UserEnemy>> Columns();
    // "id:{0},enemyId:{1}"
    std::string toString() const;
};
