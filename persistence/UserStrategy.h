/*
 * Declares a row of a key and one strategy id, with the members that the UserRecord concept
 * requires.
 */
#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// A strategy the player owns.
struct UserStrategy {
    static constexpr const char* tableName = "UserStrategy";
    int ID = 0;
    int StrategyId = 0;

    static std::span<const RecordColumn<UserStrategy>> Columns();
    // "id:{0},strategyId:{1}"
    std::string toString() const;
};
