/*
 * Ties the StoryId column to its member through a static array, which the returned span views, and
 * formats a record.
 */
#include "persistence/UserStory.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserStory>> UserStory::Columns() {
    static const RecordColumn<UserStory> columns[] = {
        {"StoryId", &UserStory::StoryId},
    };
    return columns;
}

std::string UserStory::toString() const {
    return fmt::format("id:{0},storyId:{1}", ID, StoryId);
}
