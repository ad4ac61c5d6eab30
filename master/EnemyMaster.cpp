/*
 * Pairs the columns shared by the ordinary enemy and boss tables with the fields they fill.
 */
#include "master/EnemyMaster.h"

std::span<const MasterField<EnemyMaster>> EnemyMaster::fields() {
    static const MasterField<EnemyMaster> fields[] = {
        {"id", &EnemyMaster::id},
        {"rank", &EnemyMaster::rank},
        {"name", &EnemyMaster::name},
        {"desc", &EnemyMaster::desc},
    };
    return fields;
}
