// The world map: regions and areas, the stage list and the talk before a sortie.
// Registers the world screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerWorldComponents(eng::ComponentRegistry& registry);
