/*
 * Plays the share buttons and the rewarded-video button on a small test screen inside a scripted
 * game session. The fixture writes the saved values first, then launches the game and loads the
 * screen, so that the buttons start from that state. A test then taps or moves the clock and looks
 * at the recorders for sharing, video and analytics, at the values written to the save, and at the
 * texts on screen. The countdown text is also checked alone, with no session.
 */
#include "engine/Widgets.h"
#include "social/BattleShareButton.h"
#include "social/RewardedVideoCountdown.h"
#include "social/ShareFlow.h"
#include "social/StandbyShareButton.h"
#include "support/GameFixture.h"

using testsupport::GameTest;

namespace {

class Social : public GameTest {
  protected:
    // Starts the game on the test screen with the given saved values.
    void openFixture(const std::map<std::string, std::string>& prefs) {
        // The test screen lives in the tests' own folder, which goes in front of the data folders
        // already listed; those stay in the list.
        reopen([](driver::Options& o) {
            o.dataDirs.insert(o.dataDirs.begin(), std::string(ZK_TEST_DIR) + "/fixtures/social");
        });
        prepareSave(prefs);
        launch();
        game().scenes().load("SocialFixture");
        session().frames(2);
        ASSERT_TRUE(session().sceneLoaded("SocialFixture"));
    }
    // A key never written reads as "missing", which keeps it apart from a stored "0".
    std::string pref(const std::string& k) { return session().readPref(k).value_or("missing"); }
    std::string plate(const std::string& button) {
        return session().text("SocialFixture:Canvas/" + button + "/Plate/Text");
    }
    bool dialogShown() { return session().find("SocialFixture:Canvas/Dialog")->activeInHierarchy(); }
};

} // namespace

TEST_F(Social, BattleShareDoublesCoinsOnceAndHidesTheButton) {
    openFixture({{"User_Tutorial", "5"}, {"isRest", "0"}});
    EXPECT_EQ(plate("TweetButton"), "侵略ツイートでコイン2倍!");
    session().tap("SocialFixture:Canvas/TweetButton");
    EXPECT_EQ(session().recorders().share->posts.size(), 0u) << "the post waits for the capture";
    session().wait(0.6);
    ASSERT_EQ(session().recorders().share->posts.size(), 1u);
    auto& post = session().recorders().share->posts[0];
    EXPECT_NE(post.text.find(" #Zarvok"), std::string::npos);
    EXPECT_EQ(post.url, testsupport::testSettings().web_url);
    EXPECT_NE(post.imagePath.find("image.png"), std::string::npos);
    EXPECT_EQ(pref("Tweet_Coin"), "1");
    EXPECT_TRUE(dialogShown());
    EXPECT_TRUE(session().visibleText("もらえるコインが2倍になった！"));
    EXPECT_FALSE(session().find("SocialFixture:Canvas/TweetButton")->activeSelf());
    EXPECT_FALSE(ShareFlow::callbackMethod(game())) << "the handler clears the slot";
    // A second visit grants again but the key only ever holds 1.
    session().kill();
    // The launch after the kill reads the same save, where Tweet_Coin is already 1, so this covers
    // a grant on top of a grant.
    session().launch();
    game().scenes().load("SocialFixture");
    session().frames(2);
    session().tap("SocialFixture:Canvas/TweetButton");
    session().wait(0.6);
    EXPECT_EQ(pref("Tweet_Coin"), "1");
}

TEST_F(Social, RestShareRaisesRecoveryAndUsesARemarkOfSuzune) {
    openFixture({{"User_Tutorial", "9"}, {"isRest", "1"}});
    EXPECT_EQ(plate("TweetButton"), "休憩ツイートでやるき30UP!");
    EXPECT_EQ(session().find("SocialFixture:Canvas/TweetButton/Image")->get<eng::Image>()->sprite(),
              "heal_botton");
    session().tap("SocialFixture:Canvas/TweetButton");
    session().wait(0.6);
    ASSERT_EQ(session().recorders().share->posts.size(), 1u);
    EXPECT_EQ(session().recorders().share->posts[0].text.rfind("スズネ『", 0), 0u);
    EXPECT_EQ(pref("Tweet_Rest"), "1");
}

TEST_F(Social, BattleButtonIsHiddenBeforeTutorialStepFour) {
    openFixture({{"User_Tutorial", "3"}});
    EXPECT_FALSE(session().find("SocialFixture:Canvas/TweetButton")->activeSelf());
}

TEST_F(Social, StandbyShareGrantsTheRateOnceAndNotBeforeStepThree) {
    // Step 3 with nothing granted yet gets 10 and the dialog; step 2 is too early and stays at 0;
    // step 5 already holds 10, so nothing is added and no dialog opens.
    struct Case {
        const char* step;
        const char* tweetArm;
        const char* expected;
        bool dialog;
    } cases[] = {{"3", "0", "10", true}, {"2", "0", "0", false}, {"5", "10", "10", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("step ") + c.step + " Tweet_Arm " + c.tweetArm);
        freshSave();
        openFixture({{"User_Tutorial", c.step}, {"Tweet_Arm", c.tweetArm}});
        auto* b = session().find("SocialFixture:Canvas/StandbyTweet")->get<StandbyShareButton>();
        // The handler below refers to this local, so each pass has its own count; it must be
        // called once with a reward and not at all without one.
        int recomputed = 0;
        b->onRateChanged = [&] { ++recomputed; };
        b->tweetString = "『バット』でじごくの侵略を開始！ #Zarvok ";
        session().tap("SocialFixture:Canvas/StandbyTweet");
        session().frames(1);
        ASSERT_EQ(session().recorders().share->posts.size(), 1u) << "the post is made even without a reward";
        EXPECT_EQ(pref("Tweet_Arm"), c.expected);
        EXPECT_EQ(dialogShown(), c.dialog);
        EXPECT_EQ(recomputed, c.dialog ? 1 : 0);
        ASSERT_FALSE(session().recorders().analytics->events.empty());
        EXPECT_EQ(session().recorders().analytics->events.back().name, "Tweet_Arm");
        EXPECT_EQ(session().recorders().analytics->events.back().values.at("Type"), "B");
    }
}

TEST_F(Social, FinishedVideoRestoresMotivationAndCountsDown) {
    openFixture({{"User_HP", "20"}, {"User_MaxHP", "150"}});
    EXPECT_EQ(plate("MovieButton"), "動画を見てやる気全回復！");
    session().tap("SocialFixture:Canvas/MovieButton");
    EXPECT_TRUE(session().visibleText("動画再生でやる気を全回復！"));
    session().tapLabel("みる！");
    EXPECT_EQ(pref("User_HP"), "150");
    EXPECT_TRUE(session().visibleText("やる気が全回復した！"));
    EXPECT_EQ(session().recorders().analytics->events.back().name, "PlayAdMovie");
    session().wait(1.0);
    EXPECT_EQ(plate("MovieButton"), "あと09:59で使用可能!");
    EXPECT_FALSE(session().find("SocialFixture:Canvas/MovieButton")->get<eng::Button>()->interactable);
    // Reopened five minutes later the plate counts down from about 05:00.
    session().kill();
    session().clockJump(300);
    session().launch();
    game().scenes().load("SocialFixture");
    session().frames(2);
    // 600 - 1 - 300 leaves 299 seconds, and the frames played take a little more, so cut to whole
    // seconds it reads 04:58.
    EXPECT_EQ(plate("MovieButton"), "あと04:58で使用可能!");
    // At zero the offer returns in the same frame and the key is cleared once.
    session().clockJump(299);
    // The jump of 299 seconds outruns the 298 and a fraction that were left, so one frame is
    // enough to bring the offer back.
    session().frames(1);
    EXPECT_EQ(plate("MovieButton"), "動画を見てやる気全回復！");
    EXPECT_EQ(pref("Movie_FinishTime"), "0");
}

TEST_F(Social, ClockSetBackNeverStretchesTheCoolDown) {
    openFixture({{"User_HP", "20"}});
    session().tap("SocialFixture:Canvas/MovieButton");
    session().tapLabel("みる！");
    session().frames(1);
    session().clockJump(-3600);
    session().frames(1);
    EXPECT_EQ(plate("MovieButton"), "あと10:00で使用可能!");
    // Uncut, the wait after setting the clock back 3600 seconds would be about 4200, and 601 later
    // nearly an hour would remain. The offer being back shows that it was held to ten minutes.
    session().clockJump(601);
    session().frames(1);
    EXPECT_EQ(plate("MovieButton"), "動画を見てやる気全回復！");
}

TEST_F(Social, SkippedOrFailedVideosGrantNothing) {
    for (auto result : {eng::VideoResult::Skipped, eng::VideoResult::Failed}) {
        freshSave();
        openFixture({{"User_HP", "20"}});
        session().recorders().video->result = result;
        session().tap("SocialFixture:Canvas/MovieButton");
        session().tapLabel("みる！");
        EXPECT_EQ(pref("User_HP"), "20");
        // The key was never written, so no cool-down starts; a cool-down that has run out leaves
        // "0" instead.
        EXPECT_EQ(pref("Movie_FinishTime"), "missing");
    }
}

TEST(MovieAdTimerText, DropsHoursAndTruncatesSeconds) {
    // The fraction of a second is dropped, not rounded, so this stays 09:59.
    EXPECT_EQ(RewardedVideoCountdown::countdownText(599 * eng::kTicksPerSecond + 9'999'999),
              "あと09:59で使用可能!");
    // 3665 seconds are 1 hour, 1 minute and 5 seconds; without the hour that leaves 01:05.
    EXPECT_EQ(RewardedVideoCountdown::countdownText(3665 * eng::kTicksPerSecond), "あと01:05で使用可能!");
}
