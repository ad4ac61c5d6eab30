// Resident memory of the game shown in a real window: a scenario script (by default the whole
// game, tests/scenarios/playthrough.zs) played under the fake clock, every frame drawn by the
// window's own renderer and presented, as a player's window shows it. Prints the resident memory
// on the title, the highest while a battle shows, the peak over the whole run, and what the
// process holds at the end against what it held after the first quarter of the frames (growth
// over a session). Needs a display (bench_game.sh runs it under Xvfb).
//
//   zk_window_memory [SCRIPT] [--every N]   (draws every Nth frame; default 1)
#include "app/core/AppContext.h"
#include "app/core/BuildInfo.h"
#include "cli/Parser.h"
#include "driver/Script.h"
#include "platform/sdl/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    return 0;
}

bool titleShown(eng::Game& g) {
    eng::Scene* root = g.scenes().get("RootScene");
    eng::Node* start = root ? root->find("Canvas/Title/StartButton") : nullptr;
    eng::Node* cover = root ? root->find("Canvas/Loading") : nullptr;
    return start && start->activeInHierarchy() && !(cover && cover->activeInHierarchy());
}

} // namespace

int main(int argc, char** argv) {
    std::string script = ZK_SOURCE_DIR "/tests/scenarios/playthrough.zs";
    std::string everyText = "1";
    CLI::App app{"Resident memory of the game shown in a real window while a scenario script plays.",
                 "zk_window_memory"};
    app.add_option("SCRIPT", script, "the scenario script (default: the whole game)");
    app.add_option("--every", everyText, "draw every Nth frame (default 1)");
    long every = 1;
    if (int rc =
            cli::parseMain(app, argc, argv, [&] { every = cli::wholeNumber("--every", everyText, 1, 1000); });
        rc >= 0)
        return rc;
    std::ifstream in(script);
    if (!in) {
        std::fprintf(stderr, "zk_window_memory: cannot read %s\n", script.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zk_window_memory: no display (%s)\n", SDL_GetError());
        return 2;
    }
    int code = 0;
    {
        sdl::GameWindow window("Zarvok", 540, 960, render::FontLibrary::shared());
        std::filesystem::path save = std::filesystem::temp_directory_path() / "zk-window-memory-save";
        std::filesystem::remove_all(save);
        GameSettings settings = zarvok::parseSettings(buildinfo::settingsText(), "build settings");
        auto options = zarvok::headlessOptions(
            save.string(), {buildinfo::sourceDataDir(), buildinfo::generatedDataDir()}, settings);
        long frames = 0;
        double title = 0, battle = 0, highest = 0;
        std::string highestAt;       // the scenes loaded then
        std::vector<double> samples; // every 60 frames
        options.afterFrame = [&](eng::Game& g) {
            if (++frames % every != 0) return;
            window.draw(g);
            window.present();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            double rss = statusMiB("VmRSS");
            if (titleShown(g)) title = std::max(title, rss);
            if (g.scenes().get("BattleScene")) battle = std::max(battle, rss);
            if (rss > highest) {
                highest = rss;
                highestAt.clear();
                for (eng::Scene* sc : g.scenes().scenes())
                    highestAt += (highestAt.empty() ? "" : ", ") + sc->name();
            }
            if (frames % 60 != 0) return;
            samples.push_back(rss);
            if (getenv("ZK_WM_TRACE"))
                std::fprintf(stderr, "rss %.1f pictures %.1f copies %.1f texts %zu (%.1f) sprites %zu\n", rss,
                             window.scene().spriteBytes() / 1048576.0,
                             window.scene().scaledBytes() / 1048576.0, window.scene().textTextureCount(),
                             window.scene().textBytes() / 1048576.0, window.scene().spriteTextureCount());
        };
        driver::Session session(options);
        std::ostringstream out, err;
        auto result = driver::runScript(session, driver::parseScript(text.str()), script, out, err);
        session.kill();
        std::filesystem::remove_all(save);
        if (result.exitCode != 0) {
            std::fprintf(stderr, "zk_window_memory: the script failed:\n%s", err.str().c_str());
            code = 1;
        }
        double quarter = samples.empty() ? 0 : samples[samples.size() / 4];
        double end = samples.empty() ? 0 : samples.back();
        std::printf("window memory: %s, %ld frames (every %ld drawn), renderer: %s\n",
                    std::filesystem::path(script).filename().c_str(), frames, every,
                    window.rendererChoice().c_str());
        std::printf("  resident on the title      : %6.1f MiB\n", title);
        std::printf("  resident in battle, highest: %6.1f MiB\n", battle);
        std::printf(
            "  peak over the whole run    : %6.1f MiB (the highest after a drawn frame %.1f MiB, with %s)\n",
            statusMiB("VmHWM"), highest, highestAt.c_str());
        std::printf(
            "  growth over the session    : %+6.1f MiB (%.1f after a quarter of the frames, %.1f at the "
            "end)\n",
            end - quarter, quarter, end);
    }
    SDL_Quit();
    return code;
}
