/*
 * Ties the strategy table's columns to record members. Unlike the shop table's cost, the cost here
 * has no lower limit, and effectType and value are also taken unchecked.
 */
#include "master/StrategyMaster.h"

std::span<const MasterField<StrategyMaster>> StrategyMaster::fields() {
    static const MasterField<StrategyMaster> fields[] = {
        {"strategy_id", &StrategyMaster::strategy_id},
        {"title", &StrategyMaster::title},
        {"text", &StrategyMaster::text},
        {"effectType", &StrategyMaster::effectType},
        {"value", &StrategyMaster::value},
        {"description", &StrategyMaster::description},
        {"cost", &StrategyMaster::cost},
        {"level", &StrategyMaster::level},
    };
    return fields;
}
