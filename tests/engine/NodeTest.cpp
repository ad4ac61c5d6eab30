/*
 * Exercises the node tree, the component life cycle, delayed steps and the path of a tap to a
 * button. The tree tests build a bare root with Node::create and need no Game. The component,
 * delay and button tests hang nodes under a Game's persistent root and step it with frame(),
 * because starts, updates, removals, delayed callbacks and queued taps take effect there and not
 * at the call that asks for them. The last test maps window points to the centred canvas by plain
 * arithmetic.
 */
#include "engine/Game.h"
#include "engine/Widgets.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Counts life cycle calls through pointers to the test's own integers, so the counts can still be
// read after the component is destroyed. The integers must outlive the frames that run it.
struct Counter : Component {
    int* starts;
    int* updates;
    int* destroys;
    Counter(int* s, int* u, int* d) : starts(s), updates(u), destroys(d) {}
    void start() override { ++*starts; }
    void update(float) override { ++*updates; }
    void onDestroy() override { ++*destroys; }
};

} // namespace

TEST(NodeTree, FindsNestedPathsAndReportsMissingSteps) {
    auto root = Node::create("root");
    Node* a = root->createChild("Headder");
    Node* b = a->createChild("Coin");
    Node* c = b->createChild("CoinText");
    EXPECT_EQ(root->find("Headder/Coin/CoinText"), c);
    EXPECT_EQ(root->find("Headder/Coin"), b);
    EXPECT_EQ(root->find("Headder/Nope/CoinText"), nullptr);
    EXPECT_EQ(root->find("Coin"), nullptr) << "paths start at the node's own children";
    // The root's own name is left out, so the result can be passed back to root->find.
    EXPECT_EQ(c->path(), "Headder/Coin/CoinText");
}

TEST(NodeTree, InactiveParentsHideChildrenButLookupStillFindsThem) {
    auto root = Node::create("root");
    Node* panel = root->createChild("Panel");
    Node* label = panel->createChild("Label");
    panel->setActive(false);
    EXPECT_EQ(root->find("Panel/Label"), label);
    // activeSelf is the node's own flag, which the parent's change leaves alone; activeInHierarchy
    // needs the parents to be active too.
    EXPECT_TRUE(label->activeSelf());
    EXPECT_FALSE(label->activeInHierarchy());
    panel->setActive(true);
    EXPECT_TRUE(label->activeInHierarchy());
}

TEST(NodeTree, WorldPositionComposesParentsScaleAndAnchor) {
    auto root = Node::create("root");
    root->setSize(1080, 1920);
    Node* p = root->createChild("P");
    p->setLocalPosition(100, 50);
    p->setLocalScale(2, 2);
    Node* c = p->createChild("C");
    c->setLocalPosition(10, -5);
    // The parent's scale applies to the child's offset: x is 100 + 2 * 10 = 120 and y is 50 + 2 *
    // -5 = 40.
    EXPECT_FLOAT_EQ(c->worldPixels().x, 120);
    EXPECT_FLOAT_EQ(c->worldPixels().y, 40);
    // position() counts in units of 100 pixels, so 120 pixels read as 1.2. setPosition takes the
    // same units and works back through the parent's offset and scale.
    EXPECT_FLOAT_EQ(c->position().x, 1.2f);
    c->setPosition({-1, 2.05f, 0});
    EXPECT_NEAR(c->worldPixels().x, -100, 1e-3);
    EXPECT_NEAR(c->worldPixels().y, 205, 1e-3);
    // Anchored to the top edge of the full-screen root.
    Node* top = root->createChild("Top");
    top->setAnchor({0.5f, 1});
    top->setLocalPosition(0, -60);
    // The root is 1920 high with its origin at the centre, so its top edge is at 960, and 60 below
    // that is 900.
    EXPECT_FLOAT_EQ(top->worldPixels().y, 900);
}

TEST(NodeTree, SiblingOrderIsDrawOrder) {
    auto root = Node::create("root");
    Node* a = root->createChild("A");
    root->createChild("B");
    a->setAsLastSibling();
    EXPECT_EQ(root->child(1), a);
    a->setSiblingIndex(0);
    EXPECT_EQ(root->child(0), a);
}

TEST(Components, StartOnceThenUpdateWhileActiveAndDestroyAtFrameEnd) {
    Game game({});
    int starts = 0, updates = 0, destroys = 0;
    Node& n = *game.persistentRoot().createChild("n");
    n.add<Counter>(&starts, &updates, &destroys);
    game.frame(0.016f);
    game.frame(0.016f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(updates, 2);
    n.setActive(false);
    game.frame(0.016f);
    EXPECT_EQ(updates, 2);
    n.setActive(true);
    n.destroy();
    EXPECT_EQ(destroys, 0) << "removal waits for the end of the frame";
    game.frame(0.016f);
    EXPECT_EQ(destroys, 1);
    EXPECT_EQ(game.persistentRoot().find("n"), nullptr);
}

TEST(DelayedSteps, RunOnFrameTimeAndDieWithTheirOwner) {
    Game game({});
    int starts = 0, updates = 0, destroys = 0;
    Node& n = *game.persistentRoot().createChild("n");
    auto* c = n.add<Counter>(&starts, &updates, &destroys);
    std::vector<int> order;
    c->after(0.5f, [&] { order.push_back(1); });
    // Waits in a chain add up: 2 is due at 0.2 s and 3 at 0.4 s, while the separate after() is due
    // at 0.5 s. That gives only 2 by 0.3 s and the order 2, 3, 1 by 0.6 s, although 1 was asked
    // for first.
    c->steps().wait(0.2f).then([&] { order.push_back(2); }).wait(0.2f).then([&] { order.push_back(3); });
    for (int i = 0; i < 18; ++i)
        game.frame(1.0f / 60); // 0.3 s
    EXPECT_EQ(order, (std::vector<int>{2}));
    for (int i = 0; i < 18; ++i)
        game.frame(1.0f / 60); // 0.6 s
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));

    Node& m = *game.persistentRoot().createChild("m");
    auto* d = m.add<Counter>(&starts, &updates, &destroys);
    bool ran = false;
    d->after(0.1f, [&] { ran = true; });
    m.destroy();
    // Half a second of frames, well past the 0.1 s at which the callback would have been due.
    for (int i = 0; i < 30; ++i)
        game.frame(1.0f / 60);
    EXPECT_FALSE(ran) << "a dead screen's callback must never run";
}

TEST(Buttons, TapReachesTopmostInteractableButtonAndBlockersSwallowIt) {
    Game game({});
    Node& root = game.persistentRoot();
    Node* under = root.createChild("Under");
    under->setSize(200, 200);
    int underClicks = 0, overClicks = 0;
    under->add<Button>()->addListener([&] { ++underClicks; });
    // Both nodes are centred on the root and Over is the later sibling, so it lies on top. The tap
    // at (10, 10) falls inside both.
    Node* over = root.createChild("Over");
    over->setSize(100, 100);
    auto* ob = over->add<Button>();
    ob->addListener([&] { ++overClicks; });
    game.input().queueTap({10, 10});
    game.frame(0.016f);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    ob->interactable = false;
    game.input().queueTap({10, 10});
    game.frame(0.016f);
    EXPECT_EQ(overClicks, 1) << "a disabled button does not click";
    EXPECT_EQ(underClicks, 0) << "nor does it pass the tap through";
    Node* cover = root.createChild("Cover");
    cover->setSize(1080, 1920);
    cover->add<Image>()->raycastTarget = true;
    // The button is enabled again so that only the cover can be what stops the next tap.
    ob->interactable = true;
    game.input().queueTap({10, 10});
    game.frame(0.016f);
    EXPECT_EQ(overClicks, 1) << "a blocking cover swallows taps";
}

TEST(Input, WindowPointsMapToCanvasThroughTheLetterbox) {
    // 540x960 window: exact half scale.
    Vec2 c = Input::windowToCanvas(270, 480, 540, 960);
    EXPECT_NEAR(c.x, 0, 1e-3);
    EXPECT_NEAR(c.y, 0, 1e-3);
    c = Input::windowToCanvas(0, 0, 540, 960);
    // The window's origin is its top left corner with y going down; the canvas has its origin at
    // the centre with y going up. The corner therefore becomes (-540, 960).
    EXPECT_NEAR(c.x, -540, 1e-3);
    EXPECT_NEAR(c.y, 960, 1e-3);
    // A wide window letterboxes left and right.
    c = Input::windowToCanvas(500 + 270, 480, 1540, 960);
    EXPECT_NEAR(c.x, 0, 1e-3);
}
