#include "collection/CollectionComponents.h"

#include "engine/Scene.h"

void registerCollectionComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
