/*
 * Exercises easing curves, single tweens and sequences by stepping a real Game and reading back
 * node position, scale and alpha. A tween test builds its own Game, adds a node under the
 * persistent root, starts a tween on it and lets frames pass, since tweens advance with the game
 * clock. Completion callbacks write into locals captured by reference, which show whether and in
 * which order things finished.
 */
#include "engine/Tween.h"
#include "engine/Game.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Rounds to whole 60 Hz frames: 0.25 s gives 15, and the added 0.5 keeps a product just under a
// whole number from losing a frame.
void run(Game& g, float seconds) {
    int n = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < n; ++i)
        g.frame(1.0f / 60);
}

} // namespace

TEST(Eases, HitTheirEndpointsAndKnownPoints) {
    struct Case {
        Ease e;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutFlash, 0.5f, 0.5f},   {Ease::OutBack, 1.0f, 1.0f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(evaluateEase(c.e, c.t), c.expected, 1e-4) << static_cast<int>(c.e);
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine, Ease::OutBack,
                   Ease::InOutFlash, Ease::InOutElastic, Ease::OutElastic}) {
        EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-4);
        EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-4);
    }
    // Elastic overshoots; two flashes return to the start.
    EXPECT_GT(evaluateEase(Ease::InOutElastic, 0.6f), 1.0f);
    // With 2 flashes the curve peaks at 1 half way and is back at 0 at the end, while the default
    // call above ends at 1.
    EXPECT_NEAR(evaluateEase(Ease::InOutFlash, 1.0f, 2), 0, 1e-4);
    EXPECT_NEAR(evaluateEase(Ease::InOutFlash, 0.5f, 2), 1, 1e-4);
}

TEST(Tweens, MoveReachesTargetOnTimeAndCompletesOnce) {
    Game g({});
    Node& n = *g.persistentRoot().createChild("n");
    int done = 0;
    tween::localMoveTo(n, {100, 0, 0}, 1.0f)->setEase(Ease::Linear).onComplete([&] { ++done; });
    // 30 frames cover half of the distance. One frame moves the node 100/60, about 1.67, so a
    // tolerance of 1 catches a tween that is a whole frame off.
    run(g, 0.5f);
    EXPECT_NEAR(n.localPosition().x, 50, 1.0);
    run(g, 0.6f);
    EXPECT_FLOAT_EQ(n.localPosition().x, 100);
    EXPECT_EQ(done, 1);
    run(g, 1);
    EXPECT_EQ(done, 1);
}

TEST(Tweens, EndlessYoyoGoesBackAndForth) {
    Game g({});
    Node& n = *g.persistentRoot().createChild("n");
    auto t = tween::scaleTo(n, {2, 2, 1}, 1.0f);
    // -1 loops means no end, and Yoyo plays every second pass backwards: scale 2 at 1 s, 1.5 at
    // 1.5 s, 1 at 2 s.
    t->setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
    run(g, 1.0f);
    EXPECT_NEAR(n.localScale().x, 2, 0.02);
    run(g, 0.5f);
    EXPECT_NEAR(n.localScale().x, 1.5, 0.02);
    run(g, 0.5f);
    EXPECT_NEAR(n.localScale().x, 1, 0.02);
    run(g, 10);
    EXPECT_TRUE(t->isActive());
}

TEST(Tweens, ABobFloatsUpFromItsOwnPlaceAndBackForever) {
    Game g({});
    Node& n = *g.persistentRoot().createChild("n");
    n.setLocalPosition({5, 40, 0});
    auto t = tween::bob(n, 12, 0.5f);
    run(g, 0.5f);
    EXPECT_NEAR(n.localPosition().y, 52, 0.1);
    run(g, 0.5f);
    EXPECT_NEAR(n.localPosition().y, 40, 0.1);
    EXPECT_EQ(n.localPosition().x, 5);
    run(g, 10);
    EXPECT_TRUE(t->isActive());
}

TEST(Tweens, JumpArcsAndLandsAtTheTarget) {
    Game g({});
    Node& n = *g.persistentRoot().createChild("n");
    // The target is in units of 100 px, so it lands at pixel (180, 125), and the straight line is
    // at y 62.5 after half the time.
    tween::jumpTo(n, {1.8f, 1.25f, 0}, 0.5f, 1, 0.5f);
    run(g, 0.25f);
    // Half way: above the straight line by the full power (0.5 units = 50 px).
    EXPECT_NEAR(n.worldPixels().y, 62.5f + 50, 2);
    run(g, 0.3f);
    EXPECT_NEAR(n.worldPixels().x, 180, 1e-3);
    EXPECT_NEAR(n.worldPixels().y, 125, 1e-3);
}

TEST(Tweens, PunchAndShakeReturnToRest) {
    Game g({});
    Node& n = *g.persistentRoot().createChild("n");
    n.setLocalPosition(10, 20);
    tween::punchPosition(n, {20, 0, 0}, 0.5f, 10, 1)->setEase(Ease::InOutFlash);
    run(g, 0.1f);
    EXPECT_NE(n.localPosition().x, 10);
    run(g, 0.5f);
    EXPECT_FLOAT_EQ(n.localPosition().x, 10);
    tween::shakePosition(n, 1.0f, 30, 50, 90, true);
    run(g, 0.3f);
    EXPECT_NE(n.localPosition(), (Vec3{10, 20, 0}));
    run(g, 0.8f);
    EXPECT_EQ(n.localPosition(), (Vec3{10, 20, 0}));
}

TEST(Sequences, AppendJoinAndCallbacksRunInTimelineOrder) {
    Game g({});
    Node& a = *g.persistentRoot().createChild("a");
    Node& b = *g.persistentRoot().createChild("b");
    std::vector<std::string> log;
    auto seq = tween::sequence(a);
    seq->append(
        tween::localMoveTo(a, {100, 0, 0}, 0.4f)->onComplete([&] { log.push_back("a"); }).shared_from_this());
    seq->join(
        tween::localMoveTo(b, {0, 100, 0}, 0.2f)->onComplete([&] { log.push_back("b"); }).shared_from_this());
    seq->appendCallback([&] { log.push_back("cb"); });
    seq->append(tween::fadeTo(a, 0, 0.5f)->setEase(Ease::Linear).shared_from_this());
    seq->onComplete([&] { log.push_back("seq"); });
    // The join starts together with a's move, so b ends at 0.2 s, a and the callback follow at 0.4
    // s, and the fade runs from 0.4 to 0.9 s. At 0.5 s alpha is therefore 1 - 0.1/0.5 = 0.8.
    run(g, 0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_FLOAT_EQ(b.localPosition().y, 100);
    EXPECT_FLOAT_EQ(a.alpha(), 1.0f) << "the fade starts after the move";
    run(g, 0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "cb"}));
    EXPECT_NEAR(a.alpha(), 0.8f, 0.02f);
    run(g, 0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "cb", "seq"}));
    EXPECT_NEAR(a.alpha(), 0, 1e-5);
}

TEST(Sequences, TimeCarriesAcrossStepsWithoutDrift) {
    Game g({});
    Node& a = *g.persistentRoot().createChild("a");
    auto seq = tween::sequence(a);
    for (int i = 0; i < 10; ++i)
        seq->append(tween::localMoveXTo(a, float(i + 1), 0.1f)->setEase(Ease::Linear).shared_from_this());
    float done = -1;
    seq->onComplete([&] { done = static_cast<float>(g.time()); });
    // Uneven frames: the sequence still ends at 1.0 s of frame time (within one frame).
    for (int i = 0; i < 200 && done < 0; ++i)
        g.frame(i % 2 ? 0.013f : 0.021f);
    // Neither frame length divides 0.1 s, so dropping the leftover at each of the ten steps would
    // add up; the limit lies just above the longest frame, 0.021 s.
    EXPECT_NEAR(done, 1.0f, 0.022f);
}

TEST(Tweens, DieWithTheirNodeAndCanBePausedAndKilled) {
    Game g({});
    Node& n = *g.persistentRoot().createChild("n");
    bool completed = false;
    auto t = tween::localMoveTo(n, {100, 0, 0}, 1.0f);
    t->onComplete([&] { completed = true; });
    t->pause();
    run(g, 0.5f);
    EXPECT_FLOAT_EQ(n.localPosition().x, 0);
    // Resumed before the node goes, so the missing completion comes from the node's death and not
    // from the pause.
    t->play();
    n.destroy();
    run(g, 2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(g.tweens().count(), 0u);

    Node& m = *g.persistentRoot().createChild("m");
    auto k = tween::localMoveTo(m, {100, 0, 0}, 1.0f);
    k->onComplete([&] { completed = true; });
    // kill(true) jumps to the target and fires the completion at once, with no frame run in
    // between.
    k->kill(true);
    EXPECT_FLOAT_EQ(m.localPosition().x, 100);
    EXPECT_TRUE(completed);
    auto r = tween::localMoveTo(m, {0, 0, 0}, 1.0f)->setEase(Ease::Linear).shared_from_this();
    run(g, 0.5f);
    // The tween started at 100, where kill(true) left the node; restart() puts that start value
    // back immediately, before the next frame.
    r->restart();
    EXPECT_FLOAT_EQ(m.localPosition().x, 100);
}
