// Logic attached to a node. The game calls, on the main thread only:
//   awake()      once, right after the component is attached (the whole layout tree exists);
//   onEnable()   whenever the node becomes active in the hierarchy (also right after awake if it is);
//   start()      once, at the beginning of the first frame in which the node is active;
//   update(dt)   every frame while the node is active, after start;
//   onDisable()  whenever the node stops being active in the hierarchy;
//   onDestroy()  once, when the node is removed at the end of a frame.
// None of them may destroy the scene it belongs to directly: scene changes are requests that the
// scene manager applies after the frame.
#pragma once

#include "engine/Node.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {

class Game;
class StepSequence;

class Component {
  public:
    Component();
    virtual ~Component();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update(float dt) { (void)dt; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Receives the "params" object a layout file gives this component (before awake).
    virtual void configure(const nlohmann::json& params) { (void)params; }

    Node& node() const { return *node_; }
    Node* find(std::string_view path) const { return node_->find(path); }
    // Like find, but throws with the full path when the node is missing.
    Node& require(std::string_view path) const;
    Game& game() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool started() const { return started_; }
    const char* typeName() const;

    // Runs `fn` once after `seconds` of frame time, unless this component is destroyed first.
    void after(float seconds, std::function<void()> fn);
    // A chain of waits and steps on frame time, owned by this component:
    //   steps().wait(1).then([]{...}).wait(0.5).then([]{...});
    StepSequence steps();
    // Cancels every pending delayed step of this component.
    void cancelDelayed();

    std::weak_ptr<int> lifetime() const { return alive_; }

    // Internal: used by the node and the frame loop.
    void bindInternal(Node* node) { node_ = node; }
    void markStartedInternal() { started_ = true; }

  private:
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    std::shared_ptr<int> alive_;
};

// Builder for a chain of delayed steps (see Component::steps).
class StepSequence {
  public:
    StepSequence(Game& game, std::weak_ptr<int> owner);
    StepSequence(StepSequence&&) noexcept;
    ~StepSequence(); // hands the chain to the scheduler
    StepSequence& wait(float seconds);
    StepSequence& then(std::function<void()> fn);

  private:
    Game* game_;
    std::weak_ptr<int> owner_;
    float time_ = 0;
    std::vector<std::pair<float, std::function<void()>>> steps_;
};

} // namespace eng
