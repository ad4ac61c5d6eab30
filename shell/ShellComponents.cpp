#include "shell/ShellComponents.h"

#include "engine/Scene.h"

void registerShellComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
