// Strategies for sale (shop tab 0): "Master/shop_strategy". bought_flag is not read from the
// file: the shop list sets it to sort sold items last.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct ShopStrategyMaster : MasterRecord<ShopStrategyMaster> {
    int item_id = 0;
    int item_type = 0;
    int strategy_id = 0;
    int cost = 0;
    int rank = 0;
    int star = 0;
    // Filled by the screens, not by the table.
    int bought_flag = 0;

    static std::span<const MasterField<ShopStrategyMaster>> fields();
};

using ShopStrategyTable = TableReader<ShopStrategyMaster>;
