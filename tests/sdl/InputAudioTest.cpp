// Window input reaches the engine at the right canvas points, and audio plays (silently) on
// SDL's dummy driver.
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/MixerAudio.h"
#include "tests/support/MemoryLog.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using testsupport::MemoryLog;

// A real SDL window and renderer on the offscreen video driver, with the canvas as logical size.
class OffscreenWindow : public ::testing::Test {
  protected:
    // The hint comes before the init because SDL chooses its video driver then. A failed assertion
    // here keeps the test body from running.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    // The window and renderer go before the subsystem they depend on, and the hint is cleared so
    // that later tests in this process do not inherit it.
    void TearDown() override {
        close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // May be called again within a test, as the loop over window sizes does: the previous pair is
    // destroyed first.
    void open(int w, int h) {
        close();
        window = SDL_CreateWindow("Zarvok", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
        // The software renderer needs no graphics hardware. If the window could not be made this
        // fails as well, so the one assertion below covers both.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        SDL_PumpEvents();
        // Creating a window queues events of its own; they are dropped so that deliver passes on
        // what the test sends.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // The renderer is destroyed before its window. Clearing the pointers makes a second call
    // harmless, which happens when open is followed by TearDown.
    void close() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
    // Pushes an event as the window system would and routes what SDL delivers.
    void deliver(SDL_Event e, sdl::InputRouter& router) {
        // The detour through the queue matters: with a logical size set, SDL rewrites the mouse
        // coordinates of queued events for the window's renderer. Calling the router directly
        // would hand it raw window pixels.
        SDL_PushEvent(&e);
        SDL_Event got;
        while (SDL_PollEvent(&got))
            router.handle(got);
    }
    SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL uses the id to find the window, and so the renderer, whose scaling applies to the
        // coordinates.
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The video overlay as the desktop service lays it: a full-screen shade that swallows taps
    // and a skip button (at window (270, 680), 150 x 50 window pixels in a 540 x 960 window)
    // that counts its clicks.
    eng::Node* addOverlay(eng::Game& game, int& clicks) {
        eng::Node* shade = game.persistentRoot().createChild("Shade");
        shade->setSize(1080, 1920);
        // This flag is what makes a picture stop taps; a picture that does not set it lets them
        // through.
        shade->add<eng::Image>()->raycastTarget = true;
        eng::Node* skip = shade->createChild("Skip");
        // Positions count from the parent's centre with y upwards, in canvas units. So -400 is 960
        // + 400 = 1360 from the top, or window y 680 at half scale.
        skip->setLocalPosition(0, -400);
        skip->setSize(300, 100);
        // Holds a reference to the caller's counter, which must stay alive as long as taps are
        // routed.
        skip->add<eng::Button>()->addListener([&clicks] { ++clicks; });
        return shade;
    }
    // Routes the events, then runs one frame's input: the pointer events that reached the scenes.
    size_t gesture(eng::Game& game, sdl::InputRouter& router, const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events)
            deliver(e, router);
        // The frame's events are read between beginFrame and endFrame. Events that the overlay
        // took are not among them, so a count of 0 means that nothing got past it.
        game.input().beginFrame();
        size_t n = game.input().events().size();
        game.input().endFrame();
        return n;
    }
    SDL_Event motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x;
        e.motion.y = y;
        // Says "left button held" even for a motion sent after the release. A move dropped there
        // is therefore dropped because of the earlier button-up, not because of this field.
        e.motion.state = SDL_BUTTON_LMASK;
        return e;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Sends each point twice, as a mouse press in window pixels and as a touch in fractions of the
// window, and expects both on the same canvas point. Example: a 1000 x 960 window shows the canvas
// 540 wide with bars of 230, so x 240 is 10 pixels inside, canvas x -540 + 20 = -520.
TEST_F(OffscreenWindow, ClicksAndTouchesLandOnTheCanvasPointOfTheWindowPoint) {
    struct Case {
        int w, h, x, y;
    };
    const Case cases[] = {
        {540, 960, 270, 480},   // the centre
        {540, 960, 135, 240},   // the default window: half scale
        {540, 960, 0, 959},     // the bottom-left corner
        {1000, 960, 500, 100},  // wide window: bars left and right
        {1000, 960, 240, 700},  // inside the left part of the canvas
        {540, 1400, 300, 1000}, // tall window: bars above and below
        {1080, 1920, 1079, 0},
    };
    for (const Case& c : cases) {
        open(c.w, c.h);
        // A new game for each case, since the presses are never released and must not carry over
        // into the next one.
        eng::Game game{eng::Platform{}};
        sdl::InputRouter router(game);
        deliver(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y), router);
        SDL_Event f{};
        f.type = SDL_FINGERDOWN;
        f.tfinger.windowID = SDL_GetWindowID(window);
        f.tfinger.fingerId = 1;
        // Touch positions run from 0 to 1 across the whole window, bars included: 270 of 540 is
        // 0.5. The cast comes first to avoid integer division.
        f.tfinger.x = static_cast<float>(c.x) / c.w;
        f.tfinger.y = static_cast<float>(c.y) / c.h;
        deliver(f, router);
        game.input().beginFrame();
        auto& ev = game.input().events();
        // Both presses fall into one frame. An assertion, because with no events the loop below
        // would check nothing and pass.
        ASSERT_EQ(ev.size(), 2u);
        eng::Vec2 want = eng::Input::windowToCanvas(static_cast<float>(c.x), static_cast<float>(c.y),
                                                    static_cast<float>(c.w), static_cast<float>(c.h));
        std::string where = std::to_string(c.x) + "," + std::to_string(c.y) + " in " + std::to_string(c.w) +
                            "x" + std::to_string(c.h);
        for (auto& e : ev) {
            EXPECT_EQ(e.type, eng::PointerEvent::Down);
            // At half scale one window pixel is 2 canvas units, so the tolerance is just over one
            // pixel of rounding.
            EXPECT_NEAR(e.canvas.x, want.x, 2.5) << where;
            EXPECT_NEAR(e.canvas.y, want.y, 2.5) << where;
        }
    }
}

TEST_F(OffscreenWindow, PressDragAndReleaseBecomePointerEvents) {
    open(540, 960);
    eng::Game game{eng::Platform{}};
    sdl::InputRouter router(game);
    deliver(mouse(SDL_MOUSEBUTTONDOWN, 135, 240), router);
    deliver(motion(140, 250), router);
    deliver(mouse(SDL_MOUSEBUTTONUP, 140, 250), router);
    deliver(motion(300, 300), router); // not held: no move event
    game.input().beginFrame();
    auto& ev = game.input().events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, eng::PointerEvent::Down);
    EXPECT_EQ(ev[1].type, eng::PointerEvent::Move);
    EXPECT_EQ(ev[2].type, eng::PointerEvent::Up);
    // Window (140, 250) is (280, 500) at full scale; from the centre with y upwards that is 280 -
    // 540 = -260 and 960 - 500 = 460.
    EXPECT_NEAR(ev[2].canvas.x, -260, 1);
    EXPECT_NEAR(ev[2].canvas.y, 460, 1);
    EXPECT_FALSE(game.input().pointerHeld());
}

TEST_F(OffscreenWindow, TapsOnTheOverlayAboveTheScenesStayThere) {
    open(540, 960);
    eng::Game game{eng::Platform{}};
    int clicks = 0;
    eng::Node* shade = addOverlay(game, clicks);
    eng::Node* strip = game.persistentRoot().createChild("Strip"); // a plain picture lets taps through
    // The centre is at window y (960 + 900) / 2 = 930 and the strip reaches from 900 to 960, so
    // the tap at (270, 940) falls on it.
    strip->setLocalPosition(0, -900);
    strip->setSize(1080, 120);
    strip->add<eng::Image>();
    sdl::InputRouter router(game);
    // Press and release go into one frame, so a tap that nothing intercepts counts as 2 events.
    auto tap = [&](int x, int y) {
        return gesture(game, router, {mouse(SDL_MOUSEBUTTONDOWN, x, y), mouse(SDL_MOUSEBUTTONUP, x, y)});
    };
    EXPECT_EQ(tap(270, 680), 0u) << "the button on the overlay takes the tap";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tap(100, 100), 0u) << "the overlay swallows taps beside its button";
    EXPECT_EQ(clicks, 1);
    // Switches off the button along with its parent: the next tap is on the button's old place,
    // and `clicks` has to stay at 1.
    shade->setActive(false);
    EXPECT_EQ(tap(270, 680), 2u) << "without the overlay the scenes get the press and the release";
    EXPECT_EQ(tap(270, 940), 2u);
    EXPECT_EQ(clicks, 1);
}

TEST_F(OffscreenWindow, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    open(540, 960);
    eng::Game game{eng::Platform{}};
    sdl::InputRouter router(game);
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        // The result tells whether the router used the event; the plain letter key below gives
        // false. Keys have no coordinates to convert, so the queue is not needed here.
        EXPECT_TRUE(router.handle(e));
        game.input().beginFrame();
        EXPECT_TRUE(game.input().backPressed());
        // Finishes the frame, so that each key is seen in one of its own.
        game.input().endFrame();
    }
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(router.handle(other));
}

TEST_F(OffscreenWindow, DragAndWheelScrollTheListUnderThePointer) {
    open(540, 960);
    eng::Game game{eng::Platform{}};
    eng::Node* view = game.persistentRoot().createChild("List");
    view->setSize(600, 800);
    eng::Node* content = view->createChild("Content");
    // 2000 high in a view of 800, which leaves 1200 to scroll, far more than the steps below use.
    content->setSize(600, 2000);
    auto* sv = view->add<eng::ScrollView>();
    sv->setContent(content);
    sv->setVerticalNormalized(1); // at the top
    sdl::InputRouter router(game);

    // Drag up by 50 window pixels = 100 canvas pixels: the content follows the pointer up.
    deliver(mouse(SDL_MOUSEBUTTONDOWN, 270, 500), router);
    deliver(motion(270, 450), router);
    deliver(mouse(SDL_MOUSEBUTTONUP, 270, 450), router);
    game.frame(0.016f); // the engine moves the content with the frame's pointer events
    EXPECT_NEAR(content->localPosition().y, 100, 0.5);

    // One notch down moves it further up; a notch up brings it back.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // No position is filled in, so the list is found by where the pointer was last routed: (270,
    // 450), from the release above.
    wheel.wheel.windowID = SDL_GetWindowID(window);
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    // No frame is run before the check: the router moves the list while handling the wheel event,
    // whereas the drag needed game.frame.
    deliver(wheel, router);
    EXPECT_NEAR(content->localPosition().y, 100 + sdl::InputRouter::kWheelStep, 0.5);
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1;
    deliver(wheel, router);
    EXPECT_NEAR(content->localPosition().y, 100, 0.5);

    // Outside the list nothing scrolls.
    deliver(motion(10, 10), router);
    // Window (10, 10) is canvas (-520, 940), outside the list's 300 by 400 half size. The content
    // stands at 100 and this notch goes up, so it had room to move if the event had counted.
    deliver(wheel, router);
    EXPECT_NEAR(content->localPosition().y, 100, 0.5);
}

// A scene of a scrolling list whose top row is a button, and a button below the list.
const char* kListLayout = R"({"nodes": [{"name": "Canvas", "size": [1080, 1920], "children": [
  {"name": "List", "size": [600, 800], "clip": true, "scroll": {"content": "Content"}, "children": [
    {"name": "Content", "size": [600, 2000], "children": [
      {"name": "Row", "pos": [0, 950], "size": [600, 100], "image": {}, "button": {}}]}]},
  {"name": "Ok", "pos": [0, -700], "size": [300, 150], "image": {}, "button": {}}]}]})";

TEST_F(OffscreenWindow, DragsThroughTheWindowPressNoButtonsWhereTheyEnd) {
    open(540, 960);
    testsupport::TempDir data;
    std::filesystem::create_directories(data.path() / "Scenes");
    // The stream closes with this statement, so the layout is fully on disk before the scene is
    // loaded by name from the data folder.
    std::ofstream(data.path() / "Scenes" / "ListTest.json") << kListLayout;
    eng::Platform platform;
    platform.dataDirs = {data.str()};
    eng::Game game{platform};
    game.scenes().load("ListTest");
    // The nodes are looked up only after a frame has run with the scene loaded.
    game.frame(0.016f);
    int row = 0, ok = 0;
    game.scenes().findPath("ListTest:Canvas/List/Content/Row")->get<eng::Button>()->addListener([&] {
        ++row;
    });
    game.scenes().findPath("ListTest:Canvas/Ok")->get<eng::Button>()->addListener([&] { ++ok; });
    eng::Node* content = game.scenes().findPath("ListTest:Canvas/List/Content");
    sdl::InputRouter router(game);
    // Divides by the 540 x 960 window to get fractions. The fixed finger id ties the down, motion
    // and up events into one touch.
    auto finger = [&](Uint32 type, int x, int y) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.windowID = SDL_GetWindowID(window);
        f.tfinger.fingerId = 7;
        f.tfinger.x = x / 540.0f;
        f.tfinger.y = y / 960.0f;
        return f;
    };
    // Window points are half canvas pixels: the row is at window (270, 305), Ok at (270, 830).
    auto gesture = [&](std::vector<SDL_Event> events) {
        // One frame per event, unlike the fixture's gesture, which puts them all into one: a press
        // here has to be remembered from frame to frame.
        for (auto& e : events) {
            deliver(e, router);
            game.frame(0.016f);
        }
    };

    gesture({mouse(SDL_MOUSEBUTTONDOWN, 270, 830), mouse(SDL_MOUSEBUTTONUP, 270, 830)});
    EXPECT_EQ(ok, 1) << "a click";
    // Moves 2 and 3 window pixels, that is 4 and 6 canvas pixels, which still has to count as a
    // click.
    gesture({finger(SDL_FINGERDOWN, 270, 830), finger(SDL_FINGERUP, 272, 833)});
    EXPECT_EQ(ok, 2) << "a touch that trembles a little";

    // The list dragged up by 20 window pixels (40 canvas pixels) from its row, with the mouse and
    // with a finger: it scrolls, and the row that followed the pointer is not pressed.
    gesture({mouse(SDL_MOUSEBUTTONDOWN, 270, 305), motion(270, 295), motion(270, 285),
             mouse(SDL_MOUSEBUTTONUP, 270, 285)});
    EXPECT_NEAR(content->localPosition().y, 40, 0.5);
    // Starts at 285 because the row has moved up with the content by the 20 window pixels of the
    // mouse drag. Another 20 pixels bring the scroll from 40 to 80.
    gesture({finger(SDL_FINGERDOWN, 270, 285), finger(SDL_FINGERMOTION, 270, 265),
             finger(SDL_FINGERUP, 270, 265)});
    EXPECT_NEAR(content->localPosition().y, 80, 0.5);
    EXPECT_EQ(row, 0);

    // A press on Ok dragged off and back, and one dragged in from the list, press nothing.
    gesture({mouse(SDL_MOUSEBUTTONDOWN, 270, 830), motion(270, 800), motion(270, 830),
             mouse(SDL_MOUSEBUTTONUP, 270, 830)});
    // The list covers window y 280 to 680, so the press at 500 belongs to it, and the release over
    // Ok must not count as Ok's click.
    gesture({mouse(SDL_MOUSEBUTTONDOWN, 270, 500), motion(270, 830), mouse(SDL_MOUSEBUTTONUP, 270, 830)});
    // Ok reaches from window y 792.5 to 867.5, so the first drag, up to 800, was still over it.
    // The 60 canvas pixels travelled are enough to cancel the click, although the pointer came
    // back to its start.
    EXPECT_EQ(ok, 2);
}

TEST_F(OffscreenWindow, TheOverlaysButtonsFollowTheSameRuleForDrags) {
    open(540, 960);
    eng::Game game{eng::Platform{}};
    int clicks = 0;
    addOverlay(game, clicks);
    sdl::InputRouter router(game);
    // `this->` is needed because the lambda has the name of the fixture's method. A whole gesture
    // goes into one frame here.
    auto gesture = [&](std::vector<SDL_Event> events) { return this->gesture(game, router, events); };
    // The button covers window x 195 to 345 and y 655 to 705. A move of 5 by 3 pixels stays a
    // click, and the count of 0 shows that the motion too is kept from the scenes.
    EXPECT_EQ(
        gesture({mouse(SDL_MOUSEBUTTONDOWN, 250, 680), motion(255, 683), mouse(SDL_MOUSEBUTTONUP, 255, 683)}),
        0u);
    EXPECT_EQ(clicks, 1) << "a click that trembles a little";
    // Both ends lie on the button, so it is the 40 window pixels travelled that cancel the click.
    // The events are still swallowed, as in the other cases.
    EXPECT_EQ(
        gesture({mouse(SDL_MOUSEBUTTONDOWN, 220, 680), motion(260, 680), mouse(SDL_MOUSEBUTTONUP, 260, 680)}),
        0u);
    EXPECT_EQ(clicks, 1) << "dragged along the button";
    // y 600 is above the button's top edge at 655; coming back to the starting point does not
    // revive the click.
    EXPECT_EQ(gesture({mouse(SDL_MOUSEBUTTONDOWN, 270, 680), motion(270, 600), motion(270, 680),
                       mouse(SDL_MOUSEBUTTONUP, 270, 680)}),
              0u);
    EXPECT_EQ(clicks, 1) << "dragged off and back";
    // The press is 3 pixels above the button's top edge, so it belongs to the shade.
    EXPECT_EQ(gesture({mouse(SDL_MOUSEBUTTONDOWN, 270, 652), mouse(SDL_MOUSEBUTTONUP, 270, 660)}), 0u);
    EXPECT_EQ(clicks, 1) << "pressed on the shade, released on the button";
    // A plain click at the end shows that the cancelled gestures left no state behind that blocks
    // the button.
    EXPECT_EQ(gesture({mouse(SDL_MOUSEBUTTONDOWN, 270, 680), mouse(SDL_MOUSEBUTTONUP, 270, 680)}), 0u);
    EXPECT_EQ(clicks, 2);
}

// ---- audio ----

// A mono 16-bit WAV of `seconds` of a quiet tone.
std::vector<unsigned char> wav(double seconds, int rate = 22050) {
    int samples = static_cast<int>(seconds * rate);
    std::vector<unsigned char> b;
    // WAV stores numbers with the lowest byte first. Shifting gives that order on any host: 16
    // becomes 10 00 00 00 in hex.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: 36 bytes of headers plus 2 per sample. For 2 seconds at
    // 22050 that is 44100 samples and 36 + 88200 = 88236.
    u32(36 + samples * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has 16 bytes: PCM, one channel, the rate, bytes per second, bytes per
    // sample frame and bits per sample. The byte rate is the rate times 2, since a mono 16-bit
    // sample takes 2 bytes.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(samples * 2);
    // Negative samples go through int16_t first, because converting a negative double straight to
    // an unsigned type is undefined. The peak of 2000 out of 32767 keeps the tone quiet.
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(2000 * std::sin(i * 2 * M_PI * 440 / rate))));
    return b;
}

// The same tone as an Ogg Vorbis stream (the game's music is stored so).
std::vector<unsigned char> ogg(double seconds, int rate = 22050) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Fills in `vi` for one channel at a variable bit rate, so it has to come before the analysis
    // state is built from it.
    vorbis_encode_init_vbr(&vi, 1, rate, 0.3f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number tells apart streams within one Ogg file; with a single stream any value
    // does.
    ogg_stream_init(&os, 1);
    std::vector<unsigned char> out;
    ogg_page og;
    // Moves finished pages into `out`. pageout gives a page once enough data has gathered, flush
    // forces out what is there. The bytes are copied at once because `og` only points into the
    // stream's own memory.
    auto pages = [&](bool all) {
        while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.insert(out.end(), og.header, og.header + og.header_len);
            out.insert(out.end(), og.body, og.body + og.body_len);
        }
    };
    ogg_packet head, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &head, &comments, &codebooks);
    // A decoder expects the three header packets first and in this order.
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushed so that the audio starts on a new page, as Vorbis in Ogg requires.
    pages(true);
    int samples = static_cast<int>(seconds * rate);
    for (int at = 0;; at += 1024) { // a last empty write ends the stream
        // For 44100 samples this gives 43 blocks of 1024, one of 68, and then -956, which is
        // written as 0 below.
        int n = std::min(1024, samples - at);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                buf[0][i] = 0.06f * std::sin((at + i) * 2 * static_cast<float>(M_PI) * 440 / rate);
        }
        vorbis_analysis_wrote(&vd, std::max(0, n));
        // A write may complete no block or several, and a block may give several packets, so both
        // loops run until nothing is left.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                pages(false);
            }
        }
        // Leaves only after the loop above, because the empty write is what releases the last
        // blocks.
        if (n <= 0) break;
    }
    // The last page is rarely full, so pageout would leave it behind.
    pages(true);
    // Released in the reverse order of setup; `vi` goes last because the analysis state refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

class DummyAudio : public ::testing::Test {
  protected:
    // Set before a test constructs its MixerAudio, so that no real sound device is opened.
    void SetUp() override { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
    std::shared_ptr<MemoryLog> log = std::make_shared<MemoryLog>();
};

// Music is decoded as it plays, from WAV and from Ogg Vorbis alike.
class DummyAudioMusic : public DummyAudio, public ::testing::WithParamInterface<const char*> {};

// Runs once for each format. The limits on positions are wide where real time passes, because
// sleeps and audio buffers are not exact.
TEST_P(DummyAudioMusic, MusicPlaysLoopsSeeksAndPausesOnTheDummyDriver) {
    sdl::MixerAudio audio(log);
    ASSERT_EQ(audio.driver(), "dummy");
    // Only the music changes with the parameter; the effect is a WAV in both runs.
    audio.loadClip("b_1", std::string(GetParam()) == "ogg" ? ogg(2.0) : wav(2.0));
    audio.loadClip("s_1", wav(0.1));
    EXPECT_TRUE(audio.hasClip("b_1"));
    EXPECT_NEAR(audio.clipLength("b_1"), 2.0, 0.01);

    audio.playMusic("b_1", true);
    EXPECT_EQ(audio.currentMusic(), "b_1");
    EXPECT_TRUE(audio.musicPlaying());
    audio.setMusicPosition(1.5);
    EXPECT_NEAR(audio.musicPosition(), 1.5, 0.02) << "a fractional position (a loop point) is kept exactly";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // 300 ms after 1.5 the position should be near 1.8; the check asks for just 50 ms of progress,
    // so a slow start of the mixer does not fail it.
    double p = audio.musicPosition();
    EXPECT_GT(p, 1.55) << "the mixer moves the position on";
    audio.playEffect("s_1"); // mixed on top

    // Past the end of a looping track it starts over.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // About 800 ms have passed since 1.5, so the 2 second track has wrapped to roughly 0.3, well
    // below the limit of 1.0.
    audio.update(0.5);
    EXPECT_EQ(audio.currentMusic(), "b_1");
    EXPECT_LT(audio.musicPosition(), 1.0);

    audio.pauseMusic();
    EXPECT_FALSE(audio.musicPlaying());
    double held = audio.musicPosition();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NEAR(audio.musicPosition(), held, 0.05) << "paused music holds still";
    audio.resumeMusic();
    EXPECT_TRUE(audio.musicPlaying());
    audio.stopMusic();
    // An empty name stands for "no track".
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.musicPlaying());
    // A failed decode is written to the log and not returned to the caller, so the log has to be
    // searched.
    EXPECT_FALSE(log->has("cannot")) << "the track decoded";
}

// The test compares the value with "ogg" and takes WAV for anything else.
INSTANTIATE_TEST_SUITE_P(Formats, DummyAudioMusic, ::testing::Values("wav", "ogg"));

TEST_F(DummyAudio, ATrackPlayedOnceEndsAndBrokenClipsAreOnlyLogged) {
    sdl::MixerAudio audio(log);
    audio.loadClip("short", wav(0.2));
    audio.playMusic("short", false);
    // At most 50 rounds of 20 ms, about a second for a track of 0.2 s, so a track that never ends
    // fails the check below and does not hang the test.
    for (int i = 0; i < 50 && !audio.currentMusic().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        audio.update(0.02);
    }
    EXPECT_EQ(audio.currentMusic(), "") << "a track played once is over at its end";

    // Four bytes that are neither WAV nor Ogg. The calls that follow have to return normally, with
    // the log as the only sign of trouble.
    audio.loadClip("broken", {'n', 'o', 'p', 'e'});
    audio.playMusic("broken", true);
    audio.playEffect("broken");
    audio.playEffect("never-loaded");
    audio.update(0.1);
    EXPECT_TRUE(log->has("cannot decode music broken"));
    EXPECT_TRUE(log->has("cannot decode effect broken"));
    EXPECT_TRUE(log->has("no clip never-loaded"));
}

TEST_F(DummyAudio, ATrackDecodedAfterTheFrameStartsWhereTheClockGotTo) {
    sdl::MixerAudio audio(log);
    // Has to be set before playMusic, so that the decoding waits for presented().
    audio.setDecodeAfterPresent(true);
    audio.loadClip("b_1", wav(2.0));
    audio.playMusic("b_1", true);
    EXPECT_EQ(audio.currentMusic(), "b_1");
    // Half a second is given by argument and not by sleeping, so the position must match almost
    // exactly.
    audio.update(0.5);
    EXPECT_NEAR(audio.musicPosition(), 0.5, 1e-6) << "the clock runs before the track is decoded";
    // Pausing between playMusic and presented() checks that a state changed in the meantime is
    // carried over to the decoded track.
    audio.pauseMusic();
    audio.presented();
    // The tolerance is wider than before presented(), since the position now belongs to a decoded
    // track.
    EXPECT_NEAR(audio.musicPosition(), 0.5, 0.02) << "decoded, it starts at the clock's position";
    EXPECT_FALSE(audio.musicPlaying()) << "and stays paused when it was paused meanwhile";
    audio.resumeMusic();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(audio.musicPosition(), 0.55) << "the mixer plays it";

    // A track stopped before the frame was shown is not started by it.
    audio.loadClip("b_2", wav(1.0));
    audio.playMusic("b_2", false);
    // Has to cancel the waiting start as well; otherwise presented() would bring the track back.
    audio.stopMusic();
    audio.presented();
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.musicPlaying());
}

TEST_F(DummyAudio, MutedAudioKeepsTheMusicClockGoing) {
    // Muted, it reports no driver, yet clip lengths and positions still work. Time moves only by
    // what update is given, so the test needs no sleeps and can compare to 1e-6.
    sdl::MixerAudio audio(log, true);
    EXPECT_EQ(audio.driver(), "");
    audio.loadClip("b_2", wav(2.0));
    EXPECT_NEAR(audio.clipLength("b_2"), 2.0, 0.01);
    audio.playMusic("b_2", true);
    // 2.5 s into a looping track of 2.0 s leaves 0.5.
    audio.update(2.5);
    EXPECT_NEAR(audio.musicPosition(), 0.5, 1e-6) << "looped at the clip's length";
    audio.setFocusPaused(true);
    audio.update(1.0);
    EXPECT_NEAR(audio.musicPosition(), 0.5, 1e-6) << "music holds while the window has lost focus";
    audio.setFocusPaused(false);
    audio.setMusicPosition(1.9);
    // 1.9 + 0.2 = 2.1, which passes the end and wraps to 0.1. It also shows that the clock runs
    // again after the focus pause.
    audio.update(0.2);
    EXPECT_NEAR(audio.musicPosition(), 0.1, 1e-6);
}

} // namespace
