// The stage talk: the alternating bubbles, the start of the sortie, going back to the list, and
// the stand-alone talk window.
#include "WorldFixture.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "world/SpeechBubble.h"
#include "world/StageList.h"
#include "world/TalkView.h"
#include "world/TalkWindow.h"
#include "world/WorldMapScreen.h"

#include <nlohmann/json.hpp>

using namespace worldtest;

namespace {

// What one bubble shows, as plain values: its height in the column, the sprite names of balloon
// and face, and the two texts. Tests can compare these without reaching into the nodes.
struct Bubble {
    float y;
    std::string balloon, face, name, line;
};

// Reads the bubbles in the order of the child nodes, so b[0] is the first line spoken. Children
// without a SpeechBubble are passed over, and a column without lines gives an empty vector.
std::vector<Bubble> bubbles(eng::Node& contents) {
    std::vector<Bubble> out;
    for (auto& c : contents.children()) {
        // A destroyed child may still be in the tree, and counting it would mix the bubbles of an
        // earlier talk with the present ones.
        if (c->destroyed()) continue;
        auto* tip = c->get<SpeechBubble>();
        if (!tip) continue;
        out.push_back({c->localPosition().y, c->find("Balloon")->get<eng::Image>()->sprite(),
                       tip->characterImage->sprite(), tip->nameText->plainText(), tip->text->plainText()});
    }
    return out;
}

} // namespace

// Starts its tests on an open talk. A failed ASSERT in openTalk leaves only that helper, so the
// calling test still runs on.
class TalkTest : public WorldTest {
  protected:
    // On the talk of stage 10101 from the list of area 101.
    void openTalk() {
        openWorld();
        map().selectArea();
        // A fresh world lists one stage, 10101, so the path can only mean its tile.
        session().tap("WorldScene:Canvas/StageSelect/Scroll/Contents/StageTip");
        ASSERT_TRUE(active("TalkView"));
        // Forgets the sounds of getting here, so that heard() in a test answers for its own taps
        // alone.
        effects().clear();
    }
};

TEST_F(TalkTest, ThreeLinesAlternateRightLeftRight) {
    openTalk();
    auto b = bubbles(*talk().scrollViewContents);
    ASSERT_EQ(b.size(), 3u);
    // Bubbles stand 230 apart from -170 down: -400, then -630. The column height of 740 agrees
    // with 50 plus 3 * 230, and 50 is what the column without lines measures in the window test
    // below.
    EXPECT_EQ(b[0].y, -170);
    EXPECT_EQ(b[1].y, -400);
    EXPECT_EQ(b[2].y, -630);
    EXPECT_EQ(b[0].balloon, "World/talk_right");
    EXPECT_EQ(b[1].balloon, "World/talk_left");
    EXPECT_EQ(b[2].balloon, "World/talk_right");
    EXPECT_EQ(talk().scrollViewContents->size().y, 740);
    EXPECT_EQ(b[0].face, "Talk/pelka_icon_2");
    EXPECT_EQ(b[0].name, "ペルカ");
    EXPECT_EQ(b[0].line, "ここがじごくの入り口、さんずのかわらじゃ！");
    EXPECT_EQ(b[1].face, "Talk/milte_icon_1");
    EXPECT_EQ(b[1].name, "ミルテ");
}

TEST_F(TalkTest, TheTVHasNoPictureKey) {
    // Character 7 adds nothing between the folder and "_icon_", while character 4 adds "nekoko".
    // The second argument becomes the number at the end.
    EXPECT_EQ(SpeechBubble::faceSprite(7, 2), "Talk/_icon_2");
    EXPECT_EQ(SpeechBubble::faceSprite(4, 3), "Talk/nekoko_icon_3");
}

TEST_F(TalkTest, StartingTheSortieLeavesForStandbyAndForgetsTheList) {
    openTalk();
    session().tap("WorldScene:Canvas/TalkView/StartButton");
    EXPECT_TRUE(heard("s_1"));
    EXPECT_EQ(pref("User_ActiveStage"), "<missing>");        // not yet: the start waits 0.1 s
    session().tap("WorldScene:Canvas/TalkView/StartButton"); // a second tap starts nothing more
    ASSERT_TRUE(waitForScene("StandbyScene", 2));
    EXPECT_FALSE(session().sceneLoaded("WorldScene"));
    // Both are reset on leaving, since entering the map reopens whatever they name.
    EXPECT_EQ(pref("Open_Area"), "0");
    EXPECT_EQ(pref("Open_Stage"), "0");
    EXPECT_EQ(pref("User_ActiveStage"), "10101");

    // Coming back to the map later opens the map itself.
    reenterWorld();
    EXPECT_FALSE(active("StageSelect"));
    EXPECT_FALSE(active("TalkView"));
}

TEST_F(TalkTest, TheStartWritesTheStageShownAfterTheWait) {
    openWorld({{"User_CurrentStage", "10103"}});
    map().selectArea();
    // With 10103 as the current stage the list runs 10103, 10102, 10101, so index 1 is the middle
    // stage. It differs from the current stage, which shows that the stage written is the one on
    // view.
    list().stageTipList[1]->onClick(); // 10102
    session().tap("WorldScene:Canvas/TalkView/StartButton");
    EXPECT_EQ(pref("User_ActiveStage"), "<missing>"); // written when the wait is over
    ASSERT_TRUE(waitForScene("StandbyScene", 2));
    EXPECT_EQ(pref("User_ActiveStage"), "10102");
}

TEST_F(TalkTest, TheBackKeyReturnsToTheListWhichStaysOpen) {
    openTalk();
    // One back key closes one layer: the talk goes, the list under it returns, and no dialog
    // appears.
    session().back();
    EXPECT_FALSE(active("TalkView"));
    EXPECT_TRUE(active("StageSelect"));
    EXPECT_FALSE(active("Dialog"));
    EXPECT_EQ(pref("Open_Stage"), "0");
    EXPECT_EQ(pref("Open_Area"), "101"); // the list still reopens after a restart
    frames(1);
    EXPECT_TRUE(bubbles(*talk().scrollViewContents).empty());
    // The tab bar's back button stays as long as the list is open.
    EXPECT_TRUE(active("TabBar/Item0"));

    // The next back key closes the list, and still nothing quits.
    session().back();
    EXPECT_FALSE(active("StageSelect"));
    EXPECT_FALSE(active("Dialog"));
    EXPECT_FALSE(session().recorders().app->quitRequested());
}

TEST_F(TalkTest, TheTabBarsBackButtonReturnsToTheList) {
    openTalk();
    // The same button serves both views: this tap closes the talk, and the second tap below closes
    // the list.
    session().tap("WorldScene:Canvas/TabBar/Item0");
    EXPECT_TRUE(active("StageSelect"));
    EXPECT_FALSE(active("TalkView"));
    EXPECT_TRUE(heard("s_2"));
    // The list's own back action is in place again.
    session().tap("WorldScene:Canvas/TabBar/Item0");
    EXPECT_FALSE(active("StageSelect"));
}

TEST_F(TalkTest, TheTalkWindowShowsAStagesLinesAndHidesWhenTapped) {
    openWorld();
    eng::Node* windowNode = nullptr;
    {
        eng::LayoutBuilder builder(game(), "test");
        // In the JSON a list of name and value pairs becomes an object, and one more pair of
        // braces around it makes an array, as "children" needs. Contents starts 50 high.
        nlohmann::json desc = {{"name", "Window"},
                               {"button", nlohmann::json::object()},
                               {"components", {"TalkWindow"}},
                               {"children",
                                {{{"name", "Scroll"},
                                  {"scroll", nlohmann::json::object()},
                                  {"children", {{{"name", "Contents"}, {"size", {1000, 50}}}}}}}}};
        eng::Scene* scene = game().scenes().get("WorldScene");
        windowNode = builder.build(desc, *session().find("WorldScene:Canvas"), scene, nullptr);
    }
    auto* window = windowNode->get<TalkWindow>();
    window->setTalkTip(10102);
    auto b = bubbles(*window->scrollViewContents);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].name, "ネココ");
    EXPECT_EQ(b[2].y, -630);

    // A stage without lines: an empty column.
    window->setTalkTip(10199);
    // The three bubbles of the stage before must be gone, and the column must shrink back to 50.
    frames(1);
    EXPECT_TRUE(bubbles(*window->scrollViewContents).empty());
    EXPECT_EQ(window->scrollViewContents->size().y, 50);

    session().tap("WorldScene:Canvas/Window");
    // The tap only switches the window off; its node lives on and can still be asked.
    EXPECT_FALSE(windowNode->activeSelf());
}
