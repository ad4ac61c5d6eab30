#include "aftermath/AftermathComponents.h"

#include "engine/Scene.h"

void registerAftermathComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
