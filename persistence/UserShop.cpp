/*
 * Binds the two purchase columns to their members, leaving the key ID out of the list, and formats
 * a record.
 */
#include "persistence/UserShop.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserShop>> UserShop::Columns() {
    static const RecordColumn<UserShop> columns[] = {
        {"TypeId", &UserShop::TypeId},
        {"ItemId", &UserShop::ItemId},
    };
    return columns;
}

std::string UserShop::toString() const {
    return fmt::format("id:{0},typeId:{1},itemId:{2}", ID, TypeId, ItemId);
}
