// Which pointer gestures press buttons and which drag scroll views: a button fires only for a
// release on the button the press went down on, with the pointer kept within the drag threshold.
#include "engine/Game.h"
#include "engine/Widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

class Pointer : public ::testing::Test {
  protected:
    Node* button(Node& parent, const std::string& name, float x, float y, float w, float h, int& clicks) {
        Node* n = parent.createChild(name);
        n->setLocalPosition(x, y);
        n->setSize(w, h);
        n->add<Button>()->addListener([&clicks] { ++clicks; });
        return n;
    }
    // One pointer event per frame, as a finger moves over several frames.
    void gesture(const std::vector<PointerEvent>& events) {
        for (const PointerEvent& e : events) {
            game.input().queuePointer(e);
            game.frame(0.016f);
        }
    }
    Game game{Platform{}};
    Node& root = game.persistentRoot();
};

PointerEvent down(float x, float y) {
    return {PointerEvent::Down, {x, y}};
}
PointerEvent move(float x, float y) {
    return {PointerEvent::Move, {x, y}};
}
PointerEvent up(float x, float y) {
    return {PointerEvent::Up, {x, y}};
}

TEST_F(Pointer, OnlyAPressAndReleaseOnTheSameButtonWithinTheThresholdFires) {
    // A wide button at the centre and a second one right beside it.
    int a = 0, b = 0;
    button(root, "A", 0, 0, 400, 200, a);
    button(root, "B", 300, 0, 200, 200, b); // on top of A's right end, from x 200 to 400
    struct Case {
        const char* what;
        std::vector<PointerEvent> events;
        int a, b;
    };
    const float t = kDragThreshold;
    const Case cases[] = {
        {"press and release in place", {down(0, 0), up(0, 0)}, 1, 0},
        {"a jitter within the threshold", {down(0, 0), move(t - 2, 0), up(t - 2, 0)}, 1, 0},
        {"40 px across the button and released on it", {down(-100, 0), move(-60, 0), up(-60, 0)}, 0, 0},
        {"40 px at once, no moves before the release", {down(-100, 0), up(-100, 40)}, 0, 0},
        {"out past the threshold and back", {down(0, 0), move(0, 40), move(0, 0), up(0, 0)}, 0, 0},
        {"pressed on A, released on B", {down(190, 0), move(205, 0), up(205, 0)}, 0, 0},
        {"pressed on B, released on A", {down(205, 0), up(190, 0)}, 0, 0},
        {"pressed beside both, released on A", {down(0, 110), up(0, 95)}, 0, 0},
        {"a release without a press", {up(0, 0)}, 0, 0},
        {"B pressed and released", {down(300, 50), up(300, 50)}, 0, 1},
    };
    for (const Case& c : cases) {
        a = b = 0;
        gesture(c.events);
        EXPECT_EQ(a, c.a) << c.what;
        EXPECT_EQ(b, c.b) << c.what;
    }
    // A tap queued within one frame (the driver's and the platform's taps) still presses.
    a = 0;
    game.input().queueTap({-150, 0});
    game.frame(0.016f);
    EXPECT_EQ(a, 1);
}

TEST_F(Pointer, ADragOfAListScrollsItAndPressesNoneOfItsButtons) {
    // A 600 x 800 list of 2000 px content with a row button at the top.
    Node* view = root.createChild("List");
    view->setSize(600, 800);
    view->setClipsChildren(true);
    Node* content = view->createChild("Content");
    content->setSize(600, 2000);
    auto* sv = view->add<ScrollView>();
    sv->setContent(content);
    sv->setVerticalNormalized(1);
    int row = 0;
    // A 100 px row at the top of the content (whose centre is 1000 px below its top edge at 400):
    // canvas y 300 to 400.
    Node* rowNode = button(*content, "Row", 0, 950, 600, 100, row);
    game.frame(0.016f);
    ASSERT_NEAR(rowNode->worldRect().y, 300, 0.5);

    // Up by 40 px starting on the row: the content follows the pointer all the way, the row moves
    // with it and the release lands on it again, but the press was a drag.
    gesture({down(0, 350), move(0, 370), move(0, 390), up(0, 390)});
    EXPECT_NEAR(content->localPosition().y, 40, 0.5);
    EXPECT_EQ(row, 0);

    // A drag begun on the empty part of the list scrolls it too, and back down.
    gesture({down(0, -200), move(0, -100), up(0, -80)});
    EXPECT_NEAR(content->localPosition().y, 160, 0.5);
    gesture({down(0, 0), move(0, -100), up(0, -160)});
    EXPECT_NEAR(content->localPosition().y, 0, 0.5);

    // A jitter under the threshold neither scrolls nor keeps the row from being tapped.
    gesture({down(0, 350), move(0, 360), up(0, 360)});
    EXPECT_NEAR(content->localPosition().y, 0, 0.5);
    EXPECT_EQ(row, 1);
}

TEST_F(Pointer, AButtonGoneOrDisabledBeforeTheReleaseIsNotPressed) {
    int a = 0, b = 0;
    Node* first = button(root, "A", 0, 0, 200, 200, a);
    gesture({down(0, 0)});
    first->destroy();
    game.frame(0.016f);
    gesture({up(0, 0)});
    EXPECT_EQ(a, 0);

    Node* second = button(root, "B", 0, 0, 200, 200, b);
    gesture({down(0, 0)});
    second->get<Button>()->interactable = false;
    gesture({up(0, 0)});
    EXPECT_EQ(b, 0);
    second->get<Button>()->interactable = true;
    gesture({down(0, 0), up(0, 0)});
    EXPECT_EQ(b, 1);
}

} // namespace
