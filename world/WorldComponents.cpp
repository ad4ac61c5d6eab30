#include "world/WorldComponents.h"

#include "engine/Scene.h"

void registerWorldComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
