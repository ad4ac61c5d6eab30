// The tab bar: locks by tutorial step and running sortie, the current-tab mark, the home route,
// the back button and key.
#include "ShellFixture.h"

#include "engine/Widgets.h"
#include "shell/SceneRouter.h"
#include "shell/TabBar.h"

using namespace shelltest;

namespace {

class TabBarFlow : public ShellGameTest {
  protected:
    // An installed game showing `scene` (a stand-in with the bar) with the given values.
    void showScene(const std::string& scene, int tutorial, int sceneState, int isRest) {
        launch(); // first launch: the opening
        setPref("User_Tutorial", tutorial);
        setPref("SceneState", sceneState);
        setPref("isRest", isRest);
        // The values are written before the load, so the new screen's bar builds its locks from
        // them. Two frames then let the scene come up before its nodes are looked up.
        game().scenes().load(scene);
        frames(2);
        ASSERT_EQ(topScene(), scene);
    }
    // Looked up through the top scene on every call, so after a scene change this is the new
    // screen's bar. Don't keep the reference across a load.
    TabBar& bar() { return *node(topScene() + ":Canvas/TabBar")->get<TabBar>(); }
    std::string item(int i) { return topScene() + ":Canvas/TabBar/Item" + std::to_string(i); }
    // Joins the locked indexes in ascending order: tabs 2 and 3 locked give "23", no locks give an
    // empty string.
    std::string lockedItems() {
        std::string out;
        for (int i = 0; i <= 5; ++i)
            if (bar().isLocked(i)) out += std::to_string(i);
        return out;
    }
};

} // namespace

TEST_F(TabBarFlow, LocksFollowTheTutorialStepAndARunningInvasion) {
    struct Case {
        int tutorial, sceneState, isRest;
        const char* locked;
    };
    // Steps below 4 lock tabs 2 to 5, step 4 locks only 3, and step 5 locks none. SceneState 4
    // locks 2 and 3 while isRest is 0; with isRest 1 that lock is lifted. At step 4 during
    // SceneState 4 the tutorial's 3 is already part of "23".
    const Case cases[] = {
        {1, 0, 0, "2345"}, {3, 0, 0, "2345"}, {4, 0, 0, "3"},  {5, 0, 0, ""},
        {5, 4, 0, "23"},   {5, 4, 1, ""},     {4, 4, 0, "23"}, {9, 3, 0, ""},
    };
    for (const Case& c : cases) {
        showScene("CollectionScene", c.tutorial, c.sceneState, c.isRest);
        EXPECT_EQ(lockedItems(), c.locked)
            << "tutorial " << c.tutorial << ", SceneState " << c.sceneState << ", isRest " << c.isRest;
        for (char i : std::string(c.locked)) {
            eng::Node* item = node(this->item(i - '0'));
            EXPECT_TRUE(item->find("Stop")->activeSelf());
            EXPECT_FALSE(item->get<eng::Button>()->interactable);
        }
        // Ends this run, because showScene launches the game again for the next case.
        kill();
    }
}

TEST_F(TabBarFlow, TheCurrentTabIsMarkedAndTappingItAgainDoesNothing) {
    showScene("ShopScene", 9, 0, 0);
    EXPECT_EQ(bar().tabId, 3);
    eng::Node* shop = node(item(3));
    EXPECT_TRUE(shop->find("HighLight")->activeSelf());
    EXPECT_FALSE(node(item(2))->find("HighLight")->activeSelf());
    EXPECT_FALSE(shop->get<eng::Button>()->interactable) << "the current tab is not pressable";
    // Called directly because the button is not interactable, so this reaches the check inside
    // selectTab itself.
    bar().selectTab(3);
    frames(1);
    EXPECT_EQ(topScene(), "ShopScene");
    // The scene name alone would not tell a reload of the same screen from no load at all.
    EXPECT_FALSE(game().scenes().hasPending());
}

TEST_F(TabBarFlow, TabsOpenTheirScreens) {
    // The walk starts on the collection, tab 4, and the order takes it through other tabs first,
    // so each tap leads to a different screen. Item paths are built from the scene on top at that
    // moment.
    const std::pair<int, const char*> cases[] = {{2, "BuildDeckScene"},
                                                 {3, "ShopScene"},
                                                 {4, "CollectionScene"},
                                                 {5, "MossGateScene"},
                                                 {1, "WorldScene"}};
    showScene("CollectionScene", 9, 0, 0);
    for (auto& [tab, scene] : cases) {
        if (bar().tabId == tab) continue;
        tap(item(tab));
        frames(1);
        EXPECT_EQ(topScene(), scene) << "tab " << tab;
    }
}

TEST_F(TabBarFlow, HomeGoesToADueStoryFirstThenToTheRunningSortieThenToTheMap) {
    struct Case {
        int storyMust, sceneState;
        const char* scene;
    };
    // The first row has both a due story and SceneState 4, and the story wins. Without one, 4
    // leads to the battle and 2 or 1 to standby, while 0 and the unlisted 7 fall through to the
    // map.
    const Case cases[] = {{1, 4, "StoryScene"},   {0, 4, "BattleScene"}, {0, 2, "StandbyScene"},
                          {0, 1, "StandbyScene"}, {0, 0, "WorldScene"},  {0, 7, "WorldScene"}};
    for (const Case& c : cases) {
        showScene("ShopScene", 9, c.sceneState, 1);
        // Set once the shop is already showing, so the home route has to read it at the tap and
        // not when the bar was built.
        setPref("Story_Must", c.storyMust);
        tap(item(1));
        frames(1);
        EXPECT_EQ(topScene(), c.scene) << "Story_Must " << c.storyMust << ", SceneState " << c.sceneState;
        kill();
    }
}

TEST_F(TabBarFlow, TheBackButtonRunsTheScreensActionAndAfterItTheSameTabReloads) {
    // Supplies the two effects that are later expected as the last one played.
    writeMusicArchive({{"s_2", 0.2}, {"s_3", 0.2}});
    showScene("BuildDeckScene", 9, 0, 0);
    int backs = 0;
    bar().isBackButton(true);
    bar().backEvent = [&] { ++backs; };
    tap(item(0));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(bar().tabId, 0);
    EXPECT_EQ(rec_.audio->effects.back(), "s_2");
    EXPECT_TRUE(node(item(2))->find("HighLight")->activeSelf()) << "the bar keeps its look after back";

    // Going back left tabId at 0, so tab 2 no longer counts as current and selectTab loads its
    // scene, although the deck screen is already on top.
    bar().selectTab(2); // the deck tab while on the deck screen
    EXPECT_EQ(rec_.audio->effects.back(), "s_3");
    frames(1);
    EXPECT_EQ(topScene(), "BuildDeckScene");
    EXPECT_EQ(bar().tabId, 2) << "the deck screen was loaded again";
}

TEST_F(TabBarFlow, TheBackKeyPressesTheBackButtonOnlyWhileItIsShown) {
    showScene("CollectionScene", 9, 0, 0);
    int backs = 0;
    // The action is set before the button is hidden, so the count of 0 comes from the hidden
    // button and not from a missing action.
    bar().backEvent = [&] { ++backs; };
    bar().isBackButton(false);
    // The queued key is handled in the next frame, so each press needs a frames(1) before the
    // count is read.
    game().input().queueBack();
    frames(1);
    EXPECT_EQ(backs, 0);
    bar().isBackButton(true);
    game().input().queueBack();
    frames(1);
    EXPECT_EQ(backs, 1);
}
