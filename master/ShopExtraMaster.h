// Story unlocks (shop tab 2): "Master/shop_special". bought_flag is set by the shop list.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct ShopExtraMaster : MasterRecord<ShopExtraMaster> {
    int item_id = 0;
    int item_type = 0;
    int story_id = 0;
    std::string name;
    std::string description;
    int cost = 0;
    int rank = 0;
    int star = 0;
    // Filled by the screens, not by the table.
    int bought_flag = 0;

    static std::span<const MasterField<ShopExtraMaster>> fields();
};

using ShopExtraTable = TableReader<ShopExtraMaster>;
