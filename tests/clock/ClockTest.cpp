// The device clock moved under a running sortie, a rest and the video cool-down: set back by a
// minute, an hour or a day (while the game runs, and while it is closed) the countdown stays a
// sane mm:ss no longer than the phase's own length, the stored end and the notification follow
// it, and the result or the recovery still comes and pays; set forward past the end they come at
// once. Also: a boss judgment is made once, however often the game is killed before its result.
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <regex>

namespace {

constexpr const char* kCountdown = "BattleScene:Canvas/BattleView/HUD/Timer/Time";
constexpr const char* kDeck = "StandbyScene:Canvas/Deck";
constexpr const char* kPlate = "WorldScene:Canvas/WorldSelect/PresentButton/Plate/Text";

constexpr double kMinute = 60, kHour = 3600, kDay = 86400;

enum class Kind { Sortie, Rest };

// A six-minute sortie (strategy 4001 on stage 10301, cost -16) or the three-minute rest.
struct Phase {
    Kind kind;
    double seconds() const { return kind == Kind::Sortie ? 6 * 60 : 3 * 60; }
    const char* name() const { return kind == Kind::Sortie ? "sortie" : "rest"; }
};

constexpr int kStage = 10301;
constexpr int kStartHp = 20, kStartCoin = 1000;

class ClockTest : public testsupport::GameTest {
  protected:
    // A returning player sends a sortie or a rest off from the deck panel, as in play.
    void depart(const Phase& p) {
        prepareSave({{"User_Tutorial", "4"},
                     {"User_ActiveStage", std::to_string(kStage)},
                     {"User_CurrentStage", std::to_string(kStage)},
                     {"User_SelectStage", std::to_string(kStage)},
                     {"User_CanRest", "1"},
                     {"User_HP", std::to_string(kStartHp)},
                     {"User_MaxHP", "100"},
                     {"User_Coin", std::to_string(kStartCoin)},
                     {"First_Rest", "1"},
                     {"SceneState", "0"}});
        launch();
        session().frames(2);
        {
            DataService& db = DataService::of(game());
            UserStage s;
            s.StageId = kStage;
            s.WeakType1 = 100;
            db.insert(s);
            UserWeapon w;
            w.ArmId = 10101;
            w.Lv = 3;
            db.insert(w);
            UserDeck d;
            d.ID = 1;
            d.StrategyId = 4001;
            db.update(d);
        }
        session().writePref("Active_Arm", "10101");
        session().writePref("SceneState", "3");
        game().scenes().load("StandbyScene");
        ASSERT_TRUE(waitForScene("StandbyScene", 2));
        session().frames(2);
        session().tap(std::string(kDeck) + (p.kind == Kind::Sortie ? "/GoAdventure" : "/RestButton"));
        ASSERT_TRUE(waitForScene("BattleScene", 2));
        session().frames(2);
        ASSERT_EQ(notes().size(), 1u);
        firstNote_ = notes().back();
    }
    // Kills the game, moves the clock while it is closed, starts it again (it resumes the phase).
    void reopenAfter(double clockSeconds) {
        session().kill();
        session().clockJump(clockSeconds);
        launch();
        ASSERT_TRUE(waitForScene("BattleScene", 5));
        session().frames(2);
    }
    std::string pref(const std::string& key) { return session().readPref(key).value_or("<missing>"); }
    long long prefInt(const std::string& key) { return std::stoll(pref(key)); }
    std::vector<headless::RecordingNotifications::Note>& notes() {
        return session().recorders().notifications->history;
    }
    // Seconds the countdown shows; fails the test on anything but two digits, a colon, two digits.
    int shownSeconds(const std::string& path = kCountdown) {
        std::string t = session().text(path);
        std::smatch m;
        static const std::regex mmss(R"((\d\d):(\d\d))");
        if (!std::regex_search(t, m, mmss) ||
            static_cast<std::size_t>(m.position(0)) != t.find_first_of("0123456789")) {
            ADD_FAILURE() << "countdown shows \"" << t << "\"";
            return -1;
        }
        int seconds = std::stoi(m[1]) * 60 + std::stoi(m[2]);
        EXPECT_LT(std::stoi(m[2]), 60) << t;
        return seconds;
    }
    double storedSecondsLeft() {
        return static_cast<double>(prefInt("Battle_FinishTime") - session().clock().localTicks()) /
               eng::kTicksPerSecond;
    }
    // The phase's countdown, its stored end and the notification stay within its own length.
    void expectBounded(const Phase& p) {
        int shown = shownSeconds();
        EXPECT_GE(shown, 0);
        EXPECT_LE(shown, p.seconds());
        EXPECT_LE(storedSecondsLeft(), p.seconds());
        EXPECT_GT(storedSecondsLeft(), 0);
        ASSERT_FALSE(notes().empty());
        auto& n = notes().back();
        EXPECT_EQ(n.id, 100);
        EXPECT_EQ(n.text, firstNote_.text);
        EXPECT_EQ(n.unixSeconds, eng::localTicksToUnixSeconds(prefInt("Battle_FinishTime"),
                                                              game().clock().utcOffsetSeconds()))
            << "the notification follows the stored end";
    }
    // The phase ends on its own within its length and pays: the result (coins, cost) or the rest
    // (recovery); SceneState 0 afterwards.
    void expectPaysWithin(const Phase& p, double maxSeconds) {
        const char* scene = p.kind == Kind::Sortie ? "ResultScene" : "RestScene";
        ASSERT_TRUE(waitForScene(scene, maxSeconds));
        session().frames(2);
        EXPECT_EQ(pref("SceneState"), "0");
        EXPECT_EQ(pref("Battle_FinishTime"), "0");
        if (p.kind == Kind::Sortie) {
            EXPECT_GT(prefInt("User_Coin"), kStartCoin) << "the stage coins are paid";
            EXPECT_EQ(prefInt("User_HP"), kStartHp - 16);
        } else {
            EXPECT_EQ(prefInt("User_HP"), kStartHp + 70);
        }
    }
    headless::RecordingNotifications::Note firstNote_;
};

const Phase kPhases[] = {{Kind::Sortie}, {Kind::Rest}};

} // namespace

TEST_F(ClockTest, ClockSetBackWhileRunningKeepsTheCountdownWithinTheLengthAndStillPays) {
    for (const Phase& p : kPhases)
        for (double back : {kMinute, kHour, kDay}) {
            SCOPED_TRACE(std::string(p.name()) + " set back " + std::to_string(back) + " s");
            freshSave();
            depart(p);
            session().wait(5);
            session().clockJump(-back);
            session().frames(2);
            expectBounded(p);
            expectPaysWithin(p, p.seconds() + 3);
        }
}

TEST_F(ClockTest, ClockSetBackWhileClosedKeepsTheCountdownWithinTheLengthAndStillPays) {
    for (const Phase& p : kPhases)
        for (double back : {kMinute, kHour, kDay}) {
            SCOPED_TRACE(std::string(p.name()) + " set back " + std::to_string(back) + " s");
            freshSave();
            depart(p);
            session().wait(5);
            reopenAfter(-back);
            expectBounded(p);
            // Killed again and reopened at once: the corrected end holds.
            double left = storedSecondsLeft();
            reopenAfter(0);
            EXPECT_NEAR(storedSecondsLeft(), left, 0.5);
            expectPaysWithin(p, p.seconds() + 3);
        }
}

TEST_F(ClockTest, ClockSetForwardPastTheEndEndsThePhaseAtOnce) {
    for (const Phase& p : kPhases)
        for (bool closed : {false, true}) {
            SCOPED_TRACE(std::string(p.name()) + (closed ? " while closed" : " while running"));
            freshSave();
            depart(p);
            session().wait(2);
            if (closed)
                reopenAfter(p.seconds() + kHour);
            else {
                session().clockJump(p.seconds() + kHour);
                session().frames(1);
            }
            EXPECT_EQ(pref("Battle_FinishTime"), "0");
            // Ended is ended: the clock set back again before the next screen opens changes
            // nothing.
            session().clockJump(-kDay);
            session().frames(1);
            EXPECT_EQ(pref("Battle_FinishTime"), "0");
            if (session().sceneLoaded("BattleScene")) {
                EXPECT_EQ(session().text(kCountdown), "00:00");
            }
            expectPaysWithin(p, 3);
        }
}

TEST_F(ClockTest, SmallSetBackWithinTheLengthIsKeptAsItIs) {
    // Set back by less than the time already run, the countdown grows by exactly that much and
    // nothing is rewritten.
    depart({Kind::Sortie});
    session().wait(100);
    std::int64_t end = prefInt("Battle_FinishTime");
    int before = shownSeconds();
    session().clockJump(-60);
    session().frames(1);
    EXPECT_NEAR(shownSeconds(), before + 60, 1);
    EXPECT_EQ(prefInt("Battle_FinishTime"), end);
    EXPECT_EQ(notes().size(), 1u);
}

// ---- the video cool-down across a kill ----

class VideoClockTest : public ClockTest {
  protected:
    // The world map of a player who has just watched the video (cool-down of 600 s stored).
    void openMap(double clockWhileClosed) {
        prepareSave({{"User_Tutorial", "4"}, {"First_Rest", "1"}, {"SceneState", "0"}});
        session().writePref("Movie_FinishTime",
                            std::to_string(session().clock().localTicks() + 600 * eng::kTicksPerSecond));
        session().clockJump(clockWhileClosed);
        launchOnMap();
    }
    // Launches and opens the world map, as the title's start does.
    void launchOnMap() {
        launch();
        session().frames(2);
        game().scenes().load("WorldScene");
        ASSERT_TRUE(waitForScene("WorldScene", 2));
        session().frames(2);
    }
};

TEST_F(VideoClockTest, ClockSetBackWhileClosedCapsTheCoolDownAndItStillEnds) {
    for (double back : {kHour, kDay}) {
        SCOPED_TRACE(back);
        freshSave();
        openMap(-back);
        int shown = shownSeconds(kPlate);
        EXPECT_GT(shown, 0);
        EXPECT_LE(shown, 600);
        double left = static_cast<double>(prefInt("Movie_FinishTime") - session().clock().localTicks()) /
                      eng::kTicksPerSecond;
        EXPECT_LE(left, 600) << "the corrected end is stored";
        session().kill();
        session().clockJump(601);
        launchOnMap();
        EXPECT_EQ(session().text(kPlate), "動画を見てやる気全回復！");
        EXPECT_EQ(pref("Movie_FinishTime"), "0");
    }
}

TEST_F(VideoClockTest, ClockSetForwardWhileClosedOffersTheVideoAtOnce) {
    openMap(601);
    EXPECT_EQ(session().text(kPlate), "動画を見てやる気全回復！");
    EXPECT_EQ(pref("Movie_FinishTime"), "0");
    EXPECT_TRUE(
        session().find("WorldScene:Canvas/WorldSelect/PresentButton")->get<eng::Button>()->interactable);
}

// ---- a boss judgment across a kill ----

class BossJudgmentTest : public ClockTest {
  protected:
    // A boss sortie on stage 10103 whose end passed while the game was closed, with hit points
    // left: the start-up resumes it and the judgment runs on its first frame.
    void resumeEndedBossSortie(float power) {
        prepareSave(
            {{"User_Tutorial", "4"},
             {"User_ActiveStage", "10103"},
             {"User_CurrentStage", "10103"},
             {"Battle_Power", fmt::format("{}", power)},
             {"Select_Strategy", "101"},
             {"Strategy_Cost", "-10"},
             {"isRest", "0"},
             {"BossHP", "12"},
             {"Battle_FinishTime", std::to_string(session().clock().localTicks() - eng::kTicksPerSecond)},
             {"SceneState", "4"}});
        launch();
        ASSERT_TRUE(waitForScene("BattleScene", 5));
        UserStage s;
        s.StageId = 10103;
        DataService::of(game()).insert(s);
        session().frames(2);
    }
    // The outcome the result screen reported ("true" / "false"), or "" before it opened.
    std::string clearReported() {
        for (auto& e : session().recorders().analytics->events)
            if (e.name == "Challenge_Stage") return e.values.at("isClear");
        return "";
    }
};

TEST_F(BossJudgmentTest, AKillBeforeTheResultNeverRollsTheJudgmentAgain) {
    // Rates across the range; the fake clock makes each first roll the same on every run. Killed
    // in the middle of the judgment's show, the reopened sortie must come to the same outcome.
    int lost = 0, won = 0;
    for (float power : {5.0f, 20.0f, 35.0f, 50.0f, 65.0f, 80.0f, 95.0f})
        for (double killAfter : {0.2, 1.5, 3.5}) {
            SCOPED_TRACE(fmt::format("rate {} killed after {} s", power, killAfter));
            freshSave();
            resumeEndedBossSortie(power);
            std::string bossHp = pref("BossHP");
            ASSERT_TRUE(bossHp == "0" || bossHp == "27") << bossHp;
            bool firstWon = bossHp == "0";
            (firstWon ? won : lost)++;
            session().wait(killAfter);
            ASSERT_FALSE(session().sceneLoaded("ResultScene"));
            session().kill();
            session().clockJump(30);
            launch();
            ASSERT_TRUE(waitForScene("ResultScene", 15));
            session().frames(2);
            EXPECT_EQ(pref("BossHP"), bossHp);
            EXPECT_EQ(clearReported(), firstWon ? "true" : "false");
        }
    EXPECT_GT(lost, 0);
    EXPECT_GT(won, 0);
}

// ---- a result set-up cut short ----

TEST_F(ClockTest, AResultThatFailsLeavesTheSaveAsItWasAndPaysNothing) {
    // A result whose set-up fails (here the active stage has no table) is one game action taken
    // back whole: nothing of the sortie is settled, paid or marked done, at this start or the next.
    prepareSave({{"User_Tutorial", "4"},
                 {"User_ActiveStage", "0"},
                 {"Battle_Power", "50"},
                 {"Select_Strategy", "101"},
                 {"Battle_FinishTime", "0"},
                 {"User_Coin", "500"},
                 {"SceneState", "4"}});
    for (int start = 0; start < 2; ++start) {
        launch();
        EXPECT_THROW(session().wait(5), eng::FrameError) << "the result cannot be shown";
        session().kill();
        EXPECT_EQ(pref("SceneState"), "4");
        EXPECT_EQ(pref("User_Coin"), "500");
        EXPECT_EQ(pref("User_Tutorial"), "4");
    }
}
