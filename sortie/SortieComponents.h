// Registers the sortie screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerSortieComponents(eng::ComponentRegistry& registry);
