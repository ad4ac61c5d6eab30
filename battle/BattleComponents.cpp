#include "battle/BattleComponents.h"

#include "engine/Scene.h"

void registerBattleComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
