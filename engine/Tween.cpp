/*
 * Animates node properties over time. The factories at the end build a tween from a begin
 * function, which notes the start value, and an apply function, which writes the value for a given
 * progress; they hand it to the game's TweenManager. Each update advances the active tweens, and
 * time passes through advance, goTo and applyAt to the easing curve and then the apply function. A
 * Sequence is itself a tween that places others on a timeline and drives them through goTo, so the
 * manager must leave those children alone. Start values are read when a tween first begins, after
 * its delay, not when it is created.
 */
#include "engine/Tween.h"

#include "engine/Game.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Input progress is clamped to 0..1, but the result may leave that range for the back and elastic
// curves, so apply functions must cope with values outside it. The meaning of overshoot depends on
// the curve: pull-back strength, elastic amplitude or number of flashes.
float evaluateEase(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutBack: {
        // Zero or less picks the default strength. With it, t = 0.5 gives about 1.09, past the
        // target, and t = 1 settles at exactly 1.
        float c1 = overshoot > 0 ? overshoot : 1.70158f, c3 = c1 + 1;
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::OutElastic: {
        // The decaying wave still has a factor of 2^-10 left at t = 1, so the ends are returned
        // directly to land on the exact value.
        if (t == 0 || t == 1) return t;
        float p = period > 0 ? period : 0.3f;
        float a = overshoot >= 1 ? overshoot : 1;
        return a * std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
    }
    case Ease::InOutElastic: {
        if (t == 0 || t == 1) return t;
        float p = period > 0 ? period : 0.45f;
        float c = (2 * kPi) / p;
        float s = 20 * t - 11.125f;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin(s * c / 10)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin(s * c / 10)) / 2 + 1;
    }
    case Ease::InOutFlash: {
        // `overshoot` flashes between start and end, each one eased in and out; an even count
        // ends back at the start.
        int n = overshoot >= 1 ? static_cast<int>(std::lround(overshoot)) : 1;
        // With two flashes, t = 0.75 gives seg 1.5, so k is 1 and local 0.5, halfway back to the
        // start. The min keeps t = 1 in the last flash with local 1, instead of opening a further
        // one.
        float seg = t * n;
        int k = std::min(n - 1, static_cast<int>(std::floor(seg)));
        float local = seg - k;
        float smooth = (1 - std::cos(kPi * local)) / 2;
        return k % 2 == 0 ? smooth : 1 - smooth;
    }
    }
    return t;
}

// ---- Tween ----

Tween::Tween(std::weak_ptr<Node> target, float duration)
    : target_(std::move(target)), hasTarget_(!target_.expired()), duration_(std::max(0.0f, duration)) {}

Tween& Tween::setEase(Ease e, float overshoot, float period) {
    ease_ = e;
    overshoot_ = overshoot;
    period_ = period;
    return *this;
}
// A negative count repeats forever; zero is taken as one.
Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}
Tween& Tween::setDelay(float s) {
    delay_ = std::max(0.0f, s);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
// Replaces the previous function. The factories below store their reading of the start value here,
// so setting another one on their tweens makes them start from a zero value.
Tween& Tween::onBegin(Begin fn) {
    begin_ = std::move(fn);
    return *this;
}
Tween& Tween::setApply(Apply fn) {
    apply_ = std::move(fn);
    return *this;
}

// Length of all loops without the delay; infinite for an endless tween, which therefore never
// reaches completion in advance.
float Tween::totalDuration() const {
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

// A tween built without a live target counts as alive for good; one that had a target dies with
// it, or as soon as the node is marked destroyed.
bool Tween::targetAlive() const {
    if (!hasTarget_) return true;
    auto t = target_.lock();
    return t && !t->destroyed();
}

// The flag is set before the call, so begin_ runs once even if it leads back here. A restart does
// not read the start value again.
void Tween::ensureBegun() {
    if (begun_) return;
    begun_ = true;
    if (begin_) begin_();
}

// Turns time since the delay into progress within the current loop. A zero duration goes straight
// to the end value.
void Tween::applyAt(float local) {
    float p;
    if (duration_ <= 0) {
        p = 1;
    } else {
        float loopF = std::floor(local / duration_);
        float within = local - loopF * duration_;
        int loop = static_cast<int>(loopF);
        // The exact end belongs to the last loop, not to a new one at progress 0. With duration 1
        // and two Yoyo loops, local 2 becomes loop 1 with within 1, and the mirroring then gives
        // progress 0, back at the start.
        if (loops_ > 0 && loop >= loops_) {
            loop = loops_ - 1;
            within = duration_;
        } else if (within == 0 && loop > 0 && local >= totalDuration()) {
            loop -= 1;
            within = duration_;
        }
        p = within / duration_;
        if (loopType_ == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    }
    // The factories' apply functions hold a plain Node pointer, so the target must be checked
    // before each call.
    if (apply_ && targetAlive()) apply_(evaluateEase(ease_, p, overshoot_, period_));
}

// Rewinds to before the delay. Finishing also sets killed_, so only an unfinished tween can be
// restarted. If it has not begun there is no start value yet, and nothing is applied.
void Tween::restart() {
    if (killed_) return;
    elapsed_ = 0;
    complete_ = false;
    playing_ = true;
    if (begun_) applyAt(0);
}

void Tween::kill(bool complete) {
    if (killed_) return;
    // An endless tween has no end to jump to, so for it the complete request is ignored and it
    // just stops. Both flags are set before the callback, so a kill from inside it returns at
    // once.
    if (complete && loops_ > 0) {
        ensureBegun();
        applyAt(totalDuration());
        complete_ = true;
        killed_ = true;
        if (onComplete_) onComplete_();
        return;
    }
    killed_ = true;
}

float Tween::advance(float dt) {
    if (killed_ || !playing_) return 0;
    if (!targetAlive()) {
        killed_ = true;
        return 0;
    }
    elapsed_ += dt;
    float local = elapsed_ - delay_;
    if (local < 0) return 0;
    ensureBegun();
    float total = totalDuration();
    if (local >= total) {
        goTo(elapsed_);
        complete_ = true;
        killed_ = true;
        if (onComplete_) onComplete_();
        return local - total;
    }
    goTo(elapsed_);
    return 0;
}

// Jumps to an absolute time, delay included, without completing the tween. Times inside the delay
// change nothing on the target.
void Tween::goTo(float time) {
    elapsed_ = time;
    float local = time - delay_;
    if (local < 0) return;
    ensureBegun();
    applyAt(std::min(local, totalDuration()));
}

// ---- Sequence ----

Sequence::Sequence(std::weak_ptr<Node> owner) : Tween(std::move(owner), 0) {
    ease_ = Ease::Linear;
}

void Sequence::refreshDuration() {
    float d = 0;
    for (auto& e : entries_) {
        float len = 0;
        if (e.tween) {
            float tot = e.tween->totalDuration();
            // An endless child counts as one loop, otherwise the sequence would never end. Lengths
            // are read as entries are added, so a child's loops should be set before it is added.
            len = std::isinf(tot) ? e.tween->duration() : tot;
        }
        d = std::max(d, e.at + len);
    }
    duration_ = d;
}

Sequence& Sequence::append(TweenPtr t) {
    // The factories have already registered the tween with the manager; this flag makes the
    // manager skip and drop it, so that it is not advanced twice.
    t->inSequence = true;
    // Remembered for join. After appending two tweens of one second, lastStart_ is 1, so a joined
    // tween runs beside the second.
    lastStart_ = duration_;
    entries_.push_back({duration_, std::move(t), nullptr});
    refreshDuration();
    return *this;
}
Sequence& Sequence::join(TweenPtr t) {
    t->inSequence = true;
    entries_.push_back({lastStart_, std::move(t), nullptr});
    refreshDuration();
    return *this;
}
Sequence& Sequence::insert(float at, TweenPtr t) {
    t->inSequence = true;
    entries_.push_back({at, std::move(t), nullptr});
    refreshDuration();
    return *this;
}
Sequence& Sequence::appendInterval(float seconds) {
    lastStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
    // refreshDuration recomputes the length from the entries alone, so without this marker a
    // trailing pause would vanish at the next join or insert.
    entries_.push_back({duration_, nullptr, nullptr, true}); // marks the end of the interval
    return *this;
}
Sequence& Sequence::appendCallback(std::function<void()> fn) {
    entries_.push_back({duration_, nullptr, std::move(fn)});
    return *this;
}
// A time past the current end lengthens the sequence, unlike appendCallback, which sits exactly at
// the end.
Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
    entries_.push_back({at, nullptr, std::move(fn)});
    refreshDuration();
    return *this;
}

void Sequence::goTo(float time) {
    // Called with the absolute time (delay included) by the base class, or through apply_ with
    // the eased position. Works out the loop and the time inside it.
    float local = time - delay_;
    if (local < 0) return;
    ensureBegun();
    float inLoop = local;
    int loop = 0;
    if (duration_ > 0) {
        float total = totalDuration();
        if (local >= total) local = total;
        loop = static_cast<int>(std::floor(local / duration_));
        inLoop = local - loop * duration_;
        if (loops_ > 0 && loop >= loops_) {
            loop = loops_ - 1;
            inLoop = duration_;
        } else if (inLoop == 0 && loop > 0 && local >= total) {
            loop -= 1;
            inLoop = duration_;
        }
        // Odd Yoyo loops run backwards: with duration 2, local 2.5 is loop 1 at 0.5, which becomes
        // 1.5.
        if (loopType_ == LoopType::Yoyo && loop % 2 == 1) inLoop = duration_ - inLoop;
    }
    if (loop != lastLoop_) {
        lastLoop_ = loop;
        if (loopType_ == LoopType::Restart) {
            // Clearing the flags lets callbacks and child completions run again in the new loop.
            // Yoyo loops keep them, so there each fires at most once.
            for (auto& e : entries_)
                e.fired = false;
            // Rewinds from the last entry to the first, so that when several children drive one
            // property the earliest has the final word. For moves 0 to 5 and then 5 to 10, the
            // node ends up at 0.
            for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
                if (it->tween) it->tween->goTo(0);
        }
    }
    lastTime_ = inLoop;
    // Entries in timeline order (stable for equal times).
    std::vector<Entry*> order;
    // These pointers lead into entries_, so callbacks run below must not add entries to this
    // sequence.
    for (auto& e : entries_)
        order.push_back(&e);
    // Finished children keep writing their end value on each pass, so later ones must come after
    // them to win on a shared property.
    std::stable_sort(order.begin(), order.end(), [](Entry* a, Entry* b) { return a->at < b->at; });
    for (Entry* e : order) {
        // The small tolerance keeps rounding from skipping an entry that is due right now, such as
        // a callback at the very end.
        if (inLoop + 1e-6f < e->at) continue;
        if (e->callback) {
            if (!e->fired) {
                e->fired = true;
                e->callback();
            }
        } else if (e->tween) {
            float tt = inLoop - e->at;
            float tot = e->tween->totalDuration();
            e->tween->goTo(std::min(tt, tot) + 0.0f);
            // goTo does not complete a tween, so the sequence reports a child's completion itself,
            // once until the flags are cleared. Endless children never report it.
            if (!std::isinf(tot) && tt >= tot && !e->fired) {
                e->fired = true;
                e->tween->fireCompleteInternal();
            }
        }
    }
}

// ---- TweenManager ----

void TweenManager::update(float dt) {
    // Callbacks may add tweens while this runs. The fixed count leaves those for the next update,
    // and the copied pointer keeps the current tween alive if the list reallocates.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        if (t->inSequence || !t->isActive()) continue;
        t->advance(dt);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return t->inSequence || !t->isActive(); }),
                  tweens_.end());
}

void TweenManager::killTweensOf(const Node* node, bool complete) {
    // Works on a copy because completion callbacks may add tweens to the list. Children of a
    // sequence are passed over; the sequence is matched by its own owner.
    auto copy = tweens_;
    for (auto& t : copy)
        if (!t->inSequence && t->isActive() && t->targetIs(node)) t->kill(complete);
}

// ---- factories ----

namespace tween {

namespace {

// Without a game the tween is not registered, and moves only when something else drives it. The
// node must be held by a shared_ptr, or the tween counts as having no target.
TweenPtr make(Node& n, float duration) {
    auto t = std::make_shared<Tween>(n.weak_from_this(), duration);
    if (Game* g = n.game()) g->tweens().add(t);
    return t;
}

// Start value shared by a tween's begin and apply functions, which are separate closures.
struct Start3 {
    Vec3 v{};
};

} // namespace

TweenPtr localMoveTo(Node& n, Vec3 to, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    t->onBegin([s, np] { s->v = np->localPosition(); });
    t->setApply([s, np, to](float p) { np->setLocalPosition(Vec3::lerp(s->v, to, p)); });
    return t;
}

TweenPtr localMoveXTo(Node& n, float x, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    t->onBegin([s, np] { s->v = np->localPosition(); });
    t->setApply([s, np, x](float p) {
        // The other axes are read afresh on each call, so an X and a Y tween can run on one node
        // together.
        Vec3 cur = np->localPosition();
        np->setLocalPosition({s->v.x + (x - s->v.x) * p, cur.y, cur.z});
    });
    return t;
}

TweenPtr localMoveYTo(Node& n, float y, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    t->onBegin([s, np] { s->v = np->localPosition(); });
    t->setApply([s, np, y](float p) {
        Vec3 cur = np->localPosition();
        np->setLocalPosition({cur.x, s->v.y + (y - s->v.y) * p, cur.z});
    });
    return t;
}

// The top is fixed from the height at the time of the call: from y 10 with height 5 the node
// swings between 10 and 15 until killed.
TweenPtr bob(Node& n, float height, float halfPeriod) {
    TweenPtr t = localMoveYTo(n, n.localPosition().y + height, halfPeriod);
    t->setEase(Ease::InOutSine).setLoops(-1, LoopType::Yoyo);
    return t;
}

TweenPtr moveTo(Node& n, Vec3 units, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    Vec3 to = units * kPixelsPerUnit;
    t->onBegin([s, np] { s->v = np->worldPixels(); });
    t->setApply([s, np, to](float p) { np->setWorldPixels(Vec3::lerp(s->v, to, p)); });
    return t;
}

// Adds one parabola per jump to a straight path. With two jumps, p = 0.25 gives local 0.5 and the
// full power as height. At the end local is forced to 1, so the height is exactly zero.
static TweenPtr jumpImpl(Node& n, Vec3 to, float power, int jumps, float d, bool world) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    jumps = std::max(1, jumps);
    t->onBegin([s, np, world] { s->v = world ? np->worldPixels() : np->localPosition(); });
    t->setEase(Ease::Linear);
    t->setApply([s, np, to, power, jumps, world](float p) {
        Vec3 pos = Vec3::lerp(s->v, to, p);
        float seg = p * jumps;
        float local = p >= 1 ? 1 : seg - std::floor(seg);
        pos.y += power * 4 * local * (1 - local);
        if (world)
            np->setWorldPixels(pos);
        else
            np->setLocalPosition(pos);
    });
    return t;
}

TweenPtr jumpTo(Node& n, Vec3 units, float power, int jumps, float d) {
    return jumpImpl(n, units * kPixelsPerUnit, power * kPixelsPerUnit, jumps, d, true);
}
TweenPtr localJumpTo(Node& n, Vec3 px, float power, int jumps, float d) {
    return jumpImpl(n, px, power, jumps, d, false);
}

static Vec3 punchOffset(Vec3 punch, float p, int vibrato, float elasticity) {
    float wave = std::sin(p * std::max(1, vibrato) * kPi);
    if (wave < 0) wave *= elasticity;
    return punch * ((1 - p) * wave);
}

TweenPtr punchPosition(Node& n, Vec3 punch, float d, int vibrato, float elasticity) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    t->setEase(Ease::Linear);
    t->onBegin([s, np] { s->v = np->localPosition(); });
    t->setApply([=](float p) { np->setLocalPosition(s->v + punchOffset(punch, p, vibrato, elasticity)); });
    return t;
}

TweenPtr punchScale(Node& n, Vec3 punch, float d, int vibrato, float elasticity) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    t->setEase(Ease::Linear);
    t->onBegin([s, np] { s->v = np->localScale(); });
    t->setApply([=](float p) { np->setLocalScale(s->v + punchOffset(punch, p, vibrato, elasticity)); });
    return t;
}

TweenPtr shakePosition(Node& n, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    // Vibrato is points per second: 10 over 0.5 seconds gives 5. At least two are made, and very
    // short shakes count as 0.1 seconds.
    int count = std::max(2, static_cast<int>(std::lround(vibrato * std::max(d, 0.1f))));
    auto points = std::make_shared<std::vector<Vec3>>();
    Random& rnd = n.game() ? n.game()->random() : *std::make_shared<Random>().get();
    float angle = rnd.range(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        float amp = strength * (fadeOut ? 1.0f - static_cast<float>(i) / count : 1.0f);
        // Each point lies roughly opposite the last, spread by randomness in degrees. With
        // fadeOut, five points reach 1, 0.8, 0.6, 0.4 and 0.2 of the strength.
        angle += 180 + rnd.range(-randomness, randomness);
        float rad = angle * kPi / 180;
        points->push_back({std::cos(rad) * amp, std::sin(rad) * amp, 0});
    }
    points->push_back({0, 0, 0});
    t->setEase(Ease::Linear);
    t->onBegin([s, np] { s->v = np->localPosition(); });
    t->setApply([s, np, points](float p) {
        float f = p * (points->size() - 1);
        // Capped so that i + 1 stays a valid index at p = 1. The index also needs p not below
        // zero, which the linear ease ensures.
        size_t i = std::min(points->size() - 2, static_cast<size_t>(f));
        float u = f - i;
        Vec3 off = Vec3::lerp((*points)[i], (*points)[i + 1], u);
        if (p >= 1) off = {};
        np->setLocalPosition(s->v + off);
    });
    return t;
}

TweenPtr scaleTo(Node& n, Vec3 to, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    t->onBegin([s, np] { s->v = np->localScale(); });
    t->setApply([s, np, to](float p) { np->setLocalScale(Vec3::lerp(s->v, to, p)); });
    return t;
}

TweenPtr scaleXTo(Node& n, float x, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<Start3>();
    Node* np = &n;
    t->onBegin([s, np] { s->v = np->localScale(); });
    t->setApply([s, np, x](float p) {
        Vec3 c = np->localScale();
        np->setLocalScale({s->v.x + (x - s->v.x) * p, c.y, c.z});
    });
    return t;
}

// Interpolates the plain number and does not look for the shorter way round: from 350 to 10 it
// turns back through 180.
TweenPtr rotateTo(Node& n, float deg, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<float>(0);
    Node* np = &n;
    t->onBegin([s, np] { *s = np->rotation(); });
    t->setApply([s, np, deg](float p) { np->setRotation(*s + (deg - *s) * p); });
    return t;
}

TweenPtr colorTo(Node& n, Color c, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<Color>();
    Node* np = &n;
    t->onBegin([s, np] { *s = np->color(); });
    t->setApply([s, np, c](float p) { np->setColor(Color::lerp(*s, c, p)); });
    return t;
}

TweenPtr fadeTo(Node& n, float a, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<float>(0);
    Node* np = &n;
    t->onBegin([s, np] { *s = np->alpha(); });
    t->setApply([s, np, a](float p) { np->setAlpha(*s + (a - *s) * p); });
    return t;
}

TweenPtr groupFadeTo(Node& n, float a, float d) {
    auto t = make(n, d);
    auto s = std::make_shared<float>(0);
    Node* np = &n;
    t->onBegin([s, np] { *s = np->groupAlpha(); });
    t->setApply([s, np, a](float p) { np->setGroupAlpha(*s + (a - *s) * p); });
    return t;
}

// The start is given rather than read, so there is no begin function. Calls to set stop once the
// owner is gone.
TweenPtr valueTo(Node& owner, float from, float to, float d, std::function<void(float)> set) {
    auto t = make(owner, d);
    t->setApply([from, to, set](float p) { set(from + (to - from) * p); });
    return t;
}

std::shared_ptr<Sequence> sequence(Node& owner) {
    auto s = std::make_shared<Sequence>(owner.weak_from_this());
    if (Game* g = owner.game()) g->tweens().add(s);
    return s;
}

void kill(Node& n, bool complete) {
    if (Game* g = n.game()) g->tweens().killTweensOf(&n, complete);
}

} // namespace tween

} // namespace eng
