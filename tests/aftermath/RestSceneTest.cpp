// The rest scene headless: recovery with and without the share, the gauge growing from the old
// value, the label colours, the first-rest talk, and the way back to the map.
#include "aftermath/RestScreen.h"
#include "engine/Widgets.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const std::string kRestCanvas = "RestScene:Canvas";
constexpr float kGaugeWidth = 880; // the layout's gauge: 200 motivation

class RestTest : public testsupport::GameTest {
  protected:
    // Writes the player keys, starts the game and loads the rest scene on top of that state. The
    // firstRest flag is stored inverted: First_Rest "0" means the talk is still to come, "1" that
    // it has been shown. Returns void because ASSERT_TRUE needs that.
    void openRest(int hp, int maxHp, bool shared, bool firstRest = false) {
        prepareSave({{"User_Tutorial", "4"},
                     {"SceneState", "0"},
                     {"isRest", "1"},
                     {"User_HP", std::to_string(hp)},
                     {"User_MaxHP", std::to_string(maxHp)},
                     {"Strategy_Cost", "70"},
                     {"Tweet_Rest", shared ? "1" : "0"},
                     {"First_Rest", firstRest ? "0" : "1"}});
        launch();
        session().frames(2);
        // Written after start-up has run with state 0. With 4 in the save before launch, start-up
        // would take the sortie for a running one and go back to it by itself.
        session().writePref("SceneState", "4"); // the battle has just ended
        game().scenes().load("RestScene");
        ASSERT_TRUE(waitForScene("RestScene", 2));
        session().frames(2);
    }
    // Throws with the path, so a renamed node ends the test with a readable message and no null is
    // dereferenced.
    eng::Node& node(const std::string& path) {
        eng::Node* n = session().find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    // An absent key reads as "<missing>", which cannot be mistaken for a stored "0" or an empty
    // value.
    std::string pref(const std::string& key) { return session().readPref(key).value_or("<missing>"); }
    // Size times scale gives the drawn width whichever of the two the bar grows by.
    float volumeWidth() {
        eng::Node& v = node(kRestCanvas + "/Rest/Gauge/Volume");
        return v.size().x * v.localScale().x;
    }
    bool sharedEvent() {
        auto& ev = session().recorders().analytics->events;
        return std::any_of(ev.begin(), ev.end(), [](auto& e) { return e.name == "Tweet_rest"; });
    }
};

// Without the share the gain is the 70 of Strategy_Cost, capped at 100: 90 and 30 both end at 100,
// 5 at 75, -40 at 30. With it, 0 goes to 100, more than 70 would give. The colour cases are 100 of
// 150 green, 75 of 150 yellow and 30 of 150 red.
TEST_F(RestTest, RecoveryCasesWithGaugeAndLabel) {
    struct Case {
        int hp, maxHp;
        bool shared;
        int after;
        const char* bar;
        const char* label;
    };
    const Case cases[] = {
        {0, 100, true, 100, "gauge_green", "<color=#65C987>100</color>/100"},
        {90, 100, false, 100, "gauge_green", "<color=#65C987>100</color>/100"},
        {30, 150, false, 100, "gauge_green", "<color=#65C987>100</color>/150"},
        {5, 150, false, 75, "gauge_yellow", "<color=#FFE650>75</color>/150"},
        {-40, 150, false, 30, "gauge_red", "<color=#FF3636>30</color>/150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.maxHp));
        // Each case launches anew, so the keys the last one left must go first.
        freshSave();
        openRest(c.hp, c.maxHp, c.shared);
        EXPECT_EQ(pref("User_HP"), std::to_string(c.after));
        EXPECT_EQ(node(kRestCanvas + "/Rest/HPText").get<eng::Text>()->text(), c.label);
        EXPECT_EQ(node(kRestCanvas + "/Rest/Gauge/Volume").get<eng::Image>()->sprite(), c.bar);
        EXPECT_FLOAT_EQ(node(kRestCanvas + "/Rest/Gauge/Frame").size().x, kGaugeWidth * c.maxHp / 200);
        // A start of -40 would give a negative width, hence the separate check. Otherwise 30
        // starts near 880 × 30 / 200 = 132, with 20 to spare because the bar may have begun to
        // grow.
        if (c.hp <= 0)
            EXPECT_LT(volumeWidth(), 40.0f) << "grows from a sliver";
        else
            EXPECT_NEAR(volumeWidth(), kGaugeWidth * c.hp / 200, 20.0f) << "starts at the old value";
        // By now the growth is over and the tight tolerance holds: 100 ends at 440.
        session().wait(1.6);
        EXPECT_NEAR(volumeWidth(), kGaugeWidth * c.after / 200, 0.5f);
        EXPECT_EQ(sharedEvent(), c.shared);
        EXPECT_EQ(pref("Tweet_Rest"), "0");
        EXPECT_EQ(pref("SceneState"), "0");
        EXPECT_FALSE(session().text(kRestCanvas + "/Rest/Comment/SuzuneComment").empty());
    }
}

TEST_F(RestTest, FirstRestPlaysTheTutorialTalkOnTop) {
    openRest(50, 100, false, /*firstRest=*/true);
    EXPECT_EQ(pref("First_Rest"), "1");
    EXPECT_EQ(pref("Load_StoryId"), "1004");
    // Both scenes are loaded at once, which shows that the talk is added over the rest scene and
    // does not replace it.
    EXPECT_TRUE(session().sceneLoaded("MiniStoryScene"));
    EXPECT_TRUE(session().sceneLoaded("RestScene"));
}

TEST_F(RestTest, LaterRestOpensNoTalkAndTapReturnsToTheMap) {
    openRest(50, 100, false);
    EXPECT_FALSE(session().sceneLoaded("MiniStoryScene"));
    auto& audio = *session().recorders().audio;
    EXPECT_NE(std::find(audio.musicStarts.begin(), audio.musicStarts.end(), "b_13"), audio.musicStarts.end());
    session().tap(kRestCanvas + "/TapArea");
    session().wait(0.3);
    EXPECT_NE(std::find(audio.effects.begin(), audio.effects.end(), "s_1"), audio.effects.end());
    EXPECT_TRUE(waitForScene("WorldScene", 2));
}

} // namespace
