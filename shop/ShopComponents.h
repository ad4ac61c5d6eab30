// The shop: its screen, grid, detail panel, purchase confirmation and stock.
// Registers the shop screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerShopComponents(eng::ComponentRegistry& registry);
