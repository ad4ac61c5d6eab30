#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// A purchase: the shop tab it came from and the item id in that tab's list.
struct UserShop {
    static constexpr const char* tableName = "UserShop";
    int ID = 0;
    int TypeId = 0;
    int ItemId = 0;

    static std::span<const RecordColumn<UserShop>> Columns();
    // "id:{0},typeId:{1},itemId:{2}"
    std::string toString() const;
};
