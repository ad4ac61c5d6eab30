// The opening: its narration timing, taps, skip, the end button and both ways out.
#include "StoryFixture.h"

#include "engine/Widgets.h"
#include "shell/Flavour.h"
#include "story/OpeningScreen.h"
#include "story/TrailingDots.h"

#include <algorithm>

using namespace storytest;

namespace {

class Opening : public StoryGameTest {
  protected:
    // A first launch: start-up plays the opening.
    void firstLaunch() {
        launch();
        session().frames(1);
        ASSERT_TRUE(session().sceneLoaded("Opening"));
    }
    OpeningScreen& opening() { return *session().find("Opening:Canvas")->get<OpeningScreen>(); }
    std::string shown() { return session().text("Opening:Canvas/EndButton/Message"); }
    // Index of the shown text in the script (-1 for none).
    int shownIndex() {
        auto& script = flavour::openingTalkScript;
        std::string plain = shown();
        for (size_t i = 0; i < script.size(); ++i)
            if (eng::stripRichText(script[i]) == plain) return static_cast<int>(i);
        return -1;
    }
    bool skipShown() { return session().find("Opening:Canvas/SkipButton")->activeInHierarchy(); }
    float tarotY() { return session().find("Opening:Canvas/Tarot")->localPosition().y; }
};

} // namespace

TEST_F(Opening, WithoutTapsEachLineTakesSixSecondsAndThePromptComesAfterTwelve) {
    firstLaunch();
    EXPECT_EQ(music(), "b_1");
    EXPECT_FALSE(session().recorders().banner->visible());
    ASSERT_EQ(flavour::openingTalkScript.size(), 13u);
    EXPECT_EQ(shownIndex(), 0);
    EXPECT_EQ(shown(), "なんねんかまえにあったこと");
    for (int line = 1; line < 12; ++line) {
        session().wait(6);
        EXPECT_EQ(shownIndex(), line) << "at " << line * 6 << " s";
    }
    session().wait(5.8); // 71.8 s
    EXPECT_EQ(shownIndex(), 11);
    EXPECT_FALSE(opening().endButtonLive());
    EXPECT_TRUE(skipShown());
    session().wait(0.4); // 72.2 s
    EXPECT_EQ(shown(), flavour::openingPrompt);
    EXPECT_TRUE(opening().endButtonLive());
    EXPECT_FALSE(skipShown());
    EXPECT_EQ(session().find("Opening:Canvas/EndButton/Message")->color(), (eng::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(tarotY(), OpeningScreen::kTarotEnd) << "the picture has reached its end and stays";
    session().wait(10);
    EXPECT_EQ(shown(), flavour::openingPrompt) << "the prompt stays";
}

TEST_F(Opening, AFadeBringsEachLineInAndOut) {
    firstLaunch();
    eng::Node* msg = session().find("Opening:Canvas/EndButton/Message");
    EXPECT_LT(msg->alpha(), 0.1f);
    session().wait(3);
    EXPECT_GT(msg->alpha(), 0.95f);
    session().wait(2.9);
    EXPECT_LT(msg->alpha(), 0.1f);
}

TEST_F(Opening, QuickTapsNeverShowALineOutOfOrderNorRunTwoFadesAtOnce) {
    firstLaunch();
    int last = shownIndex();
    size_t mostTweens = 0;
    for (int tap = 0; tap < 30; ++tap) {
        // Forced: once the prompt stands, its own button lies over the full-screen one.
        session().tap("Opening:Canvas/NextButton", true);
        for (int f = 0; f < 5 + (tap % 4) * 7; ++f) {
            session().frames(1);
            mostTweens = std::max(mostTweens, game().tweens().count());
            int now = shownIndex();
            ASSERT_GE(now, last) << "tap " << tap;
            ASSERT_LE(now, last + 1) << "tap " << tap << ": a line was passed over";
            last = now;
        }
    }
    EXPECT_EQ(last, 12) << "thirty taps reach the prompt";
    EXPECT_LE(mostTweens, 1u) << "one fade of the text at a time";
    EXPECT_TRUE(opening().endButtonLive());

    session().tap("Opening:Canvas/NextButton", true); // beside the prompt's own button
    EXPECT_EQ(shown(), flavour::openingPrompt) << "a tap on the prompt shows the prompt again";
}

TEST_F(Opening, ATapRestartsTheTimingFromTheLineItShows) {
    firstLaunch();
    session().wait(4);
    session().tap("Opening:Canvas/NextButton"); // line 1 at 4 s
    EXPECT_EQ(shownIndex(), 1);
    session().wait(5.8); // 9.8 s: the line started at 4 s still shows
    EXPECT_EQ(shownIndex(), 1);
    session().wait(0.4);
    EXPECT_EQ(shownIndex(), 2);
}

TEST_F(Opening, SkippingWithYesJumpsToThePromptAndNoKeepsTheNarration) {
    firstLaunch();
    session().wait(2);
    clearEffects();
    session().tap("Opening:Canvas/SkipButton");
    EXPECT_TRUE(session().visibleText("※あとでいつでも見られるよ！"));
    session().tapLabel("いいえ");
    EXPECT_EQ(effects(), (std::vector<std::string>{"s_3", "s_2"}));
    EXPECT_FALSE(session().find("Opening:Canvas/Dialog")->activeInHierarchy());
    EXPECT_EQ(shownIndex(), 0);
    session().wait(4.1);
    EXPECT_EQ(shownIndex(), 1) << "the narration ran on under the question";
    EXPECT_LT(tarotY(), OpeningScreen::kTarotEnd);

    clearEffects();
    session().tap("Opening:Canvas/SkipButton");
    session().tapLabel("はい");
    EXPECT_EQ(effects(), (std::vector<std::string>{"s_3", "s_1"}));
    EXPECT_EQ(shown(), flavour::openingPrompt);
    EXPECT_FLOAT_EQ(tarotY(), OpeningScreen::kTarotEnd);
    EXPECT_TRUE(opening().skipFlag);
    EXPECT_FALSE(skipShown());
    session().wait(7);
    EXPECT_EQ(shown(), flavour::openingPrompt) << "no older timing brings a line back";
}

TEST_F(Opening, TheEndButtonOnTheFirstLaunchLeadsBackToTheTitle) {
    firstLaunch();
    session().tap("Opening:Canvas/SkipButton");
    session().tapLabel("はい");
    session().tapLabel(flavour::openingPrompt);
    EXPECT_TRUE(session().find("Opening:Canvas/Fade")->activeInHierarchy());
    session().tap("Opening:Canvas/NextButton", true) /* a late tap through the fade does nothing */;
    ASSERT_TRUE(waitForScene("RootScene", 2));
    EXPECT_FALSE(session().sceneLoaded("Opening"));
    EXPECT_TRUE(session().recorders().banner->visible());
    session().frames(2);
    EXPECT_TRUE(session().visibleText("タップしてスタート")) << "start-up goes on to the title";
}

TEST_F(Opening, AReplayOverAScreenUnloadsItselfAndGivesBackTheSortiesMusic) {
    launchToTitle();
    setPref("SceneState", 4);
    setPref("Battle_BGM", 100);
    game().scenes().load("CollectionScene");
    session().frames(2);
    setPref("StoryOpenFromCollection", 1);
    game().scenes().load("Opening", eng::SceneManager::Mode::Additive);
    session().frames(2);
    EXPECT_EQ(music(), "b_1");
    session().tap("Opening:Canvas/SkipButton");
    session().tapLabel("はい");
    session().tapLabel(flavour::openingPrompt);
    ASSERT_TRUE(advanceUntil([&] { return !session().sceneLoaded("Opening"); }, 2, "the opening to go"));
    EXPECT_TRUE(session().sceneLoaded("CollectionScene"));
    EXPECT_FALSE(session().sceneLoaded("RootScene"));
    EXPECT_EQ(music(), "boss_1");
    EXPECT_EQ(prefInt("StoryOpenFromCollection"), 0);
}

// ---- trailing dots ----

TEST_F(Opening, TheHintsDotsStartAtThreeThenCycleEveryHundredFrames) {
    firstLaunch();
    eng::Node* hint = session().find("Opening:Canvas/Hint");
    ASSERT_NE(hint->get<TrailingDots>(), nullptr);
    auto dots = [&] {
        std::string t = hint->get<eng::Text>()->text();
        return static_cast<int>(t.size() - t.find_last_not_of('.') - 1);
    };
    EXPECT_EQ(dots(), 3);
    std::vector<int> seen;
    for (int f = 0; f < 520; ++f) {
        session().frames(1);
        if (seen.empty() || seen.back() != dots()) seen.push_back(dots());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(hint->get<eng::Text>()->text().substr(0, 3), std::string("タ"));
}
