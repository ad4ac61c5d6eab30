// The result scene headless: outcome, stars, best rank, weaknesses revealed with their "New"
// marks, coins with the share double, motivation, the next stage, stories and tutorial steps,
// analytics, music, and where a tap leads.
#include "aftermath/ResultScreen.h"
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "shell/SystemBase.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const std::string kResultCanvas = "ResultScene:Canvas";

// One finished sortie as the save describes it. The defaults put the played stage at the frontier
// (stage equals current), with a weapon whose attribute matches the stage's weakness 1; a test
// changes just the fields it is about.
struct Sortie {
    int stage = 10301;
    std::string rate = "95";
    int strategy = 101; // cost -10, attribute 1
    int arm = 10101;    // attribute 1
    int tutorial = 4;
    // The furthest stage reached. A value beyond `stage` makes the sortie a replay.
    int current = 10301;
    // Player keys written over the ones openResult makes, so they can add a key or replace a
    // default such as User_HP.
    std::map<std::string, std::string> extra;
};

class ResultTest : public testsupport::GameTest {
  protected:
    // A returning player whose sortie on `s.stage` has just ended, with the stage's record as the
    // stage list made it (weaknesses 100 "not found yet" above 10299).
    void openResult(const Sortie& s, int recordRank = 0) {
        std::map<std::string, std::string> prefs = {
            {"User_Tutorial", std::to_string(s.tutorial)},
            {"SceneState", "0"},
            {"User_ActiveStage", std::to_string(s.stage)},
            {"User_CurrentStage", std::to_string(s.current)},
            {"User_SelectStage", std::to_string(s.stage)},
            {"Battle_Power", s.rate},
            {"Select_Strategy", std::to_string(s.strategy)},
            {"Active_Arm", std::to_string(s.arm)},
            {"User_Coin", "100"},
            {"User_HP", "100"},
            {"User_MaxHP", "100"},
            {"User_Star", "0"},
        };
        // Applied last so that the test's own values win over the defaults above.
        for (auto& [k, v] : s.extra)
            prefs[k] = v;
        prepareSave(prefs);
        launch();
        session().frames(2);
        // Start-up has already run with state 0; a 4 before launch would send it back into the
        // battle.
        session().writePref("SceneState", "4"); // the battle has just ended
        {
            // The rows need the running game's data service, so they come after launch, and they
            // must be in place before the result scene loads and looks up the stage and the
            // weapon.
            UserStage r;
            r.StageId = s.stage;
            r.Rank = recordRank;
            // A slot left at 0 stands for no weakness, and its icon stays hidden. 100 holds the
            // place of one not found yet, and a smaller number is the weakness already known.
            int slots[5] = {0, 0, 0, 0, 0};
            if (s.stage == 10301) slots[0] = 100;
            if (s.stage == 10103) slots[0] = 3, slots[1] = 5;
            if (s.stage == 10503) slots[0] = 100, slots[1] = 100;
            r.WeakType1 = slots[0];
            r.WeakType2 = slots[1];
            db().insert(r);
            UserWeapon w;
            w.ArmId = s.arm;
            w.Lv = 3;
            db().insert(w);
            game().scenes().load("ResultScene");
        }
        ASSERT_TRUE(waitForScene("ResultScene", 2));
        session().frames(2);
    }
    DataService& db() { return DataService::of(game()); }
    // Hands back a copy of the row as it is now; ask again after anything that may change it. A
    // stage without a row throws, so a test cannot go on with an empty record.
    UserStage record(int stageId) {
        for (const UserStage& r : db().read<UserStage>())
            if (r.StageId == stageId) return r;
        throw std::runtime_error("no record of stage " + std::to_string(stageId));
    }
    eng::Node& node(const std::string& path) {
        eng::Node* n = session().find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    std::string rawText(const std::string& path) { return node(path).get<eng::Text>()->text(); }
    std::string sprite(const std::string& path) { return node(path).get<eng::Image>()->sprite(); }
    bool active(const std::string& path) { return node(path).activeInHierarchy(); }
    std::string pref(const std::string& key) { return session().readPref(key).value_or("<missing>"); }
    // Reads the screen's own outcome (isWin, rank, lastRoll) next to what it shows. Take it before
    // tapThrough, which leads away from this scene.
    ResultScreen& result() { return *node(kResultCanvas).get<ResultScreen>(); }
    // Collects the matching events in the order they were recorded, so the size tells whether the
    // sortie was reported once and back() is the latest report.
    std::vector<std::map<std::string, std::string>> challengeEvents() {
        std::vector<std::map<std::string, std::string>> out;
        for (auto& e : session().recorders().analytics->events)
            if (e.name == "Challenge_Stage") out.push_back(e.values);
        return out;
    }
    bool played(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    // Taps and gives the screen 0.3 s to react. It does not wait for the next scene; the caller
    // does that with waitForScene.
    void tapThrough() {
        session().tap(kResultCanvas + "/TapArea");
        session().wait(0.3);
    }
};

// Follows one win through everything the screen settles: record, stars, coins, motivation, next
// stage, report, sounds and the way out.
TEST_F(ResultTest, WonSortieAtTheFrontier) {
    openResult({});
    ResultScreen& r = result();
    EXPECT_TRUE(r.isWin);
    EXPECT_EQ(r.rank, 3);
    for (const char* s : {"Star1", "Star2", "Star3"})
        EXPECT_EQ(sprite(kResultCanvas + "/Result/Stars/" + s), "Stage/get_star") << s;
    EXPECT_FALSE(active(kResultCanvas + "/ResultBackGround"));
    EXPECT_EQ(sprite(kResultCanvas + "/Result/ResultPanel"), "result_clear");

    // Best rank and stars through the header; the weakness found, marked new.
    UserStage rec = record(10301);
    EXPECT_EQ(rec.Rank, 3);
    // The slot held 100 before the sortie. The weapon's attribute 1 hits the weakness, so the slot
    // now names it.
    EXPECT_EQ(rec.WeakType1, 1);
    EXPECT_EQ(pref("User_Star"), "3");
    EXPECT_TRUE(active(kResultCanvas + "/Result/Card/Weak/Weak1/New"));
    EXPECT_EQ(sprite(kResultCanvas + "/Result/Card/Weak/Weak1/Icon"), "Weak/weak1");
    EXPECT_FALSE(active(kResultCanvas + "/Result/Card/Weak/Weak2"));

    // Weapon line, coins (60 × 0.7..1.2), motivation 100 − 10.
    EXPECT_EQ(rawText(kResultCanvas + "/Result/Card/ArmText"), "あついバット...<color=#FF9F27>95%</color>");
    // The payout is random within its factor, so the test takes the real gain from the starting
    // 100, checks the range (60 × 0.7 = 42 to 60 × 1.2 = 72) and then expects that same number in
    // the coin line.
    int coins = std::stoi(pref("User_Coin")) - 100;
    EXPECT_GE(coins, 42);
    EXPECT_LE(coins, 72);
    EXPECT_EQ(session().text(kResultCanvas + "/Result/Card/CoinText"),
              "..." + std::to_string(coins) + "カルマ");
    EXPECT_EQ(pref("User_HP"), "90");
    EXPECT_FALSE(session().text(kResultCanvas + "/Result/Advice/AdviceText").empty());

    // Next stage, sortie over.
    EXPECT_EQ(pref("User_CurrentStage"), "10302");
    EXPECT_EQ(pref("User_SelectStage"), "10302");
    EXPECT_EQ(pref("User_ActiveStage"), "0");
    EXPECT_EQ(pref("SceneState"), "0");
    EXPECT_EQ(pref("Battle_GetCoin"), "0");

    // Reported once, with every value known.
    auto events = challengeEvents();
    // An assertion, since events[0] below must not be read from an empty list.
    ASSERT_EQ(events.size(), 1u);
    // Compares the whole map, so a missing, extra or renamed value fails as well as a wrong one.
    EXPECT_EQ(events[0], (std::map<std::string, std::string>{{"isClear", "true"},
                                                             {"StageId", "10301"},
                                                             {"Rank", "3"},
                                                             {"Percent", "95"},
                                                             {"Arm", "10101"},
                                                             {"Strategy", "101"}}));

    auto& audio = *session().recorders().audio;
    EXPECT_TRUE(played(audio.musicStarts, "b_10"));
    // Checked before and after the wait to show that the sound comes late: not with the music at
    // the start, but within 6.1 s.
    EXPECT_FALSE(played(audio.effects, "s_19"));
    session().wait(6.1);
    EXPECT_TRUE(played(audio.effects, "s_19"));

    tapThrough();
    EXPECT_TRUE(played(audio.effects, "s_1"));
    EXPECT_TRUE(waitForScene("WorldScene", 2));
}

// A loss still takes the strategy's cost and pays coins, but leaves rank, stars and frontier as
// they were.
TEST_F(ResultTest, FailureStillPaysCostsAndReveals) {
    // A boss stage whose boss still stands is lost, whatever the rate.
    Sortie s;
    s.stage = 10103; // weaknesses 3 and 5, shown from the start in region 1's first areas
    s.current = 10103;
    s.arm = 10301; // attribute 3
    // Three hit points left decide the outcome here, although the rate is still the default 95.
    s.extra = {{"BossHP", "3"}};
    openResult(s);
    ResultScreen& r = result();
    EXPECT_FALSE(r.isWin);
    EXPECT_EQ(r.rank, 0);
    EXPECT_EQ(sprite(kResultCanvas + "/Result/Stars/Star1"), "Stage/blank_star");
    EXPECT_EQ(sprite(kResultCanvas + "/Result/ResultPanel"), "result_faild");
    // This background belongs to the loss; on a win the node stays inactive.
    EXPECT_TRUE(active(kResultCanvas + "/ResultBackGround"));
    EXPECT_EQ(sprite(kResultCanvas + "/ResultBackGround"), "BackGround/result_faild_bg");
    EXPECT_TRUE(played(session().recorders().audio->musicStarts, "b_11"));

    int coins = std::stoi(pref("User_Coin")) - 100;
    // The upper end follows from the same factor: 70 × 1.2 = 84.
    EXPECT_GE(coins, 49); // 70 × 0.7
    EXPECT_LE(coins, 84);
    EXPECT_EQ(pref("User_HP"), "90");
    EXPECT_EQ(record(10103).Rank, 0);
    EXPECT_EQ(pref("User_Star"), "0");
    EXPECT_EQ(pref("User_CurrentStage"), "10103");
    // After a loss the stage stays active, while a win sets this key to 0. SceneState returns to 0
    // in both cases.
    EXPECT_EQ(pref("User_ActiveStage"), "10103");
    EXPECT_EQ(pref("SceneState"), "0");
    EXPECT_EQ(challengeEvents().back().at("isClear"), "false");

    tapThrough();
    EXPECT_TRUE(waitForScene("WorldScene", 2));
}

// The weapon keeps the default attribute 1, which matches the second weakness and not the first.
// So just slot two changes from 100 to 1 and gets the mark, and slot one keeps the icon for "not
// found yet".
TEST_F(ResultTest, FailureRevealsAWeaknessMarkedNew) {
    Sortie s;
    s.stage = 10503; // a boss stage (weaknesses 7 and 1, both not found yet)
    s.current = 10503;
    s.extra = {{"BossHP", "1"}};
    openResult(s);
    EXPECT_FALSE(result().isWin);
    UserStage rec = record(10503);
    EXPECT_EQ(rec.WeakType1, 100);
    EXPECT_EQ(rec.WeakType2, 1);
    EXPECT_FALSE(active(kResultCanvas + "/Result/Card/Weak/Weak1/New"));
    EXPECT_EQ(sprite(kResultCanvas + "/Result/Card/Weak/Weak1/Icon"), "Weak/weak100");
    EXPECT_TRUE(active(kResultCanvas + "/Result/Card/Weak/Weak2/New"));
    EXPECT_EQ(sprite(kResultCanvas + "/Result/Card/Weak/Weak2/Icon"), "Weak/weak1");
    EXPECT_EQ(pref("User_CurrentStage"), "10503");
}

// With the boss at 0 the win is settled beforehand. lastRoll stays at -1, the sign that no roll
// was made, and the rate of 59.9 then counts for the stars alone: it gives one.
TEST_F(ResultTest, BossDownWinsWithoutARollAndOpensTheNextRegion) {
    Sortie s;
    s.stage = 10503; // the last stage of region 1
    s.current = 10503;
    s.rate = "59.9";
    s.extra = {{"BossHP", "0"}};
    openResult(s);
    ResultScreen& r = result();
    EXPECT_TRUE(r.isWin);
    EXPECT_EQ(r.lastRoll, -1);
    EXPECT_EQ(r.rank, 1);
    EXPECT_EQ(sprite(kResultCanvas + "/Result/Stars/Star2"), "Stage/blank_star");
    // The last stage of a region has no neighbour to step to, so the frontier moves from 10503 to
    // the first stage of region 2, 20101.
    EXPECT_EQ(pref("User_CurrentStage"), "20101");
    EXPECT_EQ(pref("User_SelectStage"), "20101");
    EXPECT_EQ(rawText(kResultCanvas + "/Result/Card/ArmText"), "あついバット...<color=#FF9F27>59.9%</color>");
}

// Either outcome is accepted as long as it agrees with the roll: at rate 10, a roll of 10 wins and
// 11 loses.
TEST_F(ResultTest, OrdinaryOutcomeFollowsTheRoll) {
    Sortie s;
    s.rate = "10";
    openResult(s);
    ResultScreen& r = result();
    // Rules out the -1 of a sortie without a roll, which would otherwise pass as a number not
    // above 10.
    ASSERT_GE(r.lastRoll, 0);
    EXPECT_EQ(r.isWin, r.lastRoll <= 10) << "roll " << r.lastRoll;
}

// This strategy's coin line comes from the tally in Battle_GetCoin, not from a random payout. The
// share doubles the figure shown, 12 to 24, while the purse goes from 100 to 112. Both keys are
// then cleared, so neither counts for the next sortie.
TEST_F(ResultTest, FreeLabourWithSharedCoinsShowsDoubleAndPaysTheTallyOnce) {
    Sortie s;
    s.strategy = 5001;
    s.extra = {{"Battle_GetCoin", "12"}, {"Tweet_Coin", "1"}};
    openResult(s);
    EXPECT_EQ(session().text(kResultCanvas + "/Result/Card/CoinText"), "...24カルマ");
    EXPECT_EQ(pref("User_Coin"), "112");
    EXPECT_EQ(pref("Battle_GetCoin"), "0");
    EXPECT_EQ(pref("Tweet_Coin"), "0");
}

// Stage 10301 is played again with the frontier at 10402, so neither the frontier nor the
// selection moves on. The record rises from rank 1 to 3 and the star total grows by the
// difference, 0 + (3 - 1) = 2.
TEST_F(ResultTest, ReplayKeepsTheFrontierAndABetterRankAddsTheDifference) {
    Sortie s;
    s.current = 10402;
    openResult(s, /*recordRank=*/1);
    EXPECT_EQ(pref("User_CurrentStage"), "10402");
    EXPECT_EQ(pref("User_SelectStage"), "10301");
    EXPECT_EQ(pref("User_ActiveStage"), "0");
    EXPECT_EQ(record(10301).Rank, 3);
    EXPECT_EQ(pref("User_Star"), "2");
}

// The cost and the gain both apply: 30 - 20 + 40 = 50.
TEST_F(ResultTest, RecoveryStrategyOnAWin) {
    Sortie s;
    s.strategy = 6001; // cost −20, +40 on a win
    s.rate = "100";
    s.extra = {{"User_HP", "30"}};
    openResult(s);
    // The gain belongs to a win, so the figure below has no meaning after a loss; rate 100 is
    // there to secure it.
    ASSERT_TRUE(result().isWin);
    EXPECT_EQ(pref("User_HP"), "50");
}

// Step 1 leads to step 2 and story 102, step 2 to step 3 and story 103. The step changes as the
// result is shown; the story is checked once the tap has been made.
TEST_F(ResultTest, TutorialStepsLeadToStories) {
    struct Case {
        int tutorial, after, story;
    };
    for (Case c : {Case{1, 2, 102}, Case{2, 3, 103}}) {
        SCOPED_TRACE(c.tutorial);
        // Without an emptied save the second case would start from the first one's keys and
        // records.
        freshSave();
        Sortie s;
        s.stage = 10101;
        s.current = 10101;
        s.rate = "100";
        s.tutorial = c.tutorial;
        s.extra = {{"Tweet_Coin", "1"}};
        openResult(s);
        EXPECT_EQ(pref("User_Tutorial"), std::to_string(c.after));
        EXPECT_EQ(pref("Tweet_Coin"), "1"); // left for later during the tutorial
        tapThrough();
        EXPECT_EQ(pref("Load_StoryId"), std::to_string(c.story));
        EXPECT_TRUE(waitForScene("StoryScene", 2));
    }
}

TEST_F(ResultTest, MilestoneStageMakesItsStoryDue) {
    Sortie s;
    s.stage = 10204;
    s.current = 10204;
    s.rate = "100";
    s.extra = {{"BossHP", "0"}, {"Story_Management", "0"}};
    openResult(s);
    ASSERT_TRUE(result().isWin);
    // The story is already marked as due, with its number, before the tap. The tap then goes to
    // the story scene where an ordinary result goes to the map.
    EXPECT_EQ(pref("Story_Must"), "1");
    EXPECT_EQ(pref("Load_StoryId"), "104");
    tapThrough();
    EXPECT_TRUE(waitForScene("StoryScene", 2));
}

} // namespace
