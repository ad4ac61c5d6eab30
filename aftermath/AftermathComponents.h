// What follows a sortie: the result screen (ResultScreen) and the end of a rest (RestScreen).
// Registers the aftermath screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerAftermathComponents(eng::ComponentRegistry& registry);
