#include "master/ArmMaster.h"

std::span<const MasterField<ArmMaster>> ArmMaster::Fields() {
    static const MasterField<ArmMaster> fields[] = {
        {"arm_id", &ArmMaster::arm_id},           {"title", &ArmMaster::title},
        {"attack", &ArmMaster::attack},           {"weakType", &ArmMaster::weakType},
        {"weakValue", &ArmMaster::weakValue},     {"rarity", &ArmMaster::rarity},
        {"description", &ArmMaster::description},
    };
    return fields;
}
