#include "social/SocialComponents.h"

#include "engine/Scene.h"

void registerSocialComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
