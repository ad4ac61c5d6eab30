#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// A story the player has read or bought (one row per story id).
struct UserStory {
    static constexpr const char* tableName = "UserStory";
    int ID = 0;
    int StoryId = 0;

    static std::span<const RecordColumn<UserStory>> Columns();
    // "id:{0},storyId:{1}"
    std::string toString() const;
};
