// The title inside the whole app: the real screens around it, the real save folder.
#include "support/GameFixture.h"

#include "engine/Widgets.h"

using testsupport::GameTest;

namespace {
// Prefs are read back here as optional strings, so the tests compare text such as "1", and
// value_or("") turns a missing key into a plain mismatch.
class AppFlow : public GameTest {};
} // namespace

TEST_F(AppFlow, FirstLaunchPlaysTheOpeningAndTheNextLaunchShowsTheTitle) {
    launch();
    EXPECT_TRUE(session().sceneLoaded("Opening"));
    EXPECT_EQ(session().readPref("Status_isOpening").value_or(""), "false");
    EXPECT_EQ(session().readPref("User_Tutorial").value_or(""), "1");
    // Only the app ends here; the save stays, which is why the second launch goes to the title.
    session().kill();
    launch();
    ASSERT_TRUE(waitForScene("RootScene", 2));
    session().frames(90);
    EXPECT_TRUE(session().sceneLoaded("RootScene"));
    EXPECT_TRUE(session().visibleText("データリセット"));
    session().tapLabel("タップしてスタート");
    EXPECT_TRUE(waitForScene("StoryScene", 2)) << "the tutorial's first story";
    // Tutorial step 1 leads to story 101, while the save at step 4 below goes to the map.
    EXPECT_EQ(session().readPref("Load_StoryId").value_or(""), "101");
}

TEST_F(AppFlow, ThePlayersStartLeadsToTheMapOnceTheTutorialStoriesAreRead) {
    prepareSave({{"User_Tutorial", "4"}});
    launch();
    ASSERT_TRUE(waitForScene("RootScene", 2));
    // The title scene is already loaded, but its label can't be tapped until the cover is gone,
    // hence the wait before the second try.
    EXPECT_THROW(session().tapLabel("タップしてスタート"), driver::DriverError) << "under the loading cover";
    session().wait(1);
    session().tapLabel("タップしてスタート");
    EXPECT_TRUE(waitForScene("WorldScene", 2));
}
