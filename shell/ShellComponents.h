// Registers the shell screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerShellComponents(eng::ComponentRegistry& registry);
