// Registers the battle screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerBattleComponents(eng::ComponentRegistry& registry);
