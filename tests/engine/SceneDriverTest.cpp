/*
 * Tests scene loading from JSON layouts and the script driver that plays a game without a window.
 * The scene tests write small layouts into a temporary folder, point a Platform at it and load
 * them through a Game. The driver tests open a Session on the demo fixture instead, whose launch
 * hook registers DemoCounter and loads the Demo scene. Scripts go through parseScript and then
 * runScript, and a failure in either must name the script line. A scene change waits for the end
 * of a frame, unless applyPending is called to make it happen at once.
 */
#include "driver/Script.h"
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace eng;

namespace {

// Counts taps into the "Count" label after a short delay, like a screen would.
struct DemoCounter : Component {
    int taps = 0;
    void start() override {
        node().get<Button>()->addListener([this] {
            ++taps;
            // The count is read when the delay ends, not when the tap lands. Two taps in quick
            // succession therefore both write "2", and the label never shows "1".
            after(0.5f, [this] {
                node().root()->find("Canvas/Count")->get<Text>()->setText(std::to_string(taps));
            });
        });
    }
};

std::string demoDir() {
    return std::string(ZK_TEST_DIR) + "/fixtures/demo";
}

driver::Options demoOptions(const std::string& save) {
    driver::Options o;
    o.saveDir = save;
    o.dataDirs = {demoDir()};
    o.launch = [](Game& g) {
        // The component must be registered before the scene loads, because layouts refer to
        // components by name and an unknown name is a LayoutError.
        g.registry().add<DemoCounter>("DemoCounter");
        g.scenes().load("Demo");
        // Applies the load now, so the scene is there as soon as launch returns and no frame has
        // to run first.
        g.scenes().applyPending();
    };
    return o;
}

// Writes Scenes/<name>.json under the given data folder, creating folders as needed. An existing
// layout of that name is replaced, which the loop over sprite keys relies on.
void writeLayout(const std::filesystem::path& dir, const std::string& name, const std::string& json) {
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "Scenes" / (name + ".json")) << json;
}

} // namespace

TEST(Scenes, SingleReplacesAdditiveLaysOverAndUnloadRemovesAtFrameEnd) {
    testsupport::TempDir dir;
    writeLayout(dir.path(), "A", R"({"nodes": [{"name": "Root"}]})");
    writeLayout(dir.path(), "B", R"({"nodes": [{"name": "Root"}]})");
    writeLayout(dir.path(), "C", R"({"sortOrder": 5, "nodes": [{"name": "Over"}]})");
    Platform p;
    p.dataDirs = {dir.str()};
    Game g(p);
    g.scenes().load("A");
    EXPECT_FALSE(g.scenes().isLoaded("A")) << "switches wait for the end of the frame";
    g.frame(0.016f);
    EXPECT_TRUE(g.scenes().isLoaded("A"));
    EXPECT_TRUE(g.scenesChangedInLastFrame()) << "a window waits a frame before drawing A";
    g.frame(0.016f);
    EXPECT_FALSE(g.scenesChangedInLastFrame());
    g.scenes().load("C", SceneManager::Mode::Additive);
    // B is loaded after C and has no sort order of its own, so finding C last below shows that the
    // sort order decides and not the order of loading.
    g.scenes().load("B", SceneManager::Mode::Additive);
    g.frame(0.016f);
    auto order = g.scenes().scenes();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back()->name(), "C") << "sort order puts C on top";
    EXPECT_EQ(g.scenes().findPath("C:Over")->name(), "Over");
    g.scenes().unload("C");
    g.frame(0.016f);
    EXPECT_FALSE(g.scenes().isLoaded("C"));
    EXPECT_TRUE(g.scenesChangedInLastFrame());
    // Without a mode, load replaces what is there: A and B both go, and the new B is the one scene
    // left.
    g.scenes().load("B");
    g.frame(0.016f);
    EXPECT_EQ(g.scenes().scenes().size(), 1u);
}

TEST(Scenes, BadLayoutsNameTheFileAndTheNodePath) {
    testsupport::TempDir dir;
    writeLayout(dir.path(), "Bad",
                R"({"nodes": [{"name": "Canvas", "children": [{"name": "Panel", "colour": "#fff"}]}]})");
    writeLayout(dir.path(), "Broken", R"({"nodes": [ )");
    writeLayout(dir.path(), "NoComp", R"({"nodes": [{"name": "X", "components": ["Nobody"]}]})");
    Platform p;
    p.dataDirs = {dir.str()};
    Game g(p);
    // Returns the text of the LayoutError that loading the scene raises. If nothing is thrown it
    // returns "no error", which holds none of the texts searched for below, so the check fails and
    // does not pass by accident.
    auto message = [&](const std::string& scene) {
        try {
            g.scenes().load(scene);
            g.scenes().applyPending();
        } catch (const LayoutError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    std::string bad = message("Bad");
    EXPECT_NE(bad.find("Bad.json"), std::string::npos) << bad;
    EXPECT_NE(bad.find("Canvas/Panel"), std::string::npos) << bad;
    EXPECT_NE(bad.find("colour"), std::string::npos) << bad;
    EXPECT_NE(message("Broken").find("Broken.json"), std::string::npos);
    EXPECT_NE(message("NoComp").find("Nobody"), std::string::npos);
    // No layout called Missing was written, so the message has to name the path that was looked
    // for.
    EXPECT_NE(message("Missing").find("Scenes/Missing.json"), std::string::npos);
}

TEST(Scenes, PicturesOutsideTheDataFoldersAreRefused) {
    testsupport::TempDir dir;
    // A picture beside the data folder, which a layout could otherwise reach with "../".
    std::filesystem::create_directories(dir.path() / "data" / "Resources");
    std::ofstream(dir.path() / "secret.png") << "not for the game";
    std::string data = (dir.path() / "data").string();
    // From data/Resources, "../../secret" climbs to data and then to the folder that holds the
    // picture. The second key does the same after first stepping into Arm, and the third is an
    // absolute path.
    const std::string keys[] = {"../../secret", "Arm/../../../secret", (dir.path() / "secret").string(),
                                "@../secret/x"};
    for (const std::string& key : keys) {
        writeLayout(
            data, "Escape",
            std::string(
                R"({"nodes": [{"name": "Canvas", "children": [{"name": "Pic", "image": {"sprite": ")") +
                key + R"("}}]}]})");
        Platform p;
        p.dataDirs = {data};
        Game g(p);
        try {
            g.scenes().load("Escape");
            g.scenes().applyPending();
            // Reached only if loading did not throw. The failure is recorded and the loop goes on
            // to the remaining checks and keys.
            ADD_FAILURE() << "a sprite outside the data folders must be refused: " << key;
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find("Canvas/Pic: sprite \"" + key +
                                                 "\" points outside the data folders"),
                      std::string::npos)
                << e.what();
        }
        // validateAll returns its findings as a list where loading throws. Escape is the only
        // layout in the folder, so exactly one problem is expected.
        auto problems = g.scenes().validateAll();
        ASSERT_EQ(problems.size(), 1u) << key;
        EXPECT_NE(problems[0].find("points outside the data folders"), std::string::npos) << problems[0];
        // Nor does the resource lookup itself leave the data folders.
        EXPECT_FALSE(g.resources().spriteBytes(key).has_value()) << key;
    }
    // A closing ".." is refused even though it climbs no higher than the starting folder. "..x" is
    // an ordinary name that merely begins with two dots, so whole path steps have to be compared,
    // not prefixes.
    EXPECT_FALSE(Resources::staysInside("Master/.."));
    EXPECT_TRUE(Resources::staysInside("Master/..x/a"));
}

TEST(Scenes, TemplatesInstantiateUnderAParent) {
    driver::Session s(demoOptions(testsupport::TempDir().str()));
    s.launch();
    Scene* scene = s.game().scenes().get("Demo");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->find("Canvas")->size(), (Vec2{1080, 1920})) << "a top-level fill takes the scene's size";
    EXPECT_EQ(scene->find("Canvas/Push/Label")->size(), (Vec2{400, 140}))
        << "a nested fill takes its parent's";
    // The new node takes the template's name and sits under the given parent, as its path shows.
    Node* star = scene->instantiate("Star", *scene->find("Canvas"));
    EXPECT_EQ(star->path(), "Canvas/Star");
    EXPECT_EQ(star->get<Image>()->sprite(), "Stage/get_star");
    EXPECT_THROW(scene->instantiate("Nope", scene->root()), LayoutError);
}

TEST(Driver, ScriptTapsWaitsAndExpectsTextOnTheDemoScene) {
    testsupport::TempDir dir;
    driver::Session s(demoOptions(dir.str()));
    // The button is tapped once by path and once by its label. The first wait ends 0.4 s later,
    // before the counter's 0.5 s delay is over, so the label still reads "0"; another 0.2 s takes
    // it past the delay and both taps show.
    auto lines = driver::parseScript(R"(
# the demo counter
launch
expect scene Demo
expect text Canvas/Title "デモ画面"
tap Demo:Canvas/Push
tap-label "押してね"
wait 0.4
expect text Canvas/Count "0"
wait 0.2
expect text Canvas/Count "2"
expect visible-text "押して"
expect inactive Canvas/Hidden
)");
    std::ostringstream out, err;
    auto r = driver::runScript(s, lines, "demo.zs", out, err);
    EXPECT_EQ(r.exitCode, 0) << err.str();
    // Counts the six expect lines; launch, taps and waits are not expectations.
    EXPECT_EQ(r.expectations, 6);
}

TEST(Driver, FailuresNameTheScriptLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"launch\nexpect text Canvas/Count \"5\"\n", 2, "expected \"5\""},
        {"launch\n\ntap Canvas/Hidden\n", 3, "hidden"},
        {"launch\ntap Canvas/Nope\n", 2, "no node Canvas/Nope"},
        {"launch\ntap-label \"かくれ\"\n", 2, "no visible"},
        {"launch\nwobble\n", 2, "unknown command"},
        {"launch\nwait soon\n", 2, "expected seconds"},
        {"launch\nexpect scene Other\n", 2, "not loaded"},
        {"launch\nclock 5\n", 2, "usage"},
        {"kill\n", 1, "not running"},
        // Numbers out of range are refused before the script starts (they would stall the run
        // for hours or overflow the clock).
        {"launch\n\nframes 3e9\n", 3, "\"3e9\" is out of range"},
        {"frames 2.5\n", 1, "whole number"},
        {"frames -1\n", 1, "out of range"},
        {"launch\nwait 1e8\n", 2, "out of range"},
        {"wait -0.5\n", 1, "out of range"},
        {"launch\nclock +1e30\n", 2, "out of range"},
        {"launch\nclock +1e15\n", 2, "out of range"},
        {"clock -1e15\n", 1, "out of range"},
        {"wait-for scene Demo 1e9\n", 1, "out of range"},
        {"wait-for scene Demo later\n", 1, "expected seconds"},
    };
    for (auto& c : cases) {
        testsupport::TempDir dir;
        driver::Session s(demoOptions(dir.str()));
        std::ostringstream out, err;
        // As `zarvok run` reports them: a script that does not parse never starts.
        driver::RunResult r;
        try {
            r = driver::runScript(s, driver::parseScript(c.script), "t.zs", out, err);
        } catch (const driver::DriverError& e) {
            EXPECT_FALSE(s.running()) << c.script;
            // The exception's text begins with the line number, so putting the script name in
            // front gives the same "t.zs:3:" form that runScript writes for failures during a run.
            err << "t.zs:" << e.what();
            r.exitCode = 1;
        }
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(err.str().find("t.zs:" + std::to_string(c.line) + ":"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    EXPECT_THROW(driver::parseScript("tap-label \"open\n"), driver::DriverError);
    // Quotes keep a phrase together as one word, an escaped quote stays in it as a plain one, and
    // the text from # on is dropped. That leaves four words: expect, text, A and the phrase.
    auto words = driver::splitWords(R"(expect text A "say \"hi\"" # note)", 1);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[3], "say \"hi\"");
}

TEST(Driver, FakeClockMovesWithFramesAndJumps) {
    testsupport::TempDir dir;
    driver::Session s(demoOptions(dir.str()));
    s.launch();
    auto t0 = s.clock().unixMillis();
    s.frames(60);
    // A frame is a sixtieth of a second, which is no whole number of milliseconds. Rounding each
    // frame on its own would give 960 or 1020 after 60 frames, so the clock has to carry the
    // fraction to reach exactly 1000.
    EXPECT_EQ(s.clock().unixMillis() - t0, 1000);
    s.clockJump(-30);
    // The jump is in seconds and adds to the time already run: 1000 - 30000 = -29000.
    EXPECT_EQ(s.clock().unixMillis() - t0, -29000);
    s.kill();
    EXPECT_FALSE(s.running());
    // A killed session can be launched again, and the launch hook loads the Demo scene afresh.
    s.launch();
    EXPECT_TRUE(s.sceneLoaded("Demo"));
}
