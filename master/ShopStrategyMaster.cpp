/*
 * Ties the shop strategy table's column names to record members, so the reader can fill them and
 * refuse a negative cost. bought_flag is marked as not from the file, so a header without it still
 * loads.
 */
#include "master/ShopStrategyMaster.h"

std::span<const MasterField<ShopStrategyMaster>> ShopStrategyMaster::fields() {
    static const MasterField<ShopStrategyMaster> fields[] = {
        {"item_id", &ShopStrategyMaster::item_id},
        {"item_type", &ShopStrategyMaster::item_type},
        {"strategy_id", &ShopStrategyMaster::strategy_id},
        {.name = "cost", .member = &ShopStrategyMaster::cost, .min = 0},
        {"rank", &ShopStrategyMaster::rank},
        {"star", &ShopStrategyMaster::star},
        {.name = "bought_flag", .member = &ShopStrategyMaster::bought_flag, .fromFile = false},
    };
    return fields;
}
