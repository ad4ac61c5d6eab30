/*
 * Ties the story header table's columns to record members; no entry sets limits, so bg takes
 * whatever integer its cell holds.
 */
#include "master/StoryManagerMaster.h"

std::span<const MasterField<StoryManagerMaster>> StoryManagerMaster::fields() {
    static const MasterField<StoryManagerMaster> fields[] = {
        {"story_manager_id", &StoryManagerMaster::story_manager_id},
        {"title", &StoryManagerMaster::title},
        {"subtitle", &StoryManagerMaster::subtitle},
        {"bg", &StoryManagerMaster::bg},
    };
    return fields;
}
