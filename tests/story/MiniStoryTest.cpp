// The short-story player laid over a screen.
#include "StoryFixture.h"

#include "engine/Widgets.h"
#include "story/MiniStoryPlayer.h"

using namespace storytest;

namespace {

class MiniStory : public StoryGameTest {
  protected:
    MiniStoryPlayer& player() { return *session().find("MiniStoryScene:Canvas")->get<MiniStoryPlayer>(); }
    void tapNext() {
        session().tap("MiniStoryScene:Canvas/NextButton");
        session().frames(1);
    }
};

} // namespace

TEST_F(MiniStory, ALineWithoutTextIsNeverSeen) {
    addStories(
        {{9201,
          {{1, "ペルカ", "ひとつめ"}, {0, "", ""}, {0, "", ""}, {2, "ミルテ", "ふたつめ"}, {0, "", ""}}},
         {9202, {{0, "", ""}, {3, "スズネ", "……ねむい"}}}});
    launchToTitle();
    layOverWorld("MiniStoryScene", 9201, false);
    std::vector<std::string> seen;
    auto look = [&] {
        if (!session().sceneLoaded("MiniStoryScene")) return;
        seen.push_back(message("MiniStoryScene"));
    };
    look();
    tapNext();
    look();
    EXPECT_EQ(seen, (std::vector<std::string>{"ひとつめ", "ふたつめ"}));
    tapNext();
    ASSERT_TRUE(advanceUntil([&] { return !session().sceneLoaded("MiniStoryScene"); }, 1, "the end"))
        << "the empty last line is passed over and the tap ends the story";
    EXPECT_TRUE(session().sceneLoaded("WorldScene"));
    EXPECT_EQ(storyRows(9201), 1);

    layOverWorld("MiniStoryScene", 9202, false);
    EXPECT_EQ(player().talkIndex, 2) << "an empty first line is passed over at the start";
    EXPECT_EQ(message("MiniStoryScene"), "……ねむい");
}

TEST_F(MiniStory, ItKeepsTheMusicBelowRecordsItselfOnceAndWritesNothingElse) {
    launchToTitle();
    layOverWorld("MiniStoryScene", 1001, false);
    std::string below = music();
    EXPECT_FALSE(session().recorders().banner->visible());
    auto prefsBefore = session().dumpPrefs();
    clearEffects();
    session().frames(2);
    tapThrough("MiniStoryScene");
    EXPECT_FALSE(session().sceneLoaded("MiniStoryScene"));
    EXPECT_TRUE(session().sceneLoaded("WorldScene"));
    EXPECT_EQ(music(), below);
    EXPECT_EQ(storyRows(1001), 1);
    EXPECT_EQ(session().dumpPrefs(), prefsBefore);
    EXPECT_TRUE(session().recorders().banner->visible());

    layOverWorld("MiniStoryScene", 1001, false);
    tapThrough("MiniStoryScene");
    EXPECT_EQ(storyRows(1001), 1);
}

TEST_F(MiniStory, SkippingJumpsToTheLastLineSilentlyAndTheNextTapEnds) {
    launchToTitle();
    layOverWorld("MiniStoryScene", 1003, false);
    clearEffects();
    session().tap("MiniStoryScene:Canvas/SkipButton");
    EXPECT_TRUE(session().visibleText("ストーリーをスキップしますか？"));
    session().tapLabel("いいえ");
    EXPECT_EQ(player().talkIndex, 1);
    session().tap("MiniStoryScene:Canvas/SkipButton");
    session().tapLabel("はい");
    EXPECT_TRUE(effects().empty()) << "the short story's skip makes no sound";
    EXPECT_EQ(player().talkIndex, player().talkMax);
    EXPECT_EQ(message("MiniStoryScene"), player().storyMasterList.back().text);
    EXPECT_FALSE(session().find("MiniStoryScene:Canvas/SkipButton")->activeInHierarchy());
    tapNext();
    session().frames(1);
    EXPECT_FALSE(session().sceneLoaded("MiniStoryScene"));
    EXPECT_TRUE(session().sceneLoaded("WorldScene"));
}

TEST_F(MiniStory, ItsTapsNeverReachTheScreenBelow) {
    launchToTitle();
    layOverWorld("MiniStoryScene", 1001, false);
    eng::Button* hit = game().hitTest({0, -850}); // where a tab bar would sit
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node().scene()->name(), "MiniStoryScene");
}
