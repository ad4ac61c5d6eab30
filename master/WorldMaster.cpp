/*
 * Ties the world map table's columns to record members and refuses a negative people. user_star is
 * marked as not from the file, so the header may leave it out.
 */
#include "master/WorldMaster.h"

std::span<const MasterField<WorldMaster>> WorldMaster::fields() {
    static const MasterField<WorldMaster> fields[] = {
        {"world_id", &WorldMaster::world_id},
        {"title", &WorldMaster::title},
        {"frame_x", &WorldMaster::frame_x},
        {"frame_y", &WorldMaster::frame_y},
        {"star", &WorldMaster::star},
        {.name = "people", .member = &WorldMaster::people, .min = 0},
        {.name = "user_star", .member = &WorldMaster::user_star, .fromFile = false},
    };
    return fields;
}
