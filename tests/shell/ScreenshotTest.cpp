// Pictures of the title and of a stand-in screen with its header and tab bar, drawn offscreen
// over the generated art, for a person to look at. Runs only when ZK_SHELL_SHOTS names a folder.
#include "ShellFixture.h"

#include "platform/render/OffscreenCanvas.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace shelltest;

TEST_F(ShellGameTest, ScreenshotsOfTheTitleAndAStandInScreen) {
    const char* out = std::getenv("ZK_SHELL_SHOTS");
    if (!out || !*out) GTEST_SKIP() << "set ZK_SHELL_SHOTS to a folder to take the pictures";
    std::filesystem::create_directories(out);
    writeMusicArchive({});
    launch(); // the first launch plays the (stand-in) opening
    kill();
    dataDirs_ = {ZK_TEST_SRC_DATA, ZK_TEST_GEN_DATA};
    launch();
    seconds(1.5);
    ASSERT_EQ(topScene(), "RootScene");
    EXPECT_TRUE(render::renderToPng(game(), std::string(out) + "/title.png"));

    // The first screen that is still a stand-in.
    std::string scene;
    for (const char* name :
         {"CollectionScene", "ShopScene", "BuildDeckScene", "MossGateScene", "WorldScene"}) {
        std::ifstream in(std::string(ZK_TEST_SRC_DATA) + "/Scenes/" + name + ".json");
        std::stringstream ss;
        ss << in.rdbuf();
        if (ss.str().find("PlaceholderScreen") != std::string::npos) {
            scene = name;
            break;
        }
    }
    if (scene.empty()) GTEST_SKIP() << "every screen is built";
    setPref("User_Coin", 1234);
    setPref("User_Star", 17);
    setPref("User_HP", 45);
    setPref("User_Tutorial", 4);
    game().scenes().load(scene);
    frames(3);
    EXPECT_TRUE(render::renderToPng(game(), std::string(out) + "/" + scene + ".png"));
}
