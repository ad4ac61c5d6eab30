/*
 * Ties the effect table's columns to record members; the numbers carry no limits here, so type and
 * weak may be negative.
 */
#include "master/StrategyEffectMaster.h"

std::span<const MasterField<StrategyEffectMaster>> StrategyEffectMaster::fields() {
    static const MasterField<StrategyEffectMaster> fields[] = {
        {"effectType", &StrategyEffectMaster::effectType},
        {"title", &StrategyEffectMaster::title},
        {"type", &StrategyEffectMaster::type},
        {"weak", &StrategyEffectMaster::weak},
    };
    return fields;
}
