#include "shop/ShopComponents.h"

#include "engine/Scene.h"

void registerShopComponents(eng::ComponentRegistry& registry) {
    (void)registry;
    // registry.add<SomeManager>("SomeManager");
}
