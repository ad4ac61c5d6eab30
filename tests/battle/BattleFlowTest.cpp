// The battle scene's flow: set-up of a new, resumed and rest sortie, the end of the sortie (also
// when it passed while the game was closed), the boss judgment, encounters, the motivation
// preview, taps and the quit question.
#include "BattleFixture.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "engine/Widgets.h"

namespace battletest {
namespace {

// The winning judgment has three wordings, and any one of them in the log counts. Tests use it
// both ways: to prove that a judgment was won and that none was announced.
bool hasJudgmentWinLine(const std::vector<std::string>& lines, const std::string& boss) {
    for (int i = 0; i < 3; ++i)
        if (std::find(lines.begin(), lines.end(), BattleScreen::judgmentLine(i, boss)) != lines.end())
            return true;
    return false;
}

class BattleFlowTest : public BattleTest {};

TEST_F(BattleFlowTest,
       OrdinarySortieWhoseEndPassedWhileClosedShowsTheEndBannerAndTheResultAboutOneSecondLater) {
    resume({.stage = 10102, .seconds = -120});
    EXPECT_TRUE(session().find("BattleScene:Canvas/BattleView/HUD/BattleEndAnimation")->activeSelf());
    // The end time is cleared to 0 once the end has been handled. Other tests here wait for this 0
    // as the sign that the sortie is over.
    EXPECT_EQ(prefInt("Battle_FinishTime"), 0);
    EXPECT_EQ(session().text("BattleScene:Canvas/BattleView/HUD/Timer/Time"), "00:00");
    // The count starts after resume() has already run a frame of the scene, hence the tolerance of
    // 0.1 s.
    double t = secondsUntil([&] { return atResult(); }, 5, "the result screen");
    EXPECT_NEAR(t, 1.0, 0.1);
    EXPECT_EQ(effectCount("s_15"), 1); // the end is handled once although the countdown calls every frame
}

// The stored BossHP drops to 0 as soon as the judgment is won, while the enemy on the screen still
// has to take the blow and fade. The save is thus right even if the game is closed during the
// animation.
TEST_F(BattleFlowTest, BossSortieWhoseEndPassedWithHitPointsLeftIsJudgedAtOnce) {
    resume({.stage = 10103, .seconds = -60, .power = 100, .bossHP = 12});
    EXPECT_TRUE(manager().isWin);
    EXPECT_TRUE(hasJudgmentWinLine(logLines(), "だつえばあ長"));
    EXPECT_EQ(prefInt("BossHP"), 0);
    EXPECT_TRUE(session().find("BattleScene:Canvas/CriticalEffect")->activeSelf()); // the finishing blow
    // The blow empties the boss, it fades, and the end banner leads to the result.
    advanceUntil([&] { return logHas("♦だつえばあ長のクズ化に成功した！"); }, 8, "the boss to fall");
    EXPECT_EQ(enemy().hp, 0);
    advanceUntil([&] { return atResult(); }, 5, "the result screen");
}

// A missing end time is treated as an end already reached: the roll takes place at once, although
// `seconds` still has its default of 180.
TEST_F(BattleFlowTest, ABossSortieWithoutAStoredEndTimeIsJudgedByItsRoll) {
    resume({.stage = 10103, .power = 100, .bossHP = 27, .endStored = false});
    EXPECT_TRUE(manager().isWin) << "rate 100 wins the roll";
    EXPECT_TRUE(hasJudgmentWinLine(logLines(), "だつえばあ長"));
    EXPECT_FALSE(logHas("♦おや...てきのようすが...！"));
    EXPECT_EQ(prefInt("BossHP"), 0);
}

// The lost judgment is stored as Battle_BossJudged 1, so closing and reopening the game cannot win
// a second roll. The flag lasts until a new sortie starts.
TEST_F(BattleFlowTest, ALostJudgmentPlaysAgainWithoutARollAfterARestartUntilANewSortie) {
    resume({.stage = 10103, .seconds = -1, .power = -1, .bossHP = 12});
    EXPECT_EQ(prefInt("Battle_BossJudged"), 1);
    session().kill();
    // If the restart rolled again, this rate would win and the checks below would fail; that is
    // how the test tells a replayed loss from a new roll.
    session().writePref("Battle_Power", "100"); // a new roll would now be won
    session().launch();
    ASSERT_TRUE(waitForScene("BattleScene", 5));
    session().frames(1);
    EXPECT_FALSE(manager().isWin);
    EXPECT_TRUE(logHas("♦おや...てきのようすが...！"));
    EXPECT_FALSE(hasJudgmentWinLine(logLines(), "だつえばあ長"));
    // The loss put the boss back to its full 27, and the replay leaves that as it is.
    EXPECT_EQ(prefInt("BossHP"), 27);

    // The next boss sortie forgets the old judgment and rolls afresh.
    session().kill();
    // The same save goes on here without being emptied, so the 0 below can only come from the new
    // sortie's own set-up.
    startNew({.stage = 10103, .seconds = 600, .power = 100});
    EXPECT_EQ(prefInt("Battle_BossJudged"), 0);
}

TEST_F(BattleFlowTest, LostJudgmentLeavesBossHP27AndReachesTheResultAboutSixSecondsLater) {
    // A rate below every roll loses.
    resume({.stage = 10103, .seconds = -1, .power = -1, .bossHP = 12});
    EXPECT_EQ(prefInt("BossHP"), 27);
    EXPECT_TRUE(logHas("♦おや...てきのようすが...！"));
    EXPECT_FALSE(manager().isWin);
    // The time is taken in two parts, up to the banner and from there to the result, so that the
    // log and the fallen party can be checked in between.
    double t = secondsUntil(
        [&] { return session().find("BattleScene:Canvas/BattleView/HUD/BattleEndAnimation")->activeSelf(); },
        10, "the end banner");
    auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "♦パーティは全滅した..."), 1); // three falls, one wipe
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(member(i).state, BattleCharacter::Dead);
    t += secondsUntil([&] { return atResult(); }, 10, "the result screen");
    // hop 0.5 + shake 2 + fall 0.5 + 2 after the wipe line + 1
    EXPECT_NEAR(t, 6.0, 0.15);
    EXPECT_EQ(prefInt("BossHP"), 27);
}

// Rate -1 would lose any judgment, so the clear at the end can only come from the boss having been
// beaten in the fight.
TEST_F(BattleFlowTest, BossBeatenBeforeTheEndTimeIsAClearWithoutJudgment) {
    startNew({.stage = 10103, .seconds = 40, .power = -1});
    // The save held no BossHP, so the start of a new boss sortie wrote the full 27.
    EXPECT_EQ(prefInt("BossHP"), 27);
    EXPECT_EQ(effectCount("s_13"), 1);
    EXPECT_TRUE(session().find("BattleScene:Canvas/BattleView/HUD/WarningAnimation")->activeSelf());
    // The boss starts at the edge and walks in. A resumed fight has it standing at kEnemyStopX
    // from the first frame.
    EXPECT_NEAR(enemy().node().localPosition().x, BattleScreen::kEnemyEnterX, 3.0f); // one frame's step in
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the boss to arrive");
    EXPECT_TRUE(logHas("♦だつえばあ長があらわれた！"));
    enemy().startDamage(2);
    advanceUntil([&] { return manager().state == BattleScreen::Win; }, 2, "the boss to fall");
    EXPECT_EQ(prefInt("BossHP"), 0);
    // The party walks on and no other enemy comes.
    advanceUntil([&] { return manager().state == BattleScreen::Default; }, 12, "the walking phase");
    // Long enough for an ordinary sortie's walk to have met somebody; with the boss beaten, the
    // state must stay Default and the enemy hidden.
    session().wait(15);
    EXPECT_EQ(manager().state, BattleScreen::Default);
    EXPECT_FALSE(enemy().node().activeSelf());
    advanceUntil([&] { return prefInt("Battle_FinishTime") == 0; }, 20, "the end");
    EXPECT_FALSE(hasJudgmentWinLine(logLines(), "だつえばあ長"));
    EXPECT_FALSE(logHas("♦おや...てきのようすが...！"));
    EXPECT_TRUE(session().find("BattleScene:Canvas/BattleView/HUD/BattleEndAnimation")->activeSelf());
    advanceUntil([&] { return atResult(); }, 2, "the result screen");
    EXPECT_EQ(prefInt("BossHP"), 0);
}

// The hit points come from the save and the maximum from the boss, so the gauge shows 9 / 27, a
// third, and not a full bar.
TEST_F(BattleFlowTest, ResumedBossFightStartsAtTheStoredHitPointsWithTheBossInPlace) {
    resume({.stage = 10103, .seconds = 120, .bossHP = 9});
    EXPECT_EQ(enemy().hp, 9);
    EXPECT_EQ(enemy().hpMax, 27);
    EXPECT_NEAR(enemy().node().localPosition().x, BattleScreen::kEnemyStopX, 3.0f);
    session().frames(1);
    EXPECT_EQ(manager().state, BattleScreen::Battle);
    // Leaves the gauge time to settle at its value before it is measured.
    session().wait(0.5);
    EXPECT_NEAR(enemy().bossGauge->node().localScale().x, 9.0f / 27.0f, 1e-4);
    EXPECT_EQ(session().recorders().audio->currentMusic(), "boss_1");
}

// The tutorial's second step gives the same stage's boss 10 hit points where it otherwise has 27,
// and both the stored value and the maximum follow. The success rate is hidden as well.
TEST_F(BattleFlowTest, TutorialStepTwoBossHasTenHitPoints) {
    startNew({.stage = 10103, .seconds = 100, .tutorial = 2});
    EXPECT_EQ(prefInt("BossHP"), 10);
    EXPECT_EQ(enemy().hpMax, 10);
    EXPECT_FALSE(session().find("BattleScene:Canvas/BattleView/HUD/BattleRate")->activeSelf());
}

// The stored 57.26 is rounded for display to 57.3.
TEST_F(BattleFlowTest, NewOrdinarySortieAnnouncesItselfAndShowsTheRateWithOneDecimal) {
    startNew({.stage = 10102, .seconds = 100, .power = 57.26f});
    EXPECT_TRUE(logHas("♦侵略を開始した！"));
    EXPECT_TRUE(session().find("BattleScene:Canvas/BattleView/HUD/BattleStartAnimation")->activeSelf());
    EXPECT_EQ(session().find("BattleScene:Canvas/BattleView/HUD/BattleRate/Text")->get<eng::Text>()->text(),
              "侵略成功率:<color=#ffd700>57.3%</color>");
    // The standby screen left 3 here; the scene's set-up moved it to 4, and from then on a restart
    // returns to this sortie.
    EXPECT_EQ(prefInt("SceneState"), 4);
    EXPECT_EQ(prefInt("Battle_BGM"), 1);
    EXPECT_EQ(manager().state, BattleScreen::Default);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(member(i).state, BattleCharacter::Walk);
}

// Without a stage row the coin rate falls back to 1 and the missing number goes to the log, while
// the countdown still leads to the result.
TEST_F(BattleFlowTest, AStageMissingFromTheTablesStillRunsToItsEnd) {
    // World 9 has no stage table in this version.
    startNew({.stage = 90101, .seconds = 3});
    EXPECT_TRUE(session().recorders().log->contains("90101"));
    EXPECT_EQ(manager().coinRate, 1);
    advanceUntil([&] { return atResult(); }, 6, "the result screen");
}

// The border lies between 10 and 11: a roll up to 10 lets the party walk on, a higher one brings
// an enemy.
TEST_F(BattleFlowTest, EncounterRollDecidesWhetherTheWalkMeetsAnEnemy) {
    struct Case {
        int roll;
        bool meets;
    };
    for (Case c : {Case{0, false}, Case{10, false}, Case{11, true}, Case{99, true}}) {
        SCOPED_TRACE(c.roll);
        freshGame();
        startNew({.stage = 10102, .seconds = 600});
        // These three lines set the roll's result and bring the moment of decision close, so the
        // case depends neither on chance nor on the random length of the walk.
        manager().encounterTime = -10;
        manager().encounterRoll = c.roll;
        manager().timeleft = 0;
        bool met = false;
        // Up to 2700 frames, 45 s at 60 frames a second. A meeting ends the loop early, while a
        // case without one has to last through all of it.
        for (int i = 0; i < 60 * 45 && !met; ++i) {
            session().frames(1);
            met = manager().state != BattleScreen::Default;
        }
        EXPECT_EQ(met, c.meets);
        if (c.meets) {
            EXPECT_TRUE(enemy().node().activeSelf());
        }
    }
}

TEST_F(BattleFlowTest, TheFirstTutorialSortieMeetsItsFirstEnemyWithinSecondsAndLaterWalksAsUsual) {
    startNew({.stage = 10101, .seconds = 30, .tutorial = 1});
    // secondsUntil gives up at 5 s; the line after it sets the real limit of 3.5 s.
    double met = secondsUntil([&] { return manager().state != BattleScreen::Default; }, 5, "the first enemy");
    EXPECT_LE(met, 3.5);
    EXPECT_TRUE(enemy().node().activeSelf());
    // A later sortie walks 10 to 39 s before its first meeting.
    freshGame();
    startNew({.stage = 10102, .seconds = 600});
    // The walk still ahead is kept as a negative number of seconds, so -10 or lower means at least
    // 10 s.
    EXPECT_LE(manager().encounterTime, -10);
}

// A negative cost is taken off the bar's end, a positive one, which comes with a rest, is added
// after it. With 80 of 100 and cost -20 the bar shrinks to 0.6 of the frame and a red piece fills
// 0.6 to 0.8. With 50 and +70 the band would reach 1.2, so it stops at the frame's end.
TEST_F(BattleFlowTest, MotivationPreviewMarksTheCostOrTheGain) {
    struct Case {
        int hp, cost;
        bool shown;
        // The size of the cost over the maximum of 100, before any cut at the ceiling; the checks
        // below apply the cut themselves.
        float ratio; // of the frame's width
    };
    // A gain that passes the ceiling is marked up to it; at the ceiling there is nothing to mark.
    for (Case c : {Case{50, 70, true, 0.7f}, Case{50, 30, true, 0.3f}, Case{80, -20, true, 0.2f},
                   Case{100, 40, false, 0.4f}, Case{0, 30, true, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.cost);
        freshGame();
        // A positive cost is a gain and comes with a rest, so the case's sign also chooses the
        // kind of sortie.
        startNew(
            {.stage = 10102, .seconds = 200, .hp = c.hp, .maxHp = 100, .cost = c.cost, .rest = c.cost > 0});
        eng::Node* gauge = session().find("BattleScene:Canvas/Headder/HP/Gauge");
        eng::Node* cv = gauge->find("CostVolume");
        ASSERT_NE(cv, nullptr);
        EXPECT_EQ(cv->activeSelf(), c.shown);
        float frame = gauge->find("Frame")->size().x;
        float base = manager().baseWidth;
        EXPECT_NEAR(base, frame * c.hp / 100.0f, 0.01f);
        float width = frame * c.ratio;
        float volume = gauge->find("Volume")->size().x;
        if (c.cost < 0) {
            EXPECT_NEAR(cv->size().x, width, 0.01f);
            // The red piece starts where the shortened bar ends, so that together they are as long
            // as the motivation before the cost.
            EXPECT_NEAR(cv->localPosition().x, base - width, 0.01f);
            EXPECT_NEAR(volume, base - width, 0.01f);
            EXPECT_EQ(cv->get<eng::Image>()->sprite(), "Headder/motivation_gage_red");
            continue;
        }
        // The bar stays as long as the motivation there is; the gain is a band of its own from
        // the bar's end (over its last 5 px) to the motivation after the rest, at most the frame.
        EXPECT_NEAR(volume, base, 0.01f);
        // Placed after the bar's own check, so the case at the ceiling still proves that the bar
        // keeps its full length.
        if (!c.shown) continue;
        // An empty bar has no end to overlap, and without this case the band would start at -5,
        // outside the frame.
        float left = base <= 0 ? 0 : base - 5;
        EXPECT_NEAR(cv->localPosition().x, left, 0.01f);
        EXPECT_NEAR(cv->localPosition().x + cv->size().x, std::min(base + width, frame), 0.01f);
        EXPECT_EQ(cv->get<eng::Image>()->sprite(), BattleScreen::kGainSprite);
        EXPECT_EQ(cv->color(), (eng::Color{1, 1, 1, 1})); // opaque: nothing of the bar mixes in
    }
}

// A rest uses the same scene with other parts: its own stage, label, log state and music, and no
// success rate. Its end goes straight to the rest screen, where a sortie first shows the end
// banner.
TEST_F(BattleFlowTest, RestShowsTheRestingPartyAndEndsInTheRestScreenAtOnce) {
    startNew({.stage = 10102, .seconds = 5, .cost = 70, .power = 0, .rest = true});
    EXPECT_EQ(manager().state, BattleScreen::Rest);
    EXPECT_FALSE(session().find("BattleScene:Canvas/BattleView/Field/BattleStage")->activeSelf());
    EXPECT_TRUE(session().find("BattleScene:Canvas/BattleView/Field/RestStage")->activeSelf());
    EXPECT_FALSE(session().find("BattleScene:Canvas/BattleView/HUD/BattleRate")->activeSelf());
    EXPECT_EQ(session().text("BattleScene:Canvas/BattleView/HUD/Timer/Label"), "休憩完了まで残り");
    EXPECT_EQ(log().state, BattleLog::Rest);
    EXPECT_EQ(prefInt("Battle_BGM"), 12);
    EXPECT_EQ(session().recorders().audio->currentMusic(), "b_12");
    EXPECT_TRUE(logHas("♦休憩をはじめた！"));
    // A tap makes petals rise over that member instead of a hop.
    session().tap("BattleScene:Canvas/BattleView/Field/RestStage/Rest1");
    session().frames(1);
    EXPECT_TRUE(
        session().find("BattleScene:Canvas/BattleView/Field/RestStage/FlowerShower/Petal0")->activeSelf());
    // Waits for the battle scene to go, up to 8 s for a rest of 5, and then checks which scene
    // took its place.
    advanceUntil([&] { return !inBattle(); }, 8, "the end of the rest");
    EXPECT_TRUE(session().sceneLoaded("RestScene"));
    EXPECT_EQ(prefInt("Battle_FinishTime"), 0);
}

TEST_F(BattleFlowTest, TapsHopInPlaceWhileWalkingAndAreIgnoredDuringAFight) {
    startNew({.stage = 10102, .seconds = 600});
    // Counted beforehand, since the recorder keeps every play so far and the tap should add
    // exactly one.
    int before = effectCount("s_16");
    session().tap("BattleScene:Canvas/BattleView/Field/BattleStage/Chara1");
    session().wait(0.5);
    EXPECT_EQ(effectCount("s_16"), before + 1);
    EXPECT_EQ(member(1).state, BattleCharacter::Walk); // it keeps walking
    // In all 1.1 s after the tap the hop is over, and the member must be back at its home position
    // with no drift left from the jump.
    session().wait(0.6);
    eng::Vec3 home = BattleCharacter::homeOf(1);
    EXPECT_NEAR(member(1).node().position().x, home.x, 1e-3);
    EXPECT_NEAR(member(1).node().position().y, home.y, 1e-3);
    // In a fight the party does not listen.
    manager().setEncounter(1);
    advanceUntil([&] { return manager().state == BattleScreen::Battle; }, 5, "the fight");
    int during = effectCount("s_16");
    // Taps the field's whole tap area, so the unchanged count speaks for the party as a group and
    // not for one member.
    session().tap("BattleScene:Canvas/BattleView/Field/TapArea");
    session().frames(1);
    EXPECT_EQ(effectCount("s_16"), during);
}

// Goes through both answers: "no" closes the question, plays s_2 and asks for no quit, and "yes"
// does ask for it.
TEST_F(BattleFlowTest, BackKeyAsksBeforeQuittingAndTheNextStartResumesTheSortie) {
    startNew({.stage = 10102, .seconds = 600});
    session().back();
    session().frames(1);
    EXPECT_TRUE(session().visibleText("アプリを終了しますか？"));
    session().tapLabel("いいえ");
    session().frames(1);
    EXPECT_FALSE(session().visibleText("アプリを終了しますか？"));
    EXPECT_GE(effectCount("s_2"), 1);
    EXPECT_FALSE(session().recorders().app->quitRequested());
    session().back();
    session().frames(1);
    session().tapLabel("はい");
    session().frames(1);
    EXPECT_TRUE(session().recorders().app->quitRequested());
    // The recorder just notes the request, so the test ends the process itself. The save still
    // says that a sortie is running, which makes the next launch go back to it.
    session().kill();
    session().launch();
    ASSERT_TRUE(waitForScene("BattleScene", 5));
    session().frames(1);
    EXPECT_FALSE(logHas("♦侵略を開始した！")); // resumed, not started again
    EXPECT_TRUE(inBattle());
}

} // namespace
} // namespace battletest
