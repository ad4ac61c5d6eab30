/*
 * Supplies the column list, which holds StrategyId but not the key ID, and the text form of a
 * record.
 */
#include "persistence/UserStrategy.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserStrategy>> UserStrategy::Columns() {
    static const RecordColumn<UserStrategy> columns[] = {
        {"StrategyId", &UserStrategy::StrategyId},
    };
    return columns;
}

std::string UserStrategy::toString() const {
    return fmt::format("id:{0},strategyId:{1}", ID, StrategyId);
}
