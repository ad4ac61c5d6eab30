#include "master/ShopStrategyMaster.h"

std::span<const MasterField<ShopStrategyMaster>> ShopStrategyMaster::Fields() {
    static const MasterField<ShopStrategyMaster> fields[] = {
        {"item_id", &ShopStrategyMaster::item_id},
        {"item_type", &ShopStrategyMaster::item_type},
        {"strategy_id", &ShopStrategyMaster::strategy_id},
        {"cost", &ShopStrategyMaster::cost},
        {"rank", &ShopStrategyMaster::rank},
        {"star", &ShopStrategyMaster::star},
        {"bought_flag", &ShopStrategyMaster::bought_flag},
    };
    return fields;
}
