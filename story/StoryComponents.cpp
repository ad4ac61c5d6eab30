/*
 * Ties six component classes to the strings that layouts look them up by. The strings differ from
 * the class names, so renaming a class must leave its string alone.
 */
#include "story/StoryComponents.h"

#include "engine/Scene.h"
#include "story/MiniStoryPlayer.h"
#include "story/OpeningScreen.h"
#include "story/PortraitSlots.h"
#include "story/StoryLineView.h"
#include "story/StoryScreen.h"
#include "story/TrailingDots.h"

void registerStoryComponents(eng::ComponentRegistry& registry) {
    registry.add<StoryScreen>("StoryManager");
    registry.add<MiniStoryPlayer>("MiniStoryManager");
    registry.add<StoryLineView>("StoryManagerGUI");
    registry.add<PortraitSlots>("CharacterManager");
    registry.add<OpeningScreen>("OpeningManager");
    registry.add<TrailingDots>("LeaderText");
}
