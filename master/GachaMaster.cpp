/*
 * Pairs the draw pool's columns with their fields; a gacha_level outside 1 to 3, such as 0, is
 * refused.
 */
#include "master/GachaMaster.h"

std::span<const MasterField<GachaMaster>> GachaMaster::fields() {
    static const MasterField<GachaMaster> fields[] = {
        {"weapon_id", &GachaMaster::weapon_id},
        {"weapon_name", &GachaMaster::weapon_name},
        {"weight", &GachaMaster::weight},
        {.name = "gacha_level", .member = &GachaMaster::gacha_level, .min = 1, .max = 3},
    };
    return fields;
}
