// Start-up of the title scene: first launch, resuming a sortie, the start control, reset and the
// developer shortcut.
#include "ShellFixture.h"

#include "persistence/DataService.h"
#include "shell/SystemBase.h"

#include "engine/Widgets.h"

#include <algorithm>

using namespace shelltest;

namespace {

// Writes the archive but does not launch, so each test decides what is stored before the title
// first runs.
class Startup : public ShellGameTest {
  protected:
    void SetUp() override {
        ShellGameTest::SetUp();
        writeMusicArchive({{"b_2", 100}, {"s_1", 0.3}, {"s_2", 0.3}, {"s_3", 0.3}, {"s_21", 0.5}});
    }
    // Belongs to the running game; fetch it again after a relaunch and do not call it after
    // kill().
    DataService& db() { return *game().object<DataService>(); }
    template <class T> std::vector<T> rows() {
        std::vector<T> out;
        out = db().read<T>();
        return out;
    }
    // A game past its first launch (values, tables and the opening done), stopped.
    void installed() {
        // The first launch ends in the opening with its flags already saved, so killing it there
        // leaves a save folder that the next launch treats as installed.
        launch();
        ASSERT_TRUE(loaded("Opening"));
        kill();
    }
    bool logged(const std::string& line) {
        auto& l = rec_.log->lines;
        return std::any_of(l.begin(), l.end(),
                           [&](const std::string& s) { return s.find(line) != std::string::npos; });
    }
    size_t logIndex(const std::string& line) {
        auto& l = rec_.log->lines;
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].find(line) != std::string::npos) return i;
        // A line that is not found compares as later than every line that is.
        return l.size();
    }
};

} // namespace

TEST_F(Startup, AFreshInstallWritesTheFirstValuesSeedsTheTablesAndPlaysTheOpening) {
    launch();
    EXPECT_EQ(topScene(), "Opening");
    EXPECT_FALSE(loaded("RootScene"));
    // The text "false" means the step is done, so a second start-up skips it.
    for (const char* flag : {"Status_isFirstLogin", "Status_isDBCreate", "Status_isOpening"})
        EXPECT_EQ(prefText(flag), "false") << flag;
    const std::pair<const char*, int> initial[] = {{"User_Coin", 0},
                                                   {"User_HP", 100},
                                                   {"User_MaxHP", 100},
                                                   {"User_RedCoin", 0},
                                                   {"User_Rank", 1},
                                                   {"User_CurrentStage", 10101},
                                                   {"User_SelectStage", 10101},
                                                   {"User_Tutorial", 1}};
    for (auto& [key, value] : initial)
        EXPECT_EQ(pref(key), value) << key;

    auto deck = rows<UserDeck>();
    ASSERT_EQ(deck.size(), 5u);
    for (size_t i = 0; i < deck.size(); ++i) {
        EXPECT_EQ(deck[i].ID, static_cast<int>(i) + 1);
        // Five slots with ids from 1 hold strategies 101, 201, 301, 401 and 501.
        EXPECT_EQ(deck[i].StrategyId, 101 + 100 * static_cast<int>(i));
    }
    auto strategies = rows<UserStrategy>();
    ASSERT_EQ(strategies.size(), 7u);
    EXPECT_EQ(strategies.back().StrategyId, 701);
    EXPECT_TRUE(rows<UserStage>().empty());

    EXPECT_LT(logIndex("DBError: Start"), logIndex("ResetUser"));
    EXPECT_LT(logIndex("ResetUser"), logIndex("Create DB 1"));
    EXPECT_LT(logIndex("Create DB 1"), logIndex("Create DB 2"));
    EXPECT_LT(logIndex("Create DB 2"), logIndex("ResetDatabase"));
    EXPECT_EQ(rec_.banner->requests, std::vector<std::string>{"test-banner"});
}

TEST_F(Startup, TheStartUpAfterTheFirstOpeningKeepsTheTablesItCreated) {
    launch();
    ASSERT_TRUE(loaded("Opening"));
    // A marker row: creating the tables again would lose it.
    UserStory s;
    s.StoryId = 101;
    db().insert(s);
    // The opening's end, in the same run as the first start-up.
    game().scenes().load("RootScene");
    frames(3);
    EXPECT_EQ(topScene(), "RootScene");
    EXPECT_EQ(rows<UserStory>().size(), 1u) << "the tables are not dropped again";
    // The log is not cleared in between, so this counts both visits to the title.
    EXPECT_EQ(
        std::count_if(rec_.log->lines.begin(), rec_.log->lines.end(),
                      [](const std::string& l) { return l.find("ResetDatabase") != std::string::npos; }),
        1);
}

TEST_F(Startup, TheSecondStartUpShowsTheTitleAndKeepsWhatThePlayerHas) {
    installed();
    // Storing the player's progress needs a running game, and the relaunch below then has to find
    // it.
    launch();
    UserStage s;
    s.StageId = 10101;
    db().insert(s);
    setPref("User_Coin", 55);
    // The recorder keeps its list across launches; cleared here, it holds only what the relaunch
    // plays.
    rec_.audio->effects.clear();
    relaunch();
    frames(5);
    EXPECT_EQ(topScene(), "RootScene");
    EXPECT_FALSE(loaded("Opening"));
    EXPECT_EQ(pref("User_Coin"), 55) << "no second first-login";
    EXPECT_EQ(rows<UserStage>().size(), 1u) << "tables are not created again";
    EXPECT_EQ(rec_.audio->currentMusic(), "b_2");
    EXPECT_EQ(rec_.audio->effects, std::vector<std::string>{"s_21"});

    eng::Node* cover = node("RootScene:Canvas/Loading");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->activeSelf()) << "the cover stays for a second";
    // 66 frames, which pass one second both in frame time (1.1 s) and on the clock (1056 ms).
    seconds(1.1);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(node("RootScene:Canvas/TabBar/Item0")->activeSelf()) << "no back button on the title";
}

TEST_F(Startup, AnInterruptedSortieResumesBySceneState) {
    installed();
    // State 4 returns to the battle, 1 to 3 to the standby screen, and 0 stays on the title.
    const std::pair<int, const char*> cases[] = {
        {4, "BattleScene"}, {3, "StandbyScene"}, {2, "StandbyScene"}, {1, "StandbyScene"}, {0, "RootScene"}};
    for (auto& [state, scene] : cases) {
        launch();
        // The state is read at start-up, so it is written in one run and takes effect in the next.
        // All cases share one save folder, each overwriting the value of the one before.
        setPref("SceneState", state);
        relaunch();
        EXPECT_EQ(topScene(), scene) << "SceneState " << state;
        kill();
    }
}

TEST_F(Startup, TheStartControlPlaysTheTutorialStoryOrTheDueStoryOrOpensTheMap) {
    installed();
    struct Case {
        // storyId is stored before the tap; storyAfter is what Load_StoryId must hold once the
        // route is taken.
        int tutorial, storyMust, storyId;
        const char* scene;
        int storyAfter;
    };
    // Tutorial steps 1 to 3 choose stories 101 to 103 and win over a due story: {2, 1, 105} ends
    // with 102, not 105. From step 4 on Story_Must decides: 1 plays the stored story 105, and 0
    // opens the map and leaves the id alone.
    const Case cases[] = {
        {1, 0, 105, "StoryScene", 101}, {2, 1, 105, "StoryScene", 102}, {3, 0, 105, "StoryScene", 103},
        {4, 1, 105, "StoryScene", 105}, {5, 0, 105, "WorldScene", 105}, {9, 0, 105, "WorldScene", 105},
    };
    for (const Case& c : cases) {
        launch();
        setPref("User_Tutorial", c.tutorial);
        setPref("Story_Must", c.storyMust);
        setPref("Load_StoryId", c.storyId);
        relaunch();
        ASSERT_EQ(topScene(), "RootScene");
        tap("RootScene:Canvas/Title/StartButton");
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(rec_.audio->effects.empty());
        EXPECT_EQ(rec_.audio->effects.back(), "s_1");
        // Three frames are 0.05 s, still within the wait; the five below bring it to 0.13 s, just
        // past it.
        frames(3);
        EXPECT_EQ(topScene(), "RootScene") << "the route waits a tenth of a second";
        frames(5);
        EXPECT_EQ(topScene(), c.scene) << "tutorial " << c.tutorial << ", story due " << c.storyMust;
        EXPECT_EQ(pref("Load_StoryId"), c.storyAfter) << "tutorial " << c.tutorial;
        kill();
    }
}

TEST_F(Startup, ResetAsksFirstThenErasesEverythingAndTheNextStartUpPlaysTheOpeningAgain) {
    installed();
    launch();
    // These values and the extra strategy differ from a fresh install, so both a refused and a
    // confirmed reset can be told apart.
    setPref("User_Coin", 900);
    setPref("User_Tutorial", 6);
    UserStrategy s;
    s.StrategyId = 1201;
    db().insert(s);
    auto* dialog = node("RootScene:Canvas/Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeSelf());

    tap("RootScene:Canvas/Title/ResetButton");
    EXPECT_TRUE(dialog->activeInHierarchy()) << "a reset is confirmed first";
    EXPECT_TRUE(node("RootScene:Canvas/Dialog/Window/DoubleUI")->activeSelf());
    // The left button refuses and the right one confirms.
    tap("RootScene:Canvas/Dialog/Window/DoubleUI/LeftButton");
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(pref("User_Coin"), 900) << "refusing keeps everything";

    tap("RootScene:Canvas/Title/ResetButton");
    tap("RootScene:Canvas/Dialog/Window/DoubleUI/RightButton");
    EXPECT_EQ(pref("User_Coin"), 0);
    EXPECT_EQ(pref("User_Tutorial"), 1);
    // The opening's flag is gone, which makes the next start-up play it again. The table flag is
    // "false" because the reset has already created and seeded the tables itself, as the row
    // counts below show.
    EXPECT_FALSE(hasPref("Status_isOpening"));
    EXPECT_EQ(prefText("Status_isDBCreate"), "false");
    EXPECT_EQ(rows<UserStrategy>().size(), 7u) << "only the seed rows are left";
    EXPECT_EQ(rows<UserDeck>().size(), 5u);
    EXPECT_EQ(topScene(), "RootScene") << "the scene is not changed";
    EXPECT_TRUE(node("RootScene:Canvas/Dialog/Window/SingleUI")->activeInHierarchy()) << "the player is told";
    tap("RootScene:Canvas/Dialog/Window/SingleUI/SingleButton");
    EXPECT_FALSE(dialog->activeSelf());

    relaunch();
    // Shows that the reset reached the save files and not just the running game.
    EXPECT_EQ(topScene(), "Opening");
}

TEST_F(Startup, TheDeveloperShortcutIsHiddenUnlessAskedForAndOpensTheFirstFourWorlds) {
    installed();
    launch();
    EXPECT_FALSE(node("RootScene:Canvas/Title/ClearButton")->activeSelf());
    kill();
    // launch() hands the flag to the game, so the game has to be started again for it to count.
    developer_ = true;
    launch();
    UserStage known;
    // A stage already cleared with rank 3, stored before the shortcut runs, shows whether it adds
    // a second row or overwrites the first.
    known.StageId = 10102;
    known.Rank = 3;
    db().insert(known);
    tap("RootScene:Canvas/Title/ClearButton");
    EXPECT_EQ(pref("User_CurrentStage"), 50101);
    EXPECT_EQ(pref("User_SelectStage"), 50101);
    auto stages = rows<UserStage>();
    ASSERT_GT(stages.size(), 40u);
    auto count = [&](int id) {
        return std::count_if(stages.begin(), stages.end(),
                             [&](const UserStage& s) { return s.StageId == id; });
    };
    EXPECT_EQ(count(10102), 1) << "a known stage is not listed twice";
    // The player's row stays first and keeps its rank.
    EXPECT_EQ(stages.front().Rank, 3);
    for (const UserStage& s : stages) {
        EXPECT_GE(s.StageId, 10101);
        // The listed stages end below 50000, while the current stage moves on to 50101.
        EXPECT_LT(s.StageId, 50000);
        for (int w : {s.WeakType1, s.WeakType2, s.WeakType3, s.WeakType4, s.WeakType5}) {
            // The weak values depend on the id: up to 10299, such as 10102, they lie between 0 and
            // 20, and above that each is either 0 or 100.
            if (s.StageId > 10299)
                EXPECT_TRUE(w == 0 || w == 100) << s.toString();
            else
                EXPECT_TRUE(w >= 0 && w <= 20) << s.toString();
        }
    }
}
