// The story player: advancing, typing, skipping, the ending on its own and over another screen.
#include "StoryFixture.h"

#include "engine/Widgets.h"
#include "social/BannerAdvert.h"
#include "story/StoryLineView.h"
#include "story/StoryScreen.h"

#include <algorithm>

using namespace storytest;

namespace {

class StoryPlayer : public StoryGameTest {
  protected:
    StoryScreen& player() {
        auto* p = session().find("StoryScene:Canvas")->get<StoryScreen>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    bool played(const std::string& id) {
        auto e = effects();
        return std::find(e.begin(), e.end(), id) != e.end();
    }
    void skip() {
        session().tap("StoryScene:Canvas/SkipButton");
        session().tapLabel("はい");
        session().frames(1);
    }
};

} // namespace

TEST_F(StoryPlayer, SkippingShowsTheLastLineWholeAndTheNextTapEndsTheStoryWithoutTheTapSound) {
    launchToTitle();
    openStory(101);
    EXPECT_EQ(music(), "b_14");
    EXPECT_FALSE(session().recorders().banner->visible()) << "no banner while a story plays";
    session().tap("StoryScene:Canvas/NextButton");
    EXPECT_TRUE(played("s_4")) << "an ordinary advance clicks";

    clearEffects();
    session().tap("StoryScene:Canvas/SkipButton");
    EXPECT_EQ(effects(), std::vector<std::string>{"s_3"});
    EXPECT_TRUE(session().visibleText(StoryScreen::kSkipQuestion));
    session().tapLabel("はい");
    session().frames(1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"s_3", "s_1"}));
    const StoryScreen& p = player();
    EXPECT_EQ(message("StoryScene"), p.storyMasterList.back().text) << "the last line, shown whole";
    EXPECT_FALSE(session().find("StoryScene:Canvas/SkipButton")->activeInHierarchy());
    EXPECT_FALSE(session().find("StoryScene:Canvas/Dialog")->activeInHierarchy());

    session().tap("StoryScene:Canvas/NextButton");
    ASSERT_TRUE(waitForScene("WorldScene", 3));
    EXPECT_FALSE(played("s_4")) << "no tap sound after a skip";
    EXPECT_EQ(storyRows(101), 1);
    EXPECT_TRUE(session().recorders().banner->visible());
}

TEST_F(StoryPlayer, RefusingTheSkipKeepsTheStoryWhereItWas) {
    launchToTitle();
    openStory(102);
    std::string before = message("StoryScene");
    int index = player().talkIndex;
    clearEffects();
    session().tap("StoryScene:Canvas/SkipButton");
    session().tapLabel("いいえ");
    EXPECT_EQ(effects(), (std::vector<std::string>{"s_3", "s_2"}));
    EXPECT_EQ(player().talkIndex, index);
    EXPECT_FALSE(player().skipFlag);
    EXPECT_TRUE(session().find("StoryScene:Canvas/SkipButton")->activeInHierarchy());
    EXPECT_FALSE(session().find("StoryScene:Canvas/Dialog")->activeInHierarchy());
    EXPECT_EQ(message("StoryScene").substr(0, 3), before.substr(0, 3)) << "the same line";
    session().wait(6);
    session().tap("StoryScene:Canvas/NextButton");
    EXPECT_EQ(player().talkIndex, index + 1) << "and the next tap goes on from it";
}

TEST_F(StoryPlayer, EachLineShowsWholeAndOneTapShowsTheNextWithThePageSound) {
    addStories(
        {{9001,
          {{1, "ペルカ", "ながいながい せりふを いま しゃべっておるのじゃ"}, {2, "ミルテ", "はい！"}}}});
    launchToTitle();
    openStory(9001);
    session().frames(1);
    EXPECT_EQ(message("StoryScene"), "ながいながい せりふを いま しゃべっておるのじゃ") << "one frame on";
    EXPECT_FALSE(played("s_4")) << "the first line comes without the page sound";
    EXPECT_EQ(session().text("StoryScene:Canvas/TypingButton/Text"), "文字送り:なし");

    session().tap("StoryScene:Canvas/NextButton");
    EXPECT_EQ(player().talkIndex, 2) << "one tap, one line";
    EXPECT_EQ(message("StoryScene"), "はい！");
    auto e = effects();
    EXPECT_EQ(std::count(e.begin(), e.end(), "s_4"), 1);
    EXPECT_EQ(session().text("StoryScene:Canvas/MessageWindow/Window/NamePlate/NameText"), "ミルテ");
}

TEST_F(StoryPlayer, TypingIsThePlayersChoiceKeptForTheNextStory) {
    addStories(
        {{9001,
          {{1, "ペルカ", "ながいながい せりふを いま しゃべっておるのじゃ"}, {2, "ミルテ", "はい！"}}}});
    launchToTitle();
    openStory(9001);
    clearEffects();
    session().tap("StoryScene:Canvas/TypingButton");
    EXPECT_EQ(effects(), std::vector<std::string>{"s_3"});
    EXPECT_EQ(prefInt("Option_TextTyping"), 1);
    EXPECT_EQ(session().text("StoryScene:Canvas/TypingButton/Text"), "文字送り:あり");
    EXPECT_EQ(player().talkIndex, 1) << "the switch is not a tap on the story";
    tapThrough("StoryScene");
    ASSERT_TRUE(waitForScene("WorldScene", 3));

    // The next story types out: a tap while it types shows the line whole, the next tap moves on.
    openStory(9001);
    std::string whole = "ながいながい せりふを いま しゃべっておるのじゃ";
    std::string partly = message("StoryScene");
    EXPECT_LT(partly.size(), whole.size()) << "typing, not yet whole";
    EXPECT_EQ(whole.rfind(partly, 0), 0u) << "the typed part is the line's beginning";
    session().tap("StoryScene:Canvas/NextButton");
    EXPECT_EQ(message("StoryScene"), whole);
    EXPECT_EQ(player().talkIndex, 1) << "that tap did not advance";
    session().tap("StoryScene:Canvas/NextButton");
    EXPECT_EQ(player().talkIndex, 2);
    session().wait(StoryLineView::kCharInterval * 2 + 0.5);
    EXPECT_EQ(message("StoryScene"), "はい！") << "a line stands whole by itself in time";

    // Switched off in the middle of a line: the line shows whole at once.
    openStory(9001);
    session().tap("StoryScene:Canvas/TypingButton");
    EXPECT_EQ(message("StoryScene"), whole);
    EXPECT_EQ(prefInt("Option_TextTyping"), 0);
}

TEST_F(StoryPlayer, TheNamePlateTakesTheSpeakersColoursAndHidesForNarration) {
    addStories({{9002, {{0, "", "ナレーション"}, {4, "ネココ", "にゃ"}, {7, "テレビ", "ザザー"}}}});
    launchToTitle();
    openStory(9002);
    eng::Node* plate = session().find("StoryScene:Canvas/MessageWindow/Window/NamePlate");
    EXPECT_FALSE(plate->activeInHierarchy());
    session().tap("StoryScene:Canvas/NextButton");
    ASSERT_TRUE(plate->activeInHierarchy());
    auto* name = plate->find("NameText")->get<eng::Text>();
    EXPECT_EQ(name->text(), "ネココ");
    EXPECT_NEAR(plate->color().r, 0.875f, 1e-3);
    EXPECT_NEAR(plate->color().b, 0.153f, 1e-3);
    EXPECT_NEAR(name->textColor.r, 0.255f, 1e-3);
    session().tap("StoryScene:Canvas/NextButton");
    EXPECT_NEAR(plate->color().r, 0.227f, 1e-3) << "the television's dark plate";
}

TEST_F(StoryPlayer, AStoryPlayedOnItsOwnIsRecordedOnceAndLeadsToTheWorldMap) {
    launchToTitle();
    setPref("User_Tutorial", 3);
    openStory(103);
    tapThrough("StoryScene");
    ASSERT_TRUE(waitForScene("WorldScene", 3));
    EXPECT_EQ(storyRows(103), 1);
    EXPECT_EQ(prefInt("User_Tutorial"), 4) << "the tutorial's third story ends its early steps";

    openStory(103);
    ASSERT_TRUE(session().sceneLoaded("StoryScene"));
    skip();
    session().tap("StoryScene:Canvas/NextButton");
    ASSERT_TRUE(waitForScene("WorldScene", 3));
    EXPECT_EQ(storyRows(103), 1) << "no second record";
    EXPECT_EQ(prefInt("User_Tutorial"), 4);
}

TEST_F(StoryPlayer, TheLastMainStoryLeadsIntoItsEpilogueAndThatToTheWorldMap) {
    launchToTitle();
    setPref("Story_Management", 40505);
    setPref("Story_Must", 1);
    openStory(113);
    skip();
    session().tap("StoryScene:Canvas/NextButton");
    ASSERT_TRUE(advanceUntil(
        [&] { return player().story_manager_id == 1012 || !session().sceneLoaded("StoryScene"); }, 3,
        "the epilogue"));
    EXPECT_FALSE(session().sceneLoaded("WorldScene"));
    EXPECT_EQ(player().story_manager_id, 1012);
    EXPECT_EQ(prefInt("Story_Management"), 40705);
    EXPECT_EQ(prefInt("Story_Must"), 0);
    EXPECT_EQ(storyRows(113), 1);

    skip();
    session().tap("StoryScene:Canvas/NextButton");
    ASSERT_TRUE(waitForScene("WorldScene", 3));
    EXPECT_EQ(storyRows(1012), 1);
}

TEST_F(StoryPlayer, FurtherTapsDuringTheClosingFadeEndTheStoryOnce) {
    addStories({{9003, {{1, "ペルカ", "おわり"}}}});
    launchToTitle();
    openStory(9003);
    session().tap("StoryScene:Canvas/NextButton"); // fade starts
    EXPECT_TRUE(player().fading());
    for (int i = 0; i < 5; ++i)
        player().nextTalkButton();
    session().frames(10);
    for (int i = 0; i < 5; ++i)
        player().startFade();
    ASSERT_TRUE(waitForScene("WorldScene", 3));
    EXPECT_EQ(storyRows(9003), 1);
}

TEST_F(StoryPlayer, AStoryWithoutLinesEndsAtOnce) {
    addStories({{9004, {}}});
    launchToTitle();
    openStory(9004);
    ASSERT_TRUE(waitForScene("WorldScene", 3));

    // A story id that has no table at all (a save from another version) plays the same way.
    openStory(9999);
    ASSERT_TRUE(waitForScene("WorldScene", 3));
    EXPECT_TRUE(session().recorders().log->contains("story_master_9999"));
}

// ---- laid over another screen ----

struct ReturnMusic {
    int sceneState;
    int battleBgm; // 0: not stored
    const char* music;
};

TEST_F(StoryPlayer, AStoryLaidOverAScreenUnloadsItselfAndGivesBackTheScreensMusic) {
    const ReturnMusic cases[] = {{4, 100, "boss_1"}, {4, 3, "battle_3"}, {4, 12, "b_12"},
                                 {4, 0, "battle_1"}, {0, 100, "b_2"},    {2, 7, "b_2"}};
    for (const ReturnMusic& c : cases) {
        SCOPED_TRACE(std::string("expecting ") + c.music);
        launchToTitle();
        setPref("SceneState", c.sceneState);
        if (c.battleBgm) setPref("Battle_BGM", c.battleBgm);
        layOverWorld("StoryScene", 104, true);
        ASSERT_TRUE(session().sceneLoaded("StoryScene"));
        EXPECT_EQ(music(), "b_14");
        skip();
        session().tap("StoryScene:Canvas/NextButton");
        ASSERT_TRUE(advanceUntil([&] { return !session().sceneLoaded("StoryScene"); }, 3, "the story's end"));
        EXPECT_TRUE(session().sceneLoaded("WorldScene")) << "the screen below stays";
        EXPECT_EQ(music(), c.music);
        EXPECT_EQ(prefInt("StoryOpenFromCollection"), 0);
        EXPECT_EQ(storyRows(104), 0) << "a replay records nothing";
        EXPECT_EQ(prefInt("Story_Management"), -999) << "and passes no milestone";
        freshSave();
    }
}

TEST_F(StoryPlayer, TheBannerHidesWhileAStoryPlaysAndComesBackAfter) {
    launchToTitle();
    BannerAdvert::of(game()).requestBanner();
    ASSERT_TRUE(session().recorders().banner->visible());
    openStory(105);
    EXPECT_FALSE(session().recorders().banner->visible());
    EXPECT_TRUE(session().recorders().log->contains("Hide"));
    skip();
    session().tap("StoryScene:Canvas/NextButton");
    ASSERT_TRUE(waitForScene("WorldScene", 3));
    EXPECT_TRUE(session().recorders().banner->visible());
}

TEST_F(StoryPlayer, AFlagLeftOverFromAnInterruptedReplayDoesNotLeaveAnEmptyScreen) {
    launchToTitle();
    setPref("StoryOpenFromCollection", 1); // the game was closed during a replay
    openStory(102);
    skip();
    session().tap("StoryScene:Canvas/NextButton");
    ASSERT_TRUE(waitForScene("WorldScene", 3)) << "played on its own, it leads on";
    EXPECT_EQ(prefInt("StoryOpenFromCollection"), 0);
    EXPECT_EQ(storyRows(102), 1);
}
