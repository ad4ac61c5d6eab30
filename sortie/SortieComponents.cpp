#include "sortie/SortieComponents.h"

#include "engine/Scene.h"

void registerSortieComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
