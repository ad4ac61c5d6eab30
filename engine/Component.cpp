/*
 * Ties delayed work to the life of a component through a token each one holds: steps are handed to
 * the game's scheduler together with that token, and replacing it cuts them off. A chain from
 * steps() gathers its steps first and reaches the scheduler only when the builder is destroyed.
 */
#include "engine/Component.h"

#include "engine/Game.h"

#include <cxxabi.h>
#include <stdexcept>

namespace eng {

Component::Component() : alive_(std::make_shared<int>(0)) {}
Component::~Component() = default;

Game& Component::game() const {
    // A component with no node, or whose node has no game, falls back to the current one.
    if (Game* g = node_ ? node_->game() : nullptr) return *g;
    return currentGame();
}

Node& Component::require(std::string_view path) const {
    if (Node* n = node_->find(path)) return *n;
    std::string where = node_->scene() ? node_->scene()->name() + ":" : std::string();
    std::string base = node_->path();
    throw std::runtime_error(std::string(typeName()) + ": missing node " + where +
                             (base.empty() ? "" : base + "/") + std::string(path));
}

const char* Component::typeName() const {
    // Keeps the returned pointer valid after return, but the next call on this thread, for any
    // component, overwrites the text.
    thread_local std::string name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    name = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    return name.c_str();
}

void Component::after(float seconds, std::function<void()> fn) {
    game().scheduler().add(alive_, {{seconds, std::move(fn)}});
}

StepSequence Component::steps() {
    return StepSequence(game(), alive_);
}

void Component::cancelDelayed() {
    // A fresh token orphans every step that holds the old one.
    alive_ = std::make_shared<int>(0);
}

StepSequence::StepSequence(Game& game, std::weak_ptr<int> owner) : game_(&game), owner_(std::move(owner)) {}
StepSequence::StepSequence(StepSequence&& o) noexcept
    : game_(o.game_), owner_(std::move(o.owner_)), time_(o.time_), steps_(std::move(o.steps_)) {
    // Without this the moved-from builder's destructor could submit to the scheduler as well.
    o.game_ = nullptr;
}
StepSequence::~StepSequence() {
    if (game_ && !steps_.empty()) game_->scheduler().add(owner_, std::move(steps_));
}
StepSequence& StepSequence::wait(float seconds) {
    // Times count from the chain's start: wait(1).then(a).wait(0.5).then(b) stores a at 1 and b at
    // 1.5.
    time_ += seconds;
    return *this;
}
StepSequence& StepSequence::then(std::function<void()> fn) {
    steps_.emplace_back(time_, std::move(fn));
    return *this;
}

} // namespace eng
