#include "story/StoryComponents.h"

#include "engine/Scene.h"

void registerStoryComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
