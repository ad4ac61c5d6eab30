// Finding the world screens' panels by object name within the scene of a node (the tiles reach
// "WorldSelect" and "StageSelect" this way, wherever the layout puts them).
#pragma once

#include "engine/Node.h"
#include "engine/Scene.h"

#include <string_view>

namespace world {

// The first node named `name` at or below `root` (depth first, in child order; inactive nodes
// count, nodes marked for removal do not); nothing when there is none.
inline eng::Node* findNamedBelow(eng::Node& root, std::string_view name) {
    if (root.name() == name && !root.destroyed()) return &root;
    for (auto& child : root.children())
        if (eng::Node* hit = findNamedBelow(*child, name)) return hit;
    return nullptr;
}

// The same search over the whole scene of `from`.
inline eng::Node* findNamed(const eng::Node& from, std::string_view name) {
    eng::Scene* scene = from.scene();
    return scene ? findNamedBelow(scene->root(), name) : nullptr;
}

// The component T on the scene's object named `name`; nothing when either is missing.
template <class T> T* findComponent(const eng::Node& from, std::string_view name) {
    eng::Node* n = findNamed(from, name);
    return n ? n->get<T>() : nullptr;
}

} // namespace world
