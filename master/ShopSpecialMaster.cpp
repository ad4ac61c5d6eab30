#include "master/ShopSpecialMaster.h"

std::span<const MasterField<ShopSpecialMaster>> ShopSpecialMaster::Fields() {
    static const MasterField<ShopSpecialMaster> fields[] = {
        {"item_id", &ShopSpecialMaster::item_id},
        {"item_type", &ShopSpecialMaster::item_type},
        {"story_id", &ShopSpecialMaster::story_id},
        {"name", &ShopSpecialMaster::name},
        {"description", &ShopSpecialMaster::description},
        {"cost", &ShopSpecialMaster::cost},
        {"rank", &ShopSpecialMaster::rank},
        {"star", &ShopSpecialMaster::star},
        {"bought_flag", &ShopSpecialMaster::bought_flag},
    };
    return fields;
}
