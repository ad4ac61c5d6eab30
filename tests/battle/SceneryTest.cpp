// Scenery layers and scrolling, the countdown, flowers and flick gestures.
#include "BattleFixture.h"

#include "battle/BattleEnemy.h"
#include "battle/BattleScenery.h"
#include "battle/FlickGesture.h"
#include "battle/SortieTimer.h"
#include "engine/Widgets.h"
#include "shell/Backdrop.h"

namespace battletest {
namespace {

// Covers the layered backdrop and its scrolling, the sortie countdown, the flick gesture and the
// petals on the rest stage. The plain TEST cases call the layer table, the time format and the
// gesture's limits directly, with no sortie running. The SceneryTest cases launch a sortie first,
// step it by frames or seconds, and then read node positions, sprites, HUD text and saved prefs.
// Pointer input is only queued, so a frame has to run before its effect can be checked.
class SceneryTest : public BattleTest {};

TEST(BattleSceneryCodes, TheTenBackgroundsAndTheirLayers) {
    struct Case {
        int bg;
        const char *front, *ground, *back;
    };
    // The layers are shared between backgrounds, so a code often differs from the background's
    // number: 7 takes ground 002 and back 001. A front code of 000 goes with the sea stage, whose
    // front layer is hidden.
    for (Case c : {Case{1, "001", "001", "001"}, Case{2, "001", "001", "002"}, Case{3, "002", "003", "003"},
                   Case{4, "001", "001", "004"}, Case{5, "001", "001", "005"}, Case{6, "002", "003", "006"},
                   Case{7, "000", "002", "001"}, Case{8, "000", "002", "007"}, Case{9, "011", "011", "011"},
                   Case{10, "011", "011", "012"}}) {
        auto codes = shell::backdropLayers(c.bg);
        // Must stop the test here, because the lines below dereference the optional.
        ASSERT_TRUE(codes.has_value()) << c.bg;
        EXPECT_EQ(codes->front, c.front) << c.bg;
        EXPECT_EQ(codes->ground, c.ground) << c.bg;
        EXPECT_EQ(codes->back, c.back) << c.bg;
    }
    // The neighbours of the valid range 1 to 10 give an empty result, not a default background.
    EXPECT_FALSE(shell::backdropLayers(0).has_value());
    EXPECT_FALSE(shell::backdropLayers(11).has_value());
}

TEST_F(SceneryTest, SeaStageHidesTheFrontLayerAndShowsItsGroundAndBack) {
    startNew({.stage = 10102, .seconds = 600});
    auto& bg = *manager().scenery;
    bg.changeScenery(BattleScenery::SeaNoon);
    EXPECT_FALSE(bg.frontA->activeSelf());
    EXPECT_FALSE(bg.frontB->activeSelf());
    // A sprite name joins the layer's code and a layer suffix, 2 for the ground and 3 for the
    // back: ground code 002 becomes bg_002_2.
    EXPECT_EQ(bg.groundA->get<eng::Image>()->sprite(), "@bgasset/bg_002_2");
    EXPECT_EQ(bg.groundB->get<eng::Image>()->sprite(), "@bgasset/bg_002_2");
    EXPECT_EQ(bg.backA->get<eng::Image>()->sprite(), "@bgasset/bg_001_3");
}

TEST_F(SceneryTest, LayersScrollAtTheirSpeedsAndLeapfrog) {
    startNew({.stage = 10102, .seconds = 600});
    auto& bg = *manager().scenery;
    float front = bg.frontA->localPosition().x, back = bg.backA->localPosition().x;
    session().frames(10);
    // Ten frames move the front by 3 and the back by 1, that is 0.3 and 0.1 a frame; the slower
    // back gives the depth.
    EXPECT_NEAR(bg.frontA->localPosition().x, front - 3.0f, 1e-3);
    EXPECT_NEAR(bg.backA->localPosition().x, back - 1.0f, 1e-3);
    eng::Node& n = *bg.groundA;
    // No frame runs between here and the wrap, so the scenery's own scrolling cannot add to the
    // two steps made by hand.
    n.setLocalPosition(-1241.5f, 0, 0);
    BattleScenery::setMove(n, 0.2f);
    EXPECT_NEAR(n.localPosition().x, -1241.7f, 1e-3);
    // One more step would pass the left edge: the image goes behind its partner.
    BattleScenery::setMove(n, 0.2f);
    // The wrap sets exactly 1242 and carries no remainder of the step over.
    EXPECT_FLOAT_EQ(n.localPosition().x, 1242.0f);
    // A fight stops the scenery.
    manager().setBattle();
    // Taken after the fight has begun; ten frames of walking would move this layer by 3.
    float stopped = bg.frontB->localPosition().x;
    session().frames(10);
    EXPECT_FLOAT_EQ(bg.frontB->localPosition().x, stopped);
}

TEST(TimerFormat, MinutesAndSecondsWithTheHourDropped) {
    // Widening the minutes first makes the whole product 64-bit.
    auto ticks = [](int m, int s) { return (static_cast<std::int64_t>(m) * 60 + s) * eng::kTicksPerSecond; };
    // 65 minutes are one hour and 5 minutes, and only the 5 is shown.
    EXPECT_EQ(SortieTimer::format(ticks(65, 0)), "05:00");
    EXPECT_EQ(SortieTimer::format(ticks(3, 5)), "03:05");
    // One tick short of a full minute still reads 59: part seconds are cut off, not rounded.
    EXPECT_EQ(SortieTimer::format(ticks(0, 59) + eng::kTicksPerSecond - 1), "00:59");
    EXPECT_EQ(SortieTimer::format(ticks(59, 59)), "59:59");
}

TEST_F(SceneryTest, CountdownFollowsTheClockAndMovingItOnEndsTheSortie) {
    // Stage 10102 is a one-minute sortie (hours are dropped from the text: see TimerFormat).
    startNew({.stage = 10102, .seconds = 59.5});
    EXPECT_EQ(session().text("BattleScene:Canvas/BattleView/HUD/Timer/Time"), "00:59");
    // The half second keeps both readings away from a change of digit: 59.5 s reads 00:59 and 58.5
    // s reads 00:58.
    session().wait(1);
    EXPECT_EQ(session().text("BattleScene:Canvas/BattleView/HUD/Timer/Time"), "00:58");
    // The local clock rules: moving it on ends the sortie.
    session().clockJump(60);
    session().frames(1);
    // The jump of 60 s overshoots the 58.5 s left, yet the text stops at zero and does not go
    // negative.
    EXPECT_EQ(session().text("BattleScene:Canvas/BattleView/HUD/Timer/Time"), "00:00");
    EXPECT_EQ(prefInt("Battle_FinishTime"), 0);
}

TEST_F(SceneryTest, MissingFinishTimeEndsTheSortieOnTheFirstFrame) {
    prepare({.stage = 10102});
    // Written between prepare and launch, so the value is in place before the game starts.
    session().writePref("Battle_FinishTime", "0"); // none
    session().writePref("SceneState", "4");
    launch();
    ASSERT_TRUE(waitForScene("BattleScene", 5));
    session().frames(1);
    EXPECT_EQ(session().text("BattleScene:Canvas/BattleView/HUD/Timer/Time"), "00:00");
    EXPECT_TRUE(session().find("BattleScene:Canvas/BattleView/HUD/BattleEndAnimation")->activeSelf());
}

TEST(FlickBearing, CompassBearingsAndTheirWindows) {
    struct Case {
        eng::Vec3 to;
        int deg;
    };
    // Bearings run clockwise from straight up, which comes back as 360 and not 0. The last case is
    // about 0.57 degrees and gives 1, so the fraction is not simply cut off.
    for (Case c : {Case{{0, 100, 0}, 360}, Case{{100, 0, 0}, 90}, Case{{0, -100, 0}, 180},
                   Case{{-100, 0, 0}, 270}, Case{{100, 100, 0}, 45}, Case{{1, 100, 0}, 1}})
        EXPECT_EQ(FlickGesture::getDeg({0, 0, 0}, c.to), c.deg) << c.to.x << "," << c.to.y;
    FlickGesture f;
    // The window reaches 20 degrees to either side with its edges left out. Around 0 it has to
    // wrap: 341 and 1 pass, 340 does not.
    EXPECT_TRUE(f.validateFlickDeg(0, 360)); // straight up through the +360 window
    EXPECT_TRUE(f.validateFlickDeg(0, 1));
    EXPECT_TRUE(f.validateFlickDeg(0, 341));
    EXPECT_FALSE(f.validateFlickDeg(0, 340)); // the window is open at its edges
    EXPECT_FALSE(f.validateFlickDeg(90, 110));
    // A flick may last 0.5 s at most as tested here, and its length must lie strictly between 30
    // and 300.
    EXPECT_TRUE(f.validateFlick(0.5f, 31));
    EXPECT_FALSE(f.validateFlick(0.6f, 100)); // too slow
    EXPECT_FALSE(f.validateFlick(0.2f, 30));  // too short
    EXPECT_FALSE(f.validateFlick(0.2f, 300)); // too long
    // A touch allows a length of 20 inclusive. Since 21 fails here and 30 is still too short for a
    // flick, the two ranges do not meet.
    EXPECT_TRUE(f.validateTouch(0.5f, 20));
    EXPECT_FALSE(f.validateTouch(0.5f, 21));
}

TEST_F(SceneryTest, DeveloperFlickUpOnABossFellsItAtOnce) {
    startNew({.stage = 10103, .seconds = 600, .developer = true});
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the boss");
    auto* flick = enemy().node().get<FlickGesture>();
    ASSERT_NE(flick, nullptr);
    EXPECT_TRUE(flick->enabled());
    game().input().queuePointer({eng::PointerEvent::Down, {200, 100}});
    // Six frames are 0.1 s, and the finger travels 120 straight up, well inside the limits for
    // time, length and bearing.
    session().frames(6);
    game().input().queuePointer({eng::PointerEvent::Up, {200, 220}});
    session().frames(1);
    EXPECT_EQ(flick->lastMessage, "DeadEnemy");
    // Takes effect on the frame the finger lifts, without the thirty-frame delay of an ordinary
    // hit, and the saved BossHP follows at once.
    EXPECT_EQ(enemy().hp, 0);
    EXPECT_EQ(prefInt("BossHP"), 0);
    EXPECT_TRUE(logHas("♦だつえばあ長のクズ化に成功した！"));
    advanceUntil([&] { return atResult(); }, 5, "the result screen");
}

TEST_F(SceneryTest, WithoutDeveloperModeTheBossIgnoresFlicks) {
    startNew({.stage = 10103, .seconds = 600});
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the boss");
    // The gesture component sits on the enemy in either mode; developer mode only decides whether
    // it is enabled.
    EXPECT_FALSE(enemy().node().get<FlickGesture>()->enabled());
    game().input().queuePointer({eng::PointerEvent::Down, {200, 100}});
    session().frames(6);
    game().input().queuePointer({eng::PointerEvent::Up, {200, 220}});
    session().frames(1);
    // The boss's untouched value: the same swipe as in developer mode has taken nothing off.
    EXPECT_EQ(prefInt("BossHP"), 27);
}

TEST_F(SceneryTest, PetalsRiseOverTheTappedRestingMemberAndComeBackHidden) {
    startNew({.stage = 10102, .seconds = 600, .cost = 70, .power = 0, .rest = true});
    eng::Node* shower = session().find("BattleScene:Canvas/BattleView/Field/RestStage/FlowerShower");
    eng::Node* rest0 = session().find("BattleScene:Canvas/BattleView/Field/RestStage/Rest0");
    session().tap("BattleScene:Canvas/BattleView/Field/RestStage/Rest0");
    session().frames(1);
    // The whole shower moves to the tapped member, so the petals' local positions below are
    // measured from that member.
    EXPECT_FLOAT_EQ(shower->localPosition().x, rest0->localPosition().x);
    EXPECT_FLOAT_EQ(shower->localPosition().y, rest0->localPosition().y);
    session().wait(1.05);
    eng::Node* petal2 = shower->find("Petal2");
    EXPECT_TRUE(petal2->activeSelf());
    // The tolerances allow for a petal still in flight; a tenth of a second later it is hidden.
    EXPECT_NEAR(petal2->localPosition().x, 165 - 80, 5);
    EXPECT_NEAR(petal2->localPosition().y, 140, 8);
    session().wait(0.1);
    EXPECT_FALSE(petal2->activeSelf());
    // Local zero is the shower's own origin, so the hidden petal is back at its centre.
    EXPECT_EQ(petal2->localPosition(), (eng::Vec3{0, 0, 0}));
}

} // namespace
} // namespace battletest
