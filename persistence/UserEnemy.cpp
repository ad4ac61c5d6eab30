/*
 * Ties the EnemyId column to its member and formats a record; the static array keeps the returned
 * span valid.
 */
#include "persistence/UserEnemy.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserEnemy>> UserEnemy::Columns() {
    static const RecordColumn<UserEnemy> columns[] = {
        {"EnemyId", &UserEnemy::EnemyId},
    };
    return columns;
}

std::string UserEnemy::toString() const {
    return fmt::format("id:{0},enemyId:{1}", ID, EnemyId);
}
