#include "master/ShopItemMaster.h"

std::span<const MasterField<ShopItemMaster>> ShopItemMaster::Fields() {
    static const MasterField<ShopItemMaster> fields[] = {
        {"item_id", &ShopItemMaster::item_id}, {"item_type", &ShopItemMaster::item_type},
        {"name", &ShopItemMaster::name},       {"description", &ShopItemMaster::description},
        {"cost", &ShopItemMaster::cost},       {"rank", &ShopItemMaster::rank},
        {"star", &ShopItemMaster::star},       {"bought_flag", &ShopItemMaster::bought_flag},
    };
    return fields;
}
