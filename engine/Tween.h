// Tweens: timed changes of a node's position, scale or colour with an ease, loops, sequences and
// completion callbacks. The game's tween manager owns every tween; a tween dies with its node.
#pragma once

#include "engine/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Node;
class Game;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InOutSine,
    OutBack,
    InOutFlash,
    InOutElastic,
    OutElastic
};
enum class LoopType { Restart, Yoyo };

// Eased progress for t in 0..1. For the flash ease `overshoot` is the number of flashes; for the
// elastic eases it is the amplitude and `period` the period (0 = default).
float evaluateEase(Ease ease, float t, float overshoot = 0, float period = 0);

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    using Apply = std::function<void(float eased)>;
    using Begin = std::function<void()>;

    Tween(std::weak_ptr<Node> target, float duration);
    virtual ~Tween() = default;

    // ---- configuration (returns itself for chaining) ----
    Tween& setEase(Ease e, float overshoot = 0, float period = 0);
    Tween& setLoops(int loops, LoopType type = LoopType::Restart); // -1 = endless
    Tween& setDelay(float seconds);
    Tween& onComplete(std::function<void()> fn);
    Tween& onBegin(Begin fn); // captures start values when the tween first runs
    Tween& setApply(Apply fn);

    // ---- control ----
    void pause() { playing_ = false; }
    void play() { playing_ = true; }
    // Back to the start (values reset) and playing.
    void restart();
    // Stops the tween; with complete = true it first jumps to the end and fires completion.
    void kill(bool complete = false);
    bool isActive() const { return !killed_; }
    bool isPlaying() const { return playing_ && !killed_; }
    bool isComplete() const { return complete_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    // Whole length including loops (infinite for endless loops).
    float totalDuration() const;

    // Advances by dt. Returns the time not used (when the tween ended inside this step).
    virtual float advance(float dt);
    // Places the tween at an absolute time since its start (used by sequences).
    virtual void goTo(float time);
    bool targetAlive() const;
    bool targetIs(const Node* n) const { return target_.lock().get() == n; }
    void fireCompleteInternal() {
        if (onComplete_) onComplete_();
    }
    bool inSequence = false;

  protected:
    void applyAt(float localTime);
    void ensureBegun();
    std::weak_ptr<Node> target_;
    bool hasTarget_;
    float duration_;
    float delay_ = 0;
    float elapsed_ = 0; // since start, including delay
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = 0, period_ = 0;
    bool playing_ = true, killed_ = false, complete_ = false, begun_ = false;
    Apply apply_;
    Begin begin_;
    std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween made of other tweens and callbacks placed on one timeline.
class Sequence : public Tween {
  public:
    explicit Sequence(std::weak_ptr<Node> owner);
    // Adds at the end of the timeline.
    Sequence& append(TweenPtr t);
    // Adds at the start time of the previous append (plays alongside it).
    Sequence& join(TweenPtr t);
    Sequence& insert(float at, TweenPtr t);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float at, std::function<void()> fn);
    void goTo(float time) override;

  private:
    struct Entry {
        float at;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Entry> entries_;
    float lastStart_ = 0;
    float lastTime_ = -1;
    int lastLoop_ = 0;
    void refreshDuration();
};

// Owns and advances every tween of a game.
class TweenManager {
  public:
    explicit TweenManager(Game& game) : game_(game) {}
    void add(TweenPtr t) { tweens_.push_back(std::move(t)); }
    void update(float dt);
    // Kills every tween whose target is `node` (not its children).
    void killTweensOf(const Node* node, bool complete = false);
    size_t count() const { return tweens_.size(); }
    Game& game() { return game_; }

  private:
    Game& game_;
    std::vector<TweenPtr> tweens_;
};

// Factories: each makes a tween on the node's game and starts it at once.
namespace tween {
// World position in units.
TweenPtr moveTo(Node& n, Vec3 units, float duration);
// Local position in pixels.
TweenPtr localMoveTo(Node& n, Vec3 pixels, float duration);
TweenPtr localMoveXTo(Node& n, float x, float duration);
TweenPtr localMoveYTo(Node& n, float y, float duration);
// Floats a node `height` pixels up from where it is and back, forever (in-out sine, `halfPeriod`
// seconds each way): a plate or a pin that bobs around its own place.
TweenPtr bob(Node& n, float height, float halfPeriod);
// Arc to a world position (units) with a jump height in units and a number of jumps.
TweenPtr jumpTo(Node& n, Vec3 units, float power, int jumps, float duration);
// Arc to a local position (pixels) with a height in pixels.
TweenPtr localJumpTo(Node& n, Vec3 pixels, float power, int jumps, float duration);
// Shakes the local position around its rest point by `punch` (pixels), vibrating `vibrato` times;
// elasticity 0..1 is how far it swings back past the rest point.
TweenPtr punchPosition(Node& n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr punchScale(Node& n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Random shake of the local position (pixels) that ends at the rest point.
TweenPtr shakePosition(Node& n, float duration, float strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
TweenPtr scaleTo(Node& n, Vec3 scale, float duration);
TweenPtr scaleXTo(Node& n, float x, float duration);
TweenPtr rotateTo(Node& n, float degrees, float duration);
// Colour of the node (tints its picture or text).
TweenPtr colorTo(Node& n, Color c, float duration);
TweenPtr fadeTo(Node& n, float alpha, float duration);
TweenPtr groupFadeTo(Node& n, float alpha, float duration);
// A plain value from `from` to `to`; the tween dies with `owner`.
TweenPtr valueTo(Node& owner, float from, float to, float duration, std::function<void(float)> set);
// An empty sequence owned by the node.
std::shared_ptr<Sequence> sequence(Node& owner);
// Kills the node's tweens.
void kill(Node& n, bool complete = false);
} // namespace tween

} // namespace eng
