/*
 * Builds and edits a tree in which a parent owns its children through shared pointers and a child
 * points back with a plain pointer. Linking goes through addChild, which also hands the scene
 * pointer down the added subtree. World position, scale and alpha are worked out on demand by
 * walking up the parents, so setters have nothing to refresh. setActive and destroy compare the
 * effective state before and after a change and tell the components only when it differs.
 */
#include "engine/Node.h"

#include "engine/Component.h"
#include "engine/Game.h"
#include "engine/Scene.h"

#include <algorithm>

namespace eng {

std::shared_ptr<Node> Node::create(std::string name) {
    return std::shared_ptr<Node>(new Node(std::move(name)));
}

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

// Takes the child out of its old parent first, so adding a node again to the same parent moves it
// to the end. The returned pointer stays owned by the tree.
Node* Node::addChild(std::shared_ptr<Node> child) {
    if (child->parent_) {
        auto& sib = child->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), child), sib.end());
    }
    child->parent_ = this;
    child->setSceneInternal(scene_);
    children_.push_back(std::move(child));
    return children_.back().get();
}

Node* Node::createChild(std::string name) {
    return addChild(Node::create(std::move(name)));
}

void Node::setParent(Node* newParent, bool keepWorld) {
    if (!newParent || newParent == parent_) return;
    // Must be read before the move, while the old parent chain still defines the position.
    Vec3 world = worldPixels();
    std::shared_ptr<Node> self = shared_from_this();
    newParent->addChild(self);
    if (keepWorld) setWorldPixels(world);
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index counts places after the node is taken out. With A, B, C, D, moving A to 2 leaves B, C,
// D and then gives B, C, A, D.
void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = siblingIndex();
    // This copy keeps the node alive between the erase and the insert.
    auto self = sib[cur];
    sib.erase(sib.begin() + cur);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, self);
}

void Node::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}
void Node::setAsFirstSibling() {
    setSiblingIndex(0);
}

// Takes the first live child with a matching name at each step and doesn't go back to try a later
// namesake. Empty parts are skipped, so "A//B/" equals "A/B", and an empty path gives this node.
Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

std::string Node::path() const {
    if (!parent_) return "";
    std::string up = parent_->path();
    return up.empty() ? name_ : up + "/" + name_;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

Scene* Node::scene() const {
    return scene_;
}
Game* Node::game() const {
    return scene_ ? &scene_->game() : Game::current();
}

void Node::setSceneInternal(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneInternal(scene);
}

void Node::detachInternal() {
    if (!parent_) return;
    // Holds the node through the erase, which could otherwise free it before parent_ is cleared.
    auto self = shared_from_this();
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    parent_ = nullptr;
}

void Node::destroy() {
    if (destroyed_) return;
    // Read before marking, because a destroyed node counts as inactive. The whole subtree is
    // marked before the callbacks run.
    bool wasActive = activeInHierarchy();
    markDestroyed();
    if (wasActive) notifyActiveChanged(false);
}

void Node::markDestroyed() {
    destroyed_ = true;
    for (auto& c : children_)
        c->markDestroyed();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyed_) return false;
    return true;
}

void Node::setActive(bool active) {
    if (active_ == active) return;
    bool before = activeInHierarchy();
    active_ = active;
    bool after = activeInHierarchy();
    // Under an inactive parent only the flag changes, and no callback runs.
    if (before != after) notifyActiveChanged(after);
}

void Node::notifyActiveChanged(bool nowActive) {
    for (auto& c : components_) {
        if (nowActive)
            c->onEnable();
        else
            c->onDisable();
    }
    // Children copy the list so a callback that reorders them cannot break the walk.
    auto kids = children_;
    for (auto& c : kids)
        if (c->active_) c->notifyActiveChanged(nowActive);
}

Component* Node::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->bindInternal(this);
    components_.push_back(std::move(component));
    return raw;
}

// Distance from the parent's pivot to the anchor point, before scaling. A 200 by 100 parent with a
// centred pivot and anchor (0, 1) gives (-100, 50).
Vec3 Node::anchorOffset() const {
    if (!parent_) return {};
    Vec2 ps = parent_->size_;
    return {(anchor_.x - parent_->pivot_.x) * ps.x, (anchor_.y - parent_->pivot_.y) * ps.y, 0};
}

Vec3 Node::worldScale() const {
    Vec3 s = scale_;
    for (const Node* n = parent_; n; n = n->parent_)
        s = {s.x * n->scale_.x, s.y * n->scale_.y, s.z * n->scale_.z};
    return s;
}

Vec3 Node::worldPixels() const {
    if (!parent_) return localPosition_;
    Vec3 pw = parent_->worldPixels();
    Vec3 ps = parent_->worldScale();
    Vec3 local = localPosition_ + anchorOffset();
    // With the parent at x 100, scale 2, offset 100 and local x 10, the result is 100 + 110 * 2 =
    // 320. Depth is added unscaled.
    return {pw.x + local.x * ps.x, pw.y + local.y * ps.y, pw.z + local.z};
}

void Node::setWorldPixels(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    Vec3 pw = parent_->worldPixels();
    Vec3 ps = parent_->worldScale();
    Vec3 off = anchorOffset();
    // Inverse of worldPixels: (320 - 100) / 2 - 100 = 10. A zero scale skips the division.
    localPosition_ = {(ps.x != 0 ? (p.x - pw.x) / ps.x : 0) - off.x,
                      (ps.y != 0 ? (p.y - pw.y) / ps.y : 0) - off.y, p.z - pw.z};
}

Rect Node::worldRect() const {
    Vec3 w = worldPixels();
    Vec3 s = worldScale();
    float width = size_.x * s.x, height = size_.y * s.y;
    Rect r{w.x - pivot_.x * width, w.y - pivot_.y * height, width, height};
    // A negative scale mirrors the rectangle: x 50 with width -100 becomes x -50 with width 100.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

// Ancestors contribute their group alpha but not their colour's alpha.
float Node::effectiveAlpha() const {
    float a = color_.a;
    for (const Node* n = this; n; n = n->parent_)
        a *= n->groupAlpha_;
    return a;
}

} // namespace eng
