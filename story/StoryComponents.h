// Registers the story screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerStoryComponents(eng::ComponentRegistry& registry);
