/*
 * Opens the game window, runs the game's frame loop in it and returns an exit code.
 * displayAvailable() can be called beforehand and leaves SDL's video started, a hold that
 * runWindowed() gives back on its way out. Missing services are filled in first, then moved into
 * the game with the rest of the platform, and each frame goes through events, game logic, drawing,
 * presenting and a wait. An exception during start-up or a frame ends the loop, abandons the game
 * and shows the error in the same window. Game and window are destroyed before SDL's video is shut
 * down.
 */
#include "platform/sdl/RunWindowed.h"

#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/Folders.h"
#include "platform/desktop/ShareView.h"
#include "platform/render/TtfTextMeasurer.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace sdl {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Caps the time step after a stall: if a frame took 2 s, the game still advances by only 0.1 s.
constexpr float kMaxDt = 0.1f;

// Used when the platform brings no log; info messages are dropped so that only problems reach the
// terminal.
class StderrLog : public eng::ILog {
  public:
    void info(const std::string&) override {}
    void warning(const std::string& t) override { std::cerr << "warning: " << t << "\n"; }
    void error(const std::string& t) override { std::cerr << "error: " << t << "\n"; }
};

// Shows the error until the window is closed, or for `maxFrames` frames when that is set (what
// is left of --quit-after-frames: a check under a virtual display ends as it was told).
void errorScreen(GameWindow& window, const std::string& text, long maxFrames) {
    for (long frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                return;
        window.drawMessage(text);
        // About 20 redraws a second are enough for a still message, and the window goes on
        // reacting to being closed.
        SDL_Delay(50);
    }
}

std::string describe(const std::exception& e) {
    // A FrameError also tells where it happened, giving for example "bad value" and, on the next
    // line, "(scene title, component Menu)". Empty parts are left out together with their comma.
    if (auto* fe = dynamic_cast<const eng::FrameError*>(&e)) {
        std::string where = fe->scene.empty() ? "" : "scene " + fe->scene;
        if (!fe->component.empty())
            where += (where.empty() ? "" : ", ") + std::string("component ") + fe->component;
        return std::string(e.what()) + (where.empty() ? "" : "\n(" + where + ")");
    }
    return e.what();
}

} // namespace

namespace {
// Starting SDL's video opens the display and loads its driver: the check that finds a display
// keeps it started for the window that follows, which lets it go when it closes.
bool videoHeld = false;

void releaseHeldVideo() {
    // SDL counts the starts of a subsystem, so this gives back only the one taken by
    // displayAvailable(). Clearing the flag makes a second call harmless.
    if (videoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoHeld = false;
}
} // namespace

bool displayAvailable(std::string* why) {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    auto set = [](const char* v) {
        const char* s = std::getenv(v);
        // A variable that is set but empty counts as not set.
        return s && *s;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // Asks SDL as well as the flag, because video may have been shut down since. A repeated call
    // then takes no second hold, which releaseHeldVideo() would not give back.
    if (videoHeld && SDL_WasInit(SDL_INIT_VIDEO)) return true;
    videoHeld = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    videoHeld = true;
    return true;
}

std::string noDisplayMessage() {
    return "zarvok: no display to open the game window on.\n"
           "  Run it on a desktop, or under a virtual display:  xvfb-run zarvok\n"
           "  Or play a scenario headless, without a window:    zarvok run SCRIPT\n";
}

int runWindowed(const WindowOptions& options, eng::Platform platform,
                const std::function<void(eng::Game&)>& start) {
    std::string why;
    if (!displayAvailable(&why)) {
        std::cerr << noDisplayMessage() << "  (" << why << ")\n";
        return kExitNoDisplay;
    }
    if (!platform.log) platform.log = std::make_shared<StderrLog>();
    auto log = platform.log;

    std::shared_ptr<render::FontLibrary> fonts;
    try {
        fonts = render::FontLibrary::shared();
    } catch (const std::exception& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        log->error(e.what());
        releaseHeldVideo();
        return kExitFrameError;
    }
    // Adds its own count on top of the one held by displayAvailable(), so each way out below has
    // to undo both.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << noDisplayMessage() << "  (" << SDL_GetError() << ")\n";
        releaseHeldVideo();
        return kExitNoDisplay;
    }
    int code = 0;
    {
        // The enclosing block makes the window, the services and the audio go before
        // SDL_QuitSubSystem at the end of the function.
        std::unique_ptr<GameWindow> window;
        try {
            window = std::make_unique<GameWindow>(options.title, options.width, options.height, fonts);
        } catch (const std::exception& e) {
            std::cerr << "zarvok: " << e.what() << "\n";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            releaseHeldVideo();
            return kExitNoDisplay;
        }
        log->info("renderer: " + window->rendererChoice());

        if (!platform.clock) platform.clock = std::make_shared<eng::SystemClock>();
        if (!platform.textMeasurer) platform.textMeasurer = std::make_shared<render::TtfTextMeasurer>(fonts);
        desktop::DesktopServices services;
        try {
            std::string saveDir =
                options.saveDir.empty() ? desktop::defaultSaveDir() : desktop::ensureFolder(options.saveDir);
            services = desktop::DesktopServices::make(
                saveDir, platform.settings ? *platform.settings : eng::Settings{}, log, platform.clock);
        } catch (const std::exception& e) {
            std::cerr << "zarvok: " << e.what() << "\n";
            // Returning from here would destroy the window only after SDL's video is gone, so it
            // is closed by hand first.
            window.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            releaseHeldVideo();
            return kExitFrameError;
        }
        if (!options.openShareAddress) services.share->openAddress = nullptr;
        // Each post is shown on a card in the window; its text goes to the desktop's clipboard.
        desktop::ShareView::showPostsOf(*services.share,
                                        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
        // The handler given in the options sees each post first, and the card appears only if it
        // returns false. The capture copies the current show, so this must come after
        // showPostsOf() has set it.
        if (options.shareFirst)
            services.share->show = [first = options.shareFirst, card = services.share->show](
                                       const eng::SharePost& post, const std::string& address) {
                if (!first(post)) card(post, address);
            };
        services.fill(platform);
        std::shared_ptr<MixerAudio> audio;
        // audio stays null when the platform already has its own; the loop then leaves focus and
        // presenting to that one.
        if (!platform.audio) platform.audio = audio = std::make_shared<MixerAudio>(log, options.mute);
#ifdef __EMSCRIPTEN__
        if (audio) audio->setDecodeAfterPresent(true);
#endif
        // Copied out because platform is moved into the game below, while the preferences are
        // saved after the game is gone.
        auto prefs = platform.prefs;

        // The capture callback is installed before the game exists and holds this pointer by
        // reference. It returns false while the pointer is null, which is also the case during the
        // game's destruction.
        eng::Game* current = nullptr;
        if (auto app = std::dynamic_pointer_cast<desktop::DesktopApp>(platform.app))
            app->capture = [&window, &current](const std::string& png) {
                return current && window->capture(*current, png);
            };

        auto game = std::make_unique<eng::Game>(std::move(platform));
        current = game.get();
        InputRouter input(*game);
        std::string failure;
        try {
            eng::Game::Activation active(*game);
            start(*game);
            game->scenes().applyPending();
        } catch (const std::exception& e) {
            failure = "start-up failed: " + describe(e);
        }

        // Read after start-up, so the time spent loading does not count towards the first frame's
        // dt.
        Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
        bool quit = false, skipDraw = false;
        long frames = 0;
        for (; failure.empty() && !quit; ++frames) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            float dt = std::min(kMaxDt, static_cast<float>(static_cast<double>(frameStart - last) / freq));
            last = frameStart;
            try {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) quit = true;
                    if (e.type == SDL_WINDOWEVENT) {
                        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                        if (audio && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                            audio->setFocusPaused(true);
                        if (audio && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                            audio->setFocusPaused(false);
                    }
                    input.handle(e);
                }
                if (quit) break;
                game->frame(dt);
                services.notifications->poll();
                // A screen loaded at the end of this frame is set up by the next one; until then
                // the window keeps showing the last frame drawn.
                skipDraw = game->scenesChangedInLastFrame() && !skipDraw;
                // The flag cannot stay set for two frames running, so even a game that changes
                // scenes on every frame is drawn every second time.
                if (!skipDraw) window->draw(*game);
            } catch (const std::exception& e) {
                failure = describe(e);
                break;
            }
            if (!skipDraw) {
                window->present();
                if (audio) audio->presented();
                if (options.presented) options.presented(*game);
            }
            if (options.afterFrame) options.afterFrame(*game);
            // frames is raised only after the loop body, hence the + 1: with maxFrames at 1 the
            // loop ends after the first frame.
            if (game->app().quitRequested() || (options.maxFrames > 0 && frames + 1 >= options.maxFrames))
                break;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
            // Waits out the rest of 1/60 s in whole milliseconds, rounded down: after 10 ms of
            // work, 6.67 ms remain and the delay is 6.
            if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
#ifdef __EMSCRIPTEN__
            else
                SDL_Delay(0); // the browser must get its turn every frame
#endif
        }

        if (!failure.empty()) {
            log->error("zarvok stopped: " + failure);
            std::cerr << "zarvok: " << failure << "\n";
            // Nothing of the game may run any more: the saves stay as the last good frame left them.
            game->abandon();
            code = kExitFrameError;
            // The failed frame was not counted, so a failure with frames at 40 of 100 leaves 60.
            // The minimum of 1 matters because errorScreen() takes 0 as no limit.
            long framesLeft = options.maxFrames > 0 ? std::max(1L, options.maxFrames - frames) : 0;
            errorScreen(*window,
                        "エラーが発生しました。\nError: the game stopped.\n\n" + failure +
                            "\n\nセーブデータはそのままです。ウィンドウを閉じてください。\n"
                            "(The saves were left as they were. Close the window.)",
                        framesLeft);
        }
        // Read while the game still exists; the preferences of an abandoned game are not saved.
        bool abandoned = game->abandoned();
        current = nullptr;
        game.reset();
        if (!abandoned && prefs) {
            try {
                prefs->save();
            } catch (const std::exception& e) {
                log->error(std::string("cannot save the preferences: ") + e.what());
                // The game itself ended normally, but the exit code still reports that the
                // preferences were lost.
                code = kExitFrameError;
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    releaseHeldVideo();
    return code;
}

} // namespace sdl
