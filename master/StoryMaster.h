// Lines of one story: "Master/story_master_" + story id, played in file order.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

// A new member needs an entry in fields() as well: without one the reader cannot fill it, and it
// keeps its default with no error. The members from character_1 to cface1 recur with a 2.
struct StoryMaster : MasterRecord<StoryMaster> {
    int story_id = 0;
    int story_manager_id = 0;
    int name_type = 0;
    std::string name;
    std::string text;
    int character_1 = 0;
    int effect_1 = 0;
    int c1 = 0;
    std::string cname1;
    int cface1 = 0;
    int character_2 = 0;
    int effect_2 = 0;
    int c2 = 0;
    std::string cname2;
    int cface2 = 0;
    int scene_effect = 0;
    int sound_effect = 0;

    static std::span<const MasterField<StoryMaster>> fields();
};

using StoryTable = TableReader<StoryMaster>;
