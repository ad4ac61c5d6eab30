/*
 * Pairs the story unlock columns with their fields. A cost of 0 passes and -1 is refused, while
 * bought_flag is marked as not from the file, so the table may omit it.
 */
#include "master/ShopExtraMaster.h"

std::span<const MasterField<ShopExtraMaster>> ShopExtraMaster::fields() {
    static const MasterField<ShopExtraMaster> fields[] = {
        {"item_id", &ShopExtraMaster::item_id},
        {"item_type", &ShopExtraMaster::item_type},
        {"story_id", &ShopExtraMaster::story_id},
        {"name", &ShopExtraMaster::name},
        {"description", &ShopExtraMaster::description},
        {.name = "cost", .member = &ShopExtraMaster::cost, .min = 0},
        {"rank", &ShopExtraMaster::rank},
        {"star", &ShopExtraMaster::star},
        {.name = "bought_flag", .member = &ShopExtraMaster::bought_flag, .fromFile = false},
    };
    return fields;
}
