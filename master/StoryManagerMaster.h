// One header per story: "Master/story_manager_master" (shared list
// SharedTables::of(game).getStoryManagerMaster()).
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

// All four members have an entry in fields(), and a header lacking one stops the load, so loaded
// records don't keep these defaults.
struct StoryManagerMaster : MasterRecord<StoryManagerMaster> {
    int story_manager_id = 0;
    std::string title;
    std::string subtitle;
    int bg = 0;

    static std::span<const MasterField<StoryManagerMaster>> fields();
};

using StoryManagerTable = TableReader<StoryManagerMaster>;
