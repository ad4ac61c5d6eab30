// The collection: its hub (CollectionScreen) and the five books of weapons, strategies, enemies, prefectures
// and stories. Registers the collection screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerCollectionComponents(eng::ComponentRegistry& registry);
