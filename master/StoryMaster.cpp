/*
 * Ties the columns of a story's script table to StoryMaster members, which the reader fills one
 * line at a time.
 */
#include "master/StoryMaster.h"

std::span<const MasterField<StoryMaster>> StoryMaster::fields() {
    // Columns are matched by name, so their order in the file may differ from the order here. The
    // names are compared as written: a header cell with a space after its comma would not match.
    static const MasterField<StoryMaster> fields[] = {
        {"story_id", &StoryMaster::story_id},
        {"story_manager_id", &StoryMaster::story_manager_id},
        {"name_type", &StoryMaster::name_type},
        {"name", &StoryMaster::name},
        {"text", &StoryMaster::text},
        {"character_1", &StoryMaster::character_1},
        {"effect_1", &StoryMaster::effect_1},
        {"c1", &StoryMaster::c1},
        {"cname1", &StoryMaster::cname1},
        {"cface1", &StoryMaster::cface1},
        {"character_2", &StoryMaster::character_2},
        {"effect_2", &StoryMaster::effect_2},
        {"c2", &StoryMaster::c2},
        {"cname2", &StoryMaster::cname2},
        {"cface2", &StoryMaster::cface2},
        {"scene_effect", &StoryMaster::scene_effect},
        {"sound_effect", &StoryMaster::sound_effect},
    };
    return fields;
}
