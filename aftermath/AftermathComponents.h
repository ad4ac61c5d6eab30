// Registers the aftermath screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerAftermathComponents(eng::ComponentRegistry& registry);
