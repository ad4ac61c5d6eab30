/*
 * Maps the StrategyId column to its member, in a static array that outlives the returned span, and
 * formats a record.
 */
#include "persistence/UserDeck.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserDeck>> UserDeck::Columns() {
    static const RecordColumn<UserDeck> columns[] = {
        {"StrategyId", &UserDeck::StrategyId},
    };
    return columns;
}

std::string UserDeck::toString() const {
    return fmt::format("id:{0},strategyId:{1}", ID, StrategyId);
}
