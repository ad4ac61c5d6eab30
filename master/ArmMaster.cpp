/*
 * Lists the weapon table's columns, tying each header name to the field its cells fill.
 */
#include "master/ArmMaster.h"

std::span<const MasterField<ArmMaster>> ArmMaster::fields() {
    // Static because the returned span only points at this array.
    static const MasterField<ArmMaster> fields[] = {
        {"arm_id", &ArmMaster::arm_id},
        {"title", &ArmMaster::title},
        {.name = "attack", .member = &ArmMaster::attack, .min = 0},
        {.name = "weakType", .member = &ArmMaster::weakType, .min = 1, .max = 20},
        {"weakValue", &ArmMaster::weakValue},
        {"rarity", &ArmMaster::rarity},
        {"description", &ArmMaster::description},
    };
    return fields;
}
