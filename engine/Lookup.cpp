/*
 * Looks up nodes and widgets in two styles: the throwing functions build their message from the
 * scene name and path, while the others return null or do nothing, for parts that may be absent.
 */
#include "engine/Lookup.h"

#include "engine/Scene.h"
#include "engine/Widgets.h"

#include <stdexcept>

namespace eng {

std::string whereIs(const Node& n) {
    // A node outside any scene must still give a usable message, as this runs while an error is
    // being built.
    Scene* scene = n.scene();
    return scene ? scene->name() + ":" + n.path() : n.path();
}

void throwMissing(const Node& n, std::string_view what) {
    throw std::runtime_error("node " + whereIs(n) + " has no " + std::string(what));
}

Image& imageOf(Node& n) {
    return need<Image>(n, "image");
}

Text& textOf(Node& n) {
    return need<Text>(n, "text");
}

Button& buttonOf(Node& n) {
    return need<Button>(n, "button");
}

void setText(Node* n, const std::string& text) {
    if (!n) return;
    if (auto* t = n->get<Text>()) t->setText(text);
}

void setSprite(Node* n, const std::string& sprite) {
    if (!n) return;
    if (auto* img = n->get<Image>()) img->setSprite(sprite);
}

Node& requireChild(const Node& parent, std::string_view path) {
    if (Node* n = parent.find(path)) return *n;
    throw std::runtime_error("missing node " + whereIs(parent) + "/" + std::string(path));
}

Node* findInScene(const Node& from, std::string_view path) {
    Scene* scene = from.scene();
    return scene ? scene->find(path) : nullptr;
}

Node& requireInScene(const Node& from, std::string_view path) {
    if (Node* n = findInScene(from, path)) return *n;
    Scene* scene = from.scene();
    // Gives the path from the scene's root, not below `from`, because that is where the search
    // started.
    throw std::runtime_error("missing node " + (scene ? scene->name() + ":" : std::string()) +
                             std::string(path));
}

Node* findNamedBelow(Node& root, std::string_view name) {
    // Tested before the children, so a parent wins over a descendant of the same name.
    if (root.name() == name && !root.destroyed()) return &root;
    for (auto& child : root.children())
        if (Node* hit = findNamedBelow(*child, name)) return hit;
    return nullptr;
}

Node* findNamed(const Node& from, std::string_view name) {
    Scene* scene = from.scene();
    return scene ? findNamedBelow(scene->root(), name) : nullptr;
}

} // namespace eng
