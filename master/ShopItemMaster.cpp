/*
 * Pairs the shop item columns with their fields. Negative costs are refused, and the bought_flag
 * column may be absent because the field is marked as not from the file.
 */
#include "master/ShopItemMaster.h"

std::span<const MasterField<ShopItemMaster>> ShopItemMaster::fields() {
    static const MasterField<ShopItemMaster> fields[] = {
        {"item_id", &ShopItemMaster::item_id},
        {"item_type", &ShopItemMaster::item_type},
        {"name", &ShopItemMaster::name},
        {"description", &ShopItemMaster::description},
        {.name = "cost", .member = &ShopItemMaster::cost, .min = 0},
        {"rank", &ShopItemMaster::rank},
        {"star", &ShopItemMaster::star},
        {.name = "bought_flag", .member = &ShopItemMaster::bought_flag, .fromFile = false},
    };
    return fields;
}
