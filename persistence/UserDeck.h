#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// One of the five deck slots and the strategy it holds.
struct UserDeck {
    static constexpr const char* tableName = "UserDeck";
    int ID = 0;
    int StrategyId = 0;

    static std::span<const RecordColumn<UserDeck>> Columns();
    // "id:{0},strategyId:{1}"
    std::string toString() const;
};
