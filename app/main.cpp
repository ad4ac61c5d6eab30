// zarvok: plays the game in a window, or runs scenario scripts and tools headless.
#include "app/core/AppContext.h"
#include "app/core/BuildInfo.h"
#include "app/core/CommandLine.h"
#include "app/core/GameSetup.h"
#include "app/core/Integrations.h"
#include "app/core/ScreenCheck.h"
#include "app/core/Tools.h"
#include "driver/Script.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "persistence/SaveSafety.h"
#include "platform/desktop/DesktopLog.h"
#include "platform/desktop/SaveLock.h"
#include "platform/sdl/RunWindowed.h"
#include "shell/AppStartup.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebHost.h"
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Returns 2 when the script cannot be opened, 1 when it does not parse, and otherwise the exit
// code of the script's own run.
int runScenario(const zarvok::CommandLine& cl) {
    std::ifstream in(cl.script);
    if (!in) {
        std::cerr << "zarvok: cannot read script " << cl.script << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<driver::ScriptLine> lines;
    try {
        // The whole script is parsed before game data is checked or a session starts, so a syntax
        // error in its last line stops it before its first command has run.
        lines = driver::parseScript(ss.str());
    } catch (const std::exception& e) {
        std::cerr << cl.script << ":" << e.what() << "\n";
        return 1;
    }
    auto dataDirs = zarvok::resolveDataDirs(cl);
    zarvok::checkGameData(cl, dataDirs);
    auto options = zarvok::headlessOptions(zarvok::resolveSaveDir(cl), dataDirs, zarvok::resolveSettings(cl));
    options.verboseLog = cl.verbose;
    if (cl.developer) {
        // Replaces the launch step only in developer mode; the flag is set before launch so that
        // the start-up already sees it. Without it the launch from headlessOptions stays.
        options.launch = [](eng::Game& g) {
            AppStartup::setDeveloperMode(g, true);
            zarvok::launch(g);
        };
    }
    driver::Session session(options);
    auto result = driver::runScript(session, lines, cl.script, std::cout, std::cerr);
    return result.exitCode;
}

// With ZARVOK_STARTUP_TIMES set, prints to stderr the wall clock (ms since 1970) of three
// moments of the start-up: the first frame presented, the first one showing the title's start
// button with the loading cover gone, the first one in which a click on it reaches it.
std::function<void(eng::Game&)> startupProbe() {
    // The stage lives behind a shared pointer because a std::function may be copied, and the
    // copies must go on from the same count. It only climbs, 0 to 3, so each message is printed
    // once.
    auto stage = std::make_shared<int>(0);
    return [stage](eng::Game& g) {
        auto say = [](const char* what) {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            std::cerr << "startup: " << what << " at "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(now).count() << " ms\n";
        };
        // The stages are tested one after another without returning, so a single frame can pass
        // several: if the first frame already shows an uncovered, clickable button, all three
        // lines appear at once.
        if (*stage == 0) {
            say("first frame presented");
            *stage = 1;
        }
        eng::Scene* root = g.scenes().get("RootScene");
        eng::Node* start = root ? root->find("Canvas/Title/StartButton") : nullptr;
        // The scene or the button may not exist yet in early frames; the probe then simply tries
        // again at the next one.
        if (!start || !start->activeInHierarchy()) return;
        eng::Node* cover = root->find("Canvas/Loading");
        // A missing cover counts as gone, the same as an inactive one.
        if (*stage == 1 && !(cover && cover->activeInHierarchy())) {
            say("title drawn");
            *stage = 2;
        }
        // Tests the centre of the button: a rectangle at x 100 with width 40 is probed at x 120.
        // The stage moves on only when the hit is the button's own component, not something lying
        // over it.
        eng::Rect r = start->worldRect();
        if (*stage == 2 && g.hitTest({r.x + r.w / 2, r.y + r.h / 2}) == start->get<eng::Button>()) {
            say("title accepting a click");
            *stage = 3;
        }
    };
}

// Opens the game in a window, with the checks that can stop it placed first: game data, display,
// folder lock, then readability of the save. The value returned is that of the window loop.
int play(const zarvok::CommandLine& cl) {
    auto dataDirs = zarvok::resolveDataDirs(cl);
    zarvok::checkGameData(cl, dataDirs);
    std::string why;
    // Asked before the save folder is locked or the save opened, so a machine without a display
    // leaves with its own exit code and neither has happened.
    if (!sdl::displayAvailable(&why)) {
        std::cerr << sdl::noDisplayMessage();
        return sdl::kExitNoDisplay;
    }
    sdl::WindowOptions w;
    w.width = cl.windowW;
    w.height = cl.windowH;
    w.mute = cl.mute;
    w.maxFrames = cl.quitAfterFrames;
    w.saveDir = zarvok::resolveSaveDir(cl);
    // Only the presence of the variable counts; its value is not read.
    if (std::getenv("ZARVOK_STARTUP_TIMES")) w.presented = startupProbe();
#ifdef __EMSCRIPTEN__
    w.afterFrame = web::afterFrame;
    w.shareFirst = web::shareWithBrowser;
#endif
    // Held until the window closes; a second game on this folder stops here (SaveFolderInUse).
    SaveLock saveLock(w.saveDir);
    eng::Platform p;
    // One settings object is shared: the game receives it through the platform, and the save is
    // checked against the same one below.
    auto settings = std::make_shared<GameSettings>(zarvok::resolveSettings(cl));
    p.settings = settings;
    p.dataDirs = dataDirs;
    p.archiveFolder = AssetLoader::kArchiveFolder;
    // Progress lines only with --verbose; warnings and errors always reach the terminal.
    auto log = std::make_shared<DesktopLog>(w.saveDir, cl.verbose ? DesktopLog::Echo::Everything
                                                                  : DesktopLog::Echo::Problems);
    p.log = log;
    // The storage is given a plain pointer to the log, while the shared pointers here and in the
    // platform keep that log alive through the whole window loop.
    p.prefs = zarvok::integrations::openSave(w.saveDir, log.get());
    // Stands before the window opens, so a refusal surfaces as a message and an exit code from
    // runMode instead of in the middle of a running game.
    SaveSafety::requireReadable(*p.prefs, *settings, w.saveDir);
    bool developer = cl.developer;
    // The flag is captured by value, so the callback does not depend on the command line object.
    return sdl::runWindowed(w, p, [developer](eng::Game& g) {
        if (developer) AppStartup::setDeveloperMode(g, true);
        zarvok::launch(g);
    });
}

// Turns the command line into one mode and every std::exception from it into a message on stderr
// and an exit code. Parsing has its own try block, in which any such exception counts as wrong
// usage and gives 2.
int runMode(int argc, char** argv) {
    zarvok::CommandLine cl;
    try {
        cl = zarvok::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        return 2;
    }
    // The handlers run from specific to general: the first three give wrong usage, a refused save
    // and a folder in use their own exit codes. With the std::exception handler first, types
    // derived from it would all end as 1.
    try {
        switch (cl.mode) {
        case zarvok::CommandLine::Mode::Help:
            std::cout << cl.helpText;
            // The script commands, from the driver's own table.
            if (cl.helpTopic == zarvok::CommandLine::Mode::Run)
                std::cout << "\n" << driver::commandHelp(zarvok::headlessOptions("", {}, {}));
            return 0;
        case zarvok::CommandLine::Mode::Version:
            std::cout << "zarvok " << buildinfo::version() << "\n";
            return 0;
        case zarvok::CommandLine::Mode::Run:
            return runScenario(cl);
        case zarvok::CommandLine::Mode::CheckData:
            return zarvok::checkData(cl, std::cout);
        case zarvok::CommandLine::Mode::CheckScreens:
            return zarvok::checkScreens(cl, std::cout);
        case zarvok::CommandLine::Mode::PrefsDump:
            return zarvok::prefsDump(cl, std::cout);
        case zarvok::CommandLine::Mode::SaveExport:
            return zarvok::saveExport(cl, std::cout);
        case zarvok::CommandLine::Mode::SaveImport:
            return zarvok::saveImport(cl, std::cout);
        case zarvok::CommandLine::Mode::Play:
            return play(cl);
        case zarvok::CommandLine::Mode::Simulate:
            // Gets the unparsed remaining words rather than the command line object, since the
            // simulation reads its own options.
            return zarvok::simulate(cl.rest, std::cout);
        }
    } catch (const zarvok::CommandLineError& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        return 2;
    } catch (const eng::SaveRefused& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        return eng::SaveRefused::kExitCode;
    } catch (const SaveFolderInUse& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        return SaveLock::kExitInUse;
    } catch (const std::exception& e) {
        std::cerr << "zarvok: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Kept in a variable because the web build has to report the code to its host page before main
    // returns.
    int code = runMode(argc, argv);
#ifdef __EMSCRIPTEN__
    web::reportExit(code);
#endif
    return code;
}
