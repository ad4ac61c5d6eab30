// World map areas (one record per area despite the name): "Master/worldmap_master". user_star is
// not read from the file: the world map fills in the stars the player holds in the area.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct WorldMaster : MasterRecord<WorldMaster> {
    int world_id = 0;
    std::string title;
    int frame_x = 0;
    int frame_y = 0;
    int star = 0;
    int people = 0;
    // Filled by the screens, not by the table.
    int user_star = 0;

    static std::span<const MasterField<WorldMaster>> fields();
};

using WorldTable = TableReader<WorldMaster>;
