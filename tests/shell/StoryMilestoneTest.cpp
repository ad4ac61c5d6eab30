// Story milestones: a won story stage makes its story due once; reading it passes the milestone.
#include "ShellFixture.h"

#include "shell/StoryMilestones.h"

using namespace shelltest;

namespace {
class Milestones : public ShellGameTest {
  protected:
    // The base SetUp runs first and the launch after it, so each test body starts with a running
    // game() to hand to StoryMilestones.
    void SetUp() override {
        ShellGameTest::SetUp();
        launch();
    }
};
} // namespace

TEST_F(Milestones, ReadingStory109PassesItsMilestoneAndRaisesTheTutorial) {
    setPref("Story_Management", 30504);
    setPref("Story_Must", 1);
    setPref("User_Tutorial", 7);
    StoryMilestones::readStory(game(), 109);
    EXPECT_EQ(pref("Story_Management"), 30505);
    EXPECT_EQ(pref("User_Tutorial"), 8);
    EXPECT_EQ(pref("Story_Must"), 0);
}

TEST_F(Milestones, AStoryMilestoneFiresOnce) {
    // Winning 10204 makes story 104 due and names it in Load_StoryId. Reading 104 then moves
    // Story_Management to 10204 and clears the due mark.
    StoryMilestones::isNextStory(game(), 10204);
    EXPECT_EQ(pref("Load_StoryId"), 104);
    EXPECT_EQ(pref("Story_Must"), 1);
    StoryMilestones::readStory(game(), 104);
    EXPECT_EQ(pref("Story_Management"), 10204);
    EXPECT_EQ(pref("User_Tutorial"), 5);
    EXPECT_EQ(pref("Story_Must"), 0);

    // 1005 differs from 104, so a second write by isNextStory would show up here.
    setPref("Load_StoryId", 1005);
    StoryMilestones::isNextStory(game(), 10204); // won again
    EXPECT_EQ(pref("Story_Must"), 0);
    EXPECT_EQ(pref("Load_StoryId"), 1005);
    // 6 is one past the 5 that the first reading left, so a reading that set the step again or
    // raised it would change the value.
    setPref("User_Tutorial", 6);
    StoryMilestones::readStory(game(), 104); // read again from the collection
    EXPECT_EQ(pref("User_Tutorial"), 6);
}

TEST_F(Milestones, OtherStagesAndStoriesWriteNothing) {
    StoryMilestones::isNextStory(game(), 10203);
    StoryMilestones::readStory(game(), 1001);
    StoryMilestones::readStory(game(), 101);
    // Testing for the key itself is stricter than comparing with 0: even writing a default value
    // fails.
    for (const char* key : {"Load_StoryId", "Story_Must", "Story_Management"})
        EXPECT_FALSE(hasPref(key)) << key;
}

TEST_F(Milestones, TheLastStoryLeadsIntoTheClosingShortStory) {
    setPref("Story_Management", 40505);
    StoryMilestones::readStory(game(), 113);
    EXPECT_EQ(pref("Story_Management"), 40705);
    // Reading 113 names 1012 as the next story without marking it due. The scene itself appears a
    // frame later, hence frames(1) before topScene().
    EXPECT_EQ(pref("Load_StoryId"), 1012);
    EXPECT_EQ(pref("Story_Must"), 0);
    frames(1);
    EXPECT_EQ(topScene(), "StoryScene");
}
