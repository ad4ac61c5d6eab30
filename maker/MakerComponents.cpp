#include "maker/MakerComponents.h"

#include "engine/Scene.h"

void registerMakerComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
