// The windowed game: makes the window and the desktop services, creates the game, runs its
// start-up, then loops (events, frame, draw, present at 60 frames a second) until quit.
//
//   if (!sdl::displayAvailable()) { std::cerr << sdl::noDisplayMessage(); return sdl::kExitNoDisplay; }
//   return sdl::runWindowed(options, platform, [](eng::Game& g) { zarvok::launch(g); });
#pragma once

#include "engine/Game.h"

#include <functional>
#include <string>

namespace sdl {

constexpr int kExitNoDisplay = 2;
// A frame or the start-up threw: the error was logged and shown, the saves left as they were.
constexpr int kExitFrameError = 1;

struct WindowOptions {
    std::string title = "Zarvok";
    int width = 540, height = 960;
    bool mute = false;
    // The save folder (created): shares, analytics, screenshots.
    std::string saveDir;
    // Lets the share card open the settings' share address in the browser.
    bool openShareAddress = true;
    // Stops after this many frames (0: until quit); for checks under a virtual display.
    long maxFrames = 0;
    // Called after each frame the window presents (start-up figures of the benchmarks).
    std::function<void(eng::Game&)> presented;
    // Runs after every frame (the browser build commits the save folder and tells the page here).
    std::function<void(eng::Game&)> afterFrame;
    // Offered each share post first (the browser's own share sheet); when it returns false, the
    // window shows the post on its share card.
    std::function<bool(const eng::SharePost&)> shareFirst;
};

// Whether a window can be opened: DISPLAY or WAYLAND_DISPLAY is set (or SDL_VIDEODRIVER names a
// driver) and SDL's video starts. `why` gets the reason when not. Video stays started for the
// window of runWindowed, which stops it when the window closes.
bool displayAvailable(std::string* why = nullptr);
// What to tell someone who started the game without a display.
std::string noDisplayMessage();

// Runs the game in a window and returns the process exit code: 0 after a normal quit,
// kExitFrameError after an error, kExitNoDisplay without a display. Services the platform does
// not bring are filled in: the system clock, the font measurer, SDL_mixer audio, and the
// desktop application, share sheet, video, banner, analytics and notifications.
int runWindowed(const WindowOptions& options, eng::Platform platform,
                const std::function<void(eng::Game&)>& start);

} // namespace sdl
