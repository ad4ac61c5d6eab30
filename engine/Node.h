// The node tree: named objects with an active flag, a transform, a colour and attached components.
// Child order is draw order. Nodes are owned by their parent (the scene root by its scene).
#pragma once

#include "engine/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;
class Game;
class Scene;

class Node : public std::enable_shared_from_this<Node> {
  public:
    static std::shared_ptr<Node> create(std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // ---- tree ----
    Node* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    Node* addChild(std::shared_ptr<Node> child);
    Node* createChild(std::string name);
    // Moves this node under `newParent` (last child). With keepWorld the world position is kept,
    // otherwise the local position is.
    void setParent(Node* newParent, bool keepWorld = false);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // Finds a descendant by a slash-separated path of names ("Headder/Coin/CoinText"); inactive
    // nodes are found too. Nothing when any step is missing.
    Node* find(std::string_view path) const;
    // Path from the scene root, without the root's own name.
    std::string path() const;
    Node* root();
    Scene* scene() const;
    Game* game() const;

    // Marks this node and its subtree for removal at the end of the frame.
    void destroy();
    bool destroyed() const { return destroyed_; }

    // ---- active ----
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // ---- transform (pixels, y up, relative to the parent's anchor point) ----
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalPosition(float x, float y, float z = 0) { localPosition_ = {x, y, z}; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    void setSize(float w, float h) { size_ = {w, h}; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    // Point of the parent's rectangle the local position is measured from (0..1 each way).
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }
    void setLocalScale(float x, float y, float z = 1) { scale_ = {x, y, z}; }
    float rotation() const { return rotation_; } // degrees, counter-clockwise, drawing only
    void setRotation(float degrees) { rotation_ = degrees; }

    // World position in canvas pixels of this node's pivot.
    Vec3 worldPixels() const;
    void setWorldPixels(Vec3 p);
    // World position in units (pixels / 100).
    Vec3 position() const { return worldPixels() * (1.0f / kPixelsPerUnit); }
    void setPosition(Vec3 units) { setWorldPixels(units * kPixelsPerUnit); }
    Vec3 worldScale() const;
    // Drawn rectangle in canvas pixels.
    Rect worldRect() const;

    // ---- colour ----
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    // Multiplies the alpha of this node and everything under it (a fading panel).
    float groupAlpha() const { return groupAlpha_; }
    void setGroupAlpha(float a) { groupAlpha_ = a; }
    float effectiveAlpha() const;

    // Clip drawing of children to this node's rectangle (scroll viewports, masks).
    bool clipsChildren() const { return clip_; }
    void setClipsChildren(bool clip) { clip_ = clip; }

    // ---- components ----
    template <class T> T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* getInChildren() const;
    template <class T, class... Args> T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Internal: set by the scene that owns the tree.
    void setSceneInternal(Scene* scene);
    // Internal: removes this node from its parent (releasing it unless someone else holds it).
    void detachInternal();

  private:
    explicit Node(std::string name);
    void notifyActiveChanged(bool nowActive);
    void markDestroyed();
    Vec3 anchorOffset() const;

    std::string name_;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool clip_ = false;
    Vec3 localPosition_{};
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchor_{0.5f, 0.5f};
    Vec3 scale_{1, 1, 1};
    float rotation_ = 0;
    Color color_{};
    float groupAlpha_ = 1;
};

template <class T> T* Node::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->getInChildren<T>()) return t;
    return nullptr;
}

} // namespace eng
