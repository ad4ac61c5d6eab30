// One header per story: "Master/story_manager_master" (shared list
// StaticMasterLoader::GetStoryManagerMaster()).
#pragma once

#include "master/MasterSystemBase.h"

#include <span>
#include <string>

struct StoryManagerMaster : MasterSystem<StoryManagerMaster> {
    int story_manager_id = 0;
    std::string title;
    std::string subtitle;
    int bg = 0;

    static std::span<const MasterField<StoryManagerMaster>> Fields();
};

using StoryManagerMasterBase = MasterSystemBase<StoryManagerMaster>;
