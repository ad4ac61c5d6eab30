/*
 * Binds the columns of the battle log tables to the record's fields, which is how MasterRecord
 * finds the target of a cell.
 */
#include "master/BattleLogMaster.h"

std::span<const MasterField<BattleLogMaster>> BattleLogMaster::fields() {
    static const MasterField<BattleLogMaster> fields[] = {
        {"id", &BattleLogMaster::id},
        {"isFirst", &BattleLogMaster::isFirst},
        {"next_id", &BattleLogMaster::next_id},
        {"character_id", &BattleLogMaster::character_id},
        {"description", &BattleLogMaster::description},
        {"hit", &BattleLogMaster::hit},
    };
    return fields;
}
