// The standby screen before a sortie: the weapon draw, deck selection, success rate, deck building, the end
// notification. Registers the sortie screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerSortieComponents(eng::ComponentRegistry& registry);
