// The whole windowed loop on SDL's offscreen video driver (no display needed): the first scene
// opens, a click reaches the button at the right canvas point, the window's screenshot shows the
// Japanese label, an error in a frame stops the game without touching the saves. Under a real
// (virtual) X display the same click is made by xdotool.
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/RunWindowed.h"
#include "tests/support/EnvScope.h"
#include "tests/support/MemoryLog.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using testsupport::MemoryLog;

// Preferences in memory that count how often they were made durable.
class CountingPrefs : public eng::IPrefStorage {
  public:
    bool has(const std::string& k) const override { return values.count(k) > 0; }
    // A missing key gives an empty string; going through has() first keeps at() from throwing.
    std::string get(const std::string& k) const override { return has(k) ? values.at(k) : ""; }
    void set(const std::string& k, const std::string& v) override { values[k] = v; }
    void remove(const std::string& k) override { values.erase(k); }
    void removeAll() override { values.clear(); }
    void save() override { ++saves; }
    std::vector<std::string> keys() const override { return {}; }
    std::map<std::string, std::string> values;
    int saves = 0;
};

// Held by shared_ptr by both the test and the component, so the results can still be read after
// run() has returned and the game is gone.
struct Probe {
    std::function<void()> click;    // makes the click, a few frames after the scene opened
    std::string screenshot;         // captured when the button is pressed
    std::optional<eng::Vec2> tapAt; // where the press was released
    bool captured = false;
    long frames = 0;
};

// Belongs on the button's own node, because start() looks the Button up there. The press is made
// by the test's click function; this component only chooses the frame and records what arrived.
class ClickProbe : public eng::Component {
  public:
    explicit ClickProbe(std::shared_ptr<Probe> p) : probe_(std::move(p)) {}
    void start() override {
        node().get<eng::Button>()->addListener([this] {
            // The pointer events of the current frame are still listed while the listener runs, so
            // the release that caused the press can be read here. With several releases in one
            // frame the last one wins.
            for (auto& e : game().input().events())
                if (e.type == eng::PointerEvent::Up) probe_->tapAt = e.canvas;
            // The picture is taken before quit() is asked for, while the window still shows the
            // scene.
            probe_->captured = game().app().captureScreen(probe_->screenshot);
            game().app().quit();
        });
    }
    void update(float) override {
        // Comparing with == makes the click once, on the tenth update; with >= every later frame
        // would click again. An empty click function is skipped.
        if (++probe_->frames == 10 && probe_->click) probe_->click();
    }

  private:
    std::shared_ptr<Probe> probe_;
};

// Throws on its third update, after two good frames. The preference written in onDestroy is a
// trace: if the scene were torn down after the error, the test would find the key.
class Thrower : public eng::Component {
  public:
    void update(float) override {
        if (++frames_ == 3) throw std::runtime_error("おっと、バケツがひっくり返った");
    }
    void onDestroy() override { game().prefs().set("Thrower_destroyed", "1"); }

  private:
    int frames_ = 0;
};

// COMPONENT is replaced by a quoted component name before the file is written. The canvas is twice
// the window's size in each direction, so the 240 x 240 button covers 120 x 120 window pixels,
// from (75, 180) to (195, 300).
const char* kLayout = R"({"nodes": [{"name": "Canvas", "size": [1080, 1920], "children": [
  {"name": "Background", "size": "fill", "image": {}, "color": "#202030"},
  {"name": "Target", "pos": [-270, 480], "size": [240, 240], "image": {}, "color": "#3366CC", "button": {},
   "components": [COMPONENT],
   "children": [{"name": "Label", "size": [240, 240],
                 "text": {"text": "押してね", "size": 56, "color": "#FFFFFF"}}]}]}]})";

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ofstream does not create folders, so Scenes must exist before the first writeScene.
        std::filesystem::create_directories(data.path() / "Scenes");
        writeScene("ClickTest", "\"ClickProbe\"");
        writeScene("ErrorTest", "\"Thrower\"");
        probe->screenshot = (data.path() / "shot.png").string();
    }
    void writeScene(const std::string& name, const std::string& component) {
        std::string layout = kLayout;
        // 9 is the length of COMPONENT. The search is case-sensitive, so the lowercase
        // "components" key in front of it does not match.
        layout.replace(layout.find("COMPONENT"), 9, component);
        std::ofstream(data.path() / "Scenes" / (name + ".json")) << layout;
    }
    int run(const std::string& scene) {
        eng::Platform p;
        // The game gets the same log and preference objects that the fixture holds, so a test that
        // wants its own log must replace the member before calling run().
        p.log = log;
        p.prefs = prefs;
        p.dataDirs = {data.str()};
        sdl::WindowOptions o;
        o.saveDir = (data.path() / "save").string();
        o.mute = true;
        o.maxFrames = 1200; // a safety stop: the probe quits long before
        // A local copy lets the lambdas hold the probe itself instead of the fixture's this
        // pointer.
        auto state = probe;
        return sdl::runWindowed(o, p, [state, scene](eng::Game& g) {
            // Both components are registered whichever scene is asked for, and before load(),
            // since the layouts refer to them by name.
            g.registry().add("ClickProbe", [state] { return std::make_unique<ClickProbe>(state); });
            g.registry().add<Thrower>("Thrower");
            g.scenes().load(scene);
        });
    }
    testsupport::TempDir data;
    std::shared_ptr<MemoryLog> log = std::make_shared<MemoryLog>();
    std::shared_ptr<CountingPrefs> prefs = std::make_shared<CountingPrefs>();
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
};

using testsupport::EnvScope;

SDL_Window* gameWindow() {
    SDL_Window* found = nullptr;
    // SDL numbers its windows upwards from 1 and returns null for an id without a window, so
    // trying the ids finds the window without a handle from the game. If several carry the title,
    // the last one is returned.
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == "Zarvok")
            found = w;
    return found;
}

// Takes window pixels, not canvas units. SDL_PushEvent copies the event into the queue, so the
// local may go out of scope, and the game reads the press and the release in its normal event
// loop. A failed ASSERT leaves only this function, and the test goes on without a click.
void pushClick(int x, int y) {
    SDL_Window* w = gameWindow();
    ASSERT_NE(w, nullptr);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// The button's label in the window's screenshot (540 x 960: half the canvas): white letters on
// the blue button around window point (135, 240).
void expectLabelInScreenshot(const std::string& file) {
    // ZK_KEEP_SHOT names a file that receives a copy of the picture. The copy is made before the
    // checks, so it is there to look at when they fail.
    if (const char* keep = std::getenv("ZK_KEEP_SHOT"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << file;
    // Converted to one known 32-bit layout, so at() does not depend on the pixel format the PNG
    // was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    // pitch is the length of a row in bytes, so dividing by 4 gives pixels. The mask drops alpha
    // and leaves 0xRRGGBB for the comparisons.
    auto at = [&](int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF; };
    // Row 190 is ten pixels below the button's upper edge at 180, above the rows where the letters
    // are counted.
    EXPECT_EQ(at(135, 190), 0x3366CCu) << "the button's colour";
    // Letter edges are blended with the button, so nearly white pixels count too: red and green
    // must exceed 0xE0. Neither the button (red 0x33) nor the background (red 0x20) can pass.
    int white = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 70; x < 200; ++x)
            if (at(x, y) == 0xFFFFFF || ((at(x, y) >> 16) > 0xE0 && ((at(x, y) >> 8) & 0xFF) > 0xE0)) ++white;
    EXPECT_GT(white, 150) << "the letters of 押してね";
    EXPECT_EQ(at(400, 700), 0x202030u) << "the scene's background";
    SDL_FreeSurface(s);
}

TEST_F(WindowTest, OpensTheFirstSceneAndAClickReachesTheButtonAtItsCanvasPoint) {
    // Set before run(), because SDL reads SDL_VIDEODRIVER when its video part starts.
    EnvScope driver("SDL_VIDEODRIVER", "offscreen");
    // The canvas origin is the centre with y upwards, so window point (135, 240) becomes x = 135 *
    // 2 - 540 = -270 and y = 960 - 240 * 2 = 480, the button's centre.
    probe->click = [] { pushClick(135, 240); };
    EXPECT_EQ(run("ClickTest"), 0);
    // An ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(probe->tapAt.has_value()) << "the button was never pressed";
    EXPECT_NEAR(probe->tapAt->x, -270, 1);
    EXPECT_NEAR(probe->tapAt->y, 480, 1);
    ASSERT_TRUE(probe->captured);
    expectLabelInScreenshot(probe->screenshot);
    EXPECT_EQ(prefs->saves, 1) << "a normal quit makes the preferences durable";
    EXPECT_TRUE(log->has("info: renderer: ")) << "the log names the renderer";
}

TEST_F(WindowTest, AnErrorInAFrameIsShownAndLeavesTheSavesAlone) {
    EnvScope driver("SDL_VIDEODRIVER", "offscreen");
    // SDL_AddTimer needs the timer subsystem, and the timer is added before run(). SDL counts the
    // starts of a subsystem; SDL_QuitSubSystem below gives this one back.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    // Closes the error screen a while after it shows, as the player would (however long the
    // start-up took: a slow machine or the sanitizers).
    struct ErrorFlag : MemoryLog {
        // Atomic because SDL calls timer functions on a thread of its own while the game's thread
        // logs the error.
        std::atomic<bool> shown{false};
        void error(const std::string& t) override {
            MemoryLog::error(t);
            shown = true;
        }
    };
    auto flagged = std::make_shared<ErrorFlag>();
    log = flagged;
    // The returned number is the delay until the next call, and 0 ends the timer. If the error is
    // logged after 650 ms, the calls at 500 and 600 find nothing and the one at 700 pushes the
    // quit event.
    SDL_TimerID timer = SDL_AddTimer(
        500,
        [](Uint32, void* flag) -> Uint32 {
            if (!static_cast<ErrorFlag*>(flag)->shown) return 100; // asks again in 100 ms
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            return 0;
        },
        flagged.get());
    EXPECT_EQ(run("ErrorTest"), sdl::kExitFrameError);
    // Removed while flagged is still alive, since the callback holds only a raw pointer to it.
    SDL_RemoveTimer(timer);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    EXPECT_TRUE(log->has("error: zarvok stopped: おっと、バケツがひっくり返った"));
    // Checked in two pieces, so the text between "component " and the component's name is left
    // open.
    EXPECT_TRUE(log->has("(scene ErrorTest, component ")) << "where it happened";
    EXPECT_TRUE(log->has("Thrower)"));
    EXPECT_EQ(prefs->saves, 0);
    EXPECT_FALSE(prefs->has("Thrower_destroyed")) << "nothing of the game ran after the error";
}

TEST_F(WindowTest, WithoutADisplayItSaysHowToRunAndExitsWithTwo) {
    // SDL_VIDEODRIVER belongs to the set because the offscreen driver of the other tests needs no
    // display.
    EnvScope display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    std::string why;
    EXPECT_FALSE(sdl::displayAvailable(&why));
    EXPECT_NE(why.find("DISPLAY"), std::string::npos);
    EXPECT_NE(sdl::noDisplayMessage().find("xvfb-run zarvok"), std::string::npos);
    EXPECT_NE(sdl::noDisplayMessage().find("zarvok run SCRIPT"), std::string::npos);
    EXPECT_EQ(run("ClickTest"), sdl::kExitNoDisplay);
}

// Runs under xvfb-run (see CMakeLists.txt): a real X click from xdotool.
class RealDisplay : public WindowTest {};

TEST_F(RealDisplay, XdotoolClick) {
    // With SDL_VIDEODRIVER set the window might not be on the X display, where xdotool looks for
    // it.
    if (!std::getenv("DISPLAY") || std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "needs an X display (ctest runs this under xvfb-run)";
    if (!desktop::ProcessLauncher::findProgram("xdotool")) GTEST_SKIP() << "needs xdotool";
    auto launcher = std::make_shared<desktop::ProcessLauncher>();
    // Captured by value, so the launcher lives as long as the click function that uses it.
    probe->click = [launcher] {
        // --sync waits until a window with exactly this title is found, and %1 stands for the
        // first match. With --window the coordinates count from that window's corner, so its place
        // on the display does not matter.
        launcher->launch({"xdotool", "search", "--sync", "--name", "^Zarvok$", "mousemove", "--window", "%1",
                          "135", "240", "click", "1"});
    };
    EXPECT_EQ(run("ClickTest"), 0);
    ASSERT_TRUE(probe->tapAt.has_value()) << "the X click never reached the button";
    EXPECT_NEAR(probe->tapAt->x, -270, 1);
    EXPECT_NEAR(probe->tapAt->y, 480, 1);
    ASSERT_TRUE(probe->captured);
    expectLabelInScreenshot(probe->screenshot);
    // A virtual display has no GPU: OpenGL there would run on the CPU too.
    if (!std::getenv("SDL_RENDER_DRIVER")) {
        EXPECT_TRUE(log->has("info: renderer: software")) << "the log names the renderer it chose";
        // Without a GPU device no GL driver is loaded at all, neither to ask which one it is nor
        // to show the software renderer's framebuffer.
        std::error_code ec;
        if (!std::filesystem::exists("/dev/dri", ec)) {
            // The game ran in this same process, and Linux lists every mapped library in this
            // file, including those opened at run time. One line naming a GL library therefore
            // fails the test.
            std::ifstream maps("/proc/self/maps");
            std::string line;
            while (std::getline(maps, line))
                for (const char* gl : {"libGL.so", "libGLX_mesa", "_dri.so", "libLLVM"})
                    EXPECT_EQ(line.find(gl), std::string::npos) << line;
        }
    }
}

TEST(RendererChoice, OpenGlDriversThatRunOnTheCpuAreKnownByName) {
    // The AMD row is the trap: its name contains LLVM although it is a real GPU, so LLVM alone
    // must not decide. An empty name counts as not software.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (auto& [name, cpu] : cases)
        EXPECT_EQ(sdl::isSoftwareGl(name), cpu) << name;
}

} // namespace
