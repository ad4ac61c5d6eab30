/*
 * Pairs the columns of a shop record that carries a story_id with their fields. The array is
 * static because the returned span only points at it; cost must be at least 0, and bought_flag
 * needs no column.
 */
#include "master/ShopSpecialMaster.h"

std::span<const MasterField<ShopSpecialMaster>> ShopSpecialMaster::fields() {
    static const MasterField<ShopSpecialMaster> fields[] = {
        {"item_id", &ShopSpecialMaster::item_id},
        {"item_type", &ShopSpecialMaster::item_type},
        {"story_id", &ShopSpecialMaster::story_id},
        {"name", &ShopSpecialMaster::name},
        {"description", &ShopSpecialMaster::description},
        {.name = "cost", .member = &ShopSpecialMaster::cost, .min = 0},
        {"rank", &ShopSpecialMaster::rank},
        {"star", &ShopSpecialMaster::star},
        {.name = "bought_flag", .member = &ShopSpecialMaster::bought_flag, .fromFile = false},
    };
    return fields;
}
