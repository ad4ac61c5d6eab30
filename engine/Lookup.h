// Finding the nodes of a layout and the widgets and components on them, with errors that say
// what is missing where ("node WorldScene:Canvas/Title has no text"). Every screen uses these;
// a component's own children are found with Component::find and Component::require.
//
//   eng::textOf(require("Rate/PercentText")).setText("50%");
//   eng::Node& bar = eng::requireInScene(node(), "Canvas/Headder/HP/Gauge");
//   auto& list = eng::need<StageSelectManager>(require("StageSelect"), "StageSelectManager");
#pragma once

#include "engine/Node.h"

#include <string>
#include <string_view>

namespace eng {

class Image;
class Text;
class Button;

// "Scene:path" of a node, or its path alone when it is in no scene.
std::string whereIs(const Node& n);
// Throws "node <where> has no <what>".
[[noreturn]] void throwMissing(const Node& n, std::string_view what);

// The widget or component T on `n`; throws naming the node and `what` when it has none.
template <class T> T& need(Node& n, std::string_view what) {
    if (T* t = n.get<T>()) return *t;
    throwMissing(n, what);
}
Image& imageOf(Node& n);
Text& textOf(Node& n);
Button& buttonOf(Node& n);

// Sets the text of the Text widget / the picture of the Image widget on `n`; nothing when `n` is
// null or has no such widget (for parts a layout may leave out).
void setText(Node* n, const std::string& text);
void setSprite(Node* n, const std::string& sprite);

// The node at `path` below `parent`; throws "missing node <scene>:<parent>/<path>" when there is none.
Node& requireChild(const Node& parent, std::string_view path);

// The node at `path` from the root of the scene of `from`; nullptr when either is missing.
Node* findInScene(const Node& from, std::string_view path);
// The same, throwing "missing node <scene>:<path>" when there is none.
Node& requireInScene(const Node& from, std::string_view path);

// The first node named `name` at or below `root` (depth first, in child order; inactive nodes
// count, nodes marked for removal do not); nullptr when there is none.
Node* findNamedBelow(Node& root, std::string_view name);
// The same search over the whole scene of `from`.
Node* findNamed(const Node& from, std::string_view name);
// The component T on the scene's node named `name`; nullptr when either is missing.
template <class T> T* findNamedComponent(const Node& from, std::string_view name) {
    Node* n = findNamed(from, name);
    return n ? n->get<T>() : nullptr;
}

} // namespace eng
