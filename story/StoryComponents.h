// Stories: the story screen, the short tutorial stories laid over other screens, the opening.
// Registers the story screens' components by the names layout files use: "StoryManager",
// "MiniStoryManager", "StoryManagerGUI", "CharacterManager", "OpeningManager", "LeaderText".
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerStoryComponents(eng::ComponentRegistry& registry);
