/*
 * Ties the talk table's columns to record members; the numbers have no limits, so negative ids
 * load too.
 */
#include "master/TalkMaster.h"

std::span<const MasterField<TalkMaster>> TalkMaster::fields() {
    static const MasterField<TalkMaster> fields[] = {
        {"stage_id", &TalkMaster::stage_id},
        {"character_id", &TalkMaster::character_id},
        {"face_id", &TalkMaster::face_id},
        {"text", &TalkMaster::text},
    };
    return fields;
}
