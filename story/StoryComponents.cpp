#include "story/StoryComponents.h"

#include "engine/Scene.h"
#include "story/CharacterManager.h"
#include "story/LeaderText.h"
#include "story/MiniStoryManager.h"
#include "story/OpeningManager.h"
#include "story/StoryManager.h"
#include "story/StoryManagerGUI.h"

void registerStoryComponents(eng::ComponentRegistry& registry) {
    registry.add<StoryManager>("StoryManager");
    registry.add<MiniStoryManager>("MiniStoryManager");
    registry.add<StoryManagerGUI>("StoryManagerGUI");
    registry.add<CharacterManager>("CharacterManager");
    registry.add<OpeningManager>("OpeningManager");
    registry.add<LeaderText>("LeaderText");
}
