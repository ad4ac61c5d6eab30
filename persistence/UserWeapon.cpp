/*
 * Binds ArmId and Lv to their members in a static array that the returned span views, and formats
 * a record.
 */
#include "persistence/UserWeapon.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserWeapon>> UserWeapon::Columns() {
    static const RecordColumn<UserWeapon> columns[] = {
        {"ArmId", &UserWeapon::ArmId},
        {"Lv", &UserWeapon::Lv},
    };
    return columns;
}

std::string UserWeapon::toString() const {
    return fmt::format("id:{0},armId:{1},lv:{2}", ID, ArmId, Lv);
}
