// Battle scene frame time: the real battle scene (a headless game of the app) during a coin
// shower, with a long battle log that keeps adding lines, each frame updated and drawn on the
// offscreen software renderer; beside it, in the same run, the bare SDL loop of the renderer's
// benchmark (64-pixel sprites and labels at their own size, textures made once) with as many
// pictures and labels as the battle scene shows. The scene's pictures are far larger (scenery
// layers 1242 wide, the cut-in and flash full-screen), so the ratio also prices the pixels.
// Reports milliseconds per frame and the ratio; then the draw alone into the default window's
// 540 x 960 software renderer (the 1080 x 1920 canvas scaled by half, as players without a GPU
// and every Xvfb run see it).
//
//   battle_bench [FRAMES=120] [LOG_LINES=200]
#include "app/core/AppContext.h"
#include "app/core/BuildInfo.h"
#include "battle/BattleCoinManager.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLogManager.h"
#include "battle/BattleManager.h"
#include "cli/Parser.h"
#include "engine/Widgets.h"
#include "platform/render/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Drawn {
    std::vector<eng::Rect> pictures;
    std::vector<std::pair<eng::Rect, std::string>> labels;
};

// What the scene draws this frame: every shown picture and text with its rectangle.
Drawn drawnBy(eng::Game& g) {
    Drawn d;
    g.forEachNode([&](eng::Node& n) {
        if (!n.activeInHierarchy()) return;
        if (auto* img = n.get<eng::Image>(); img && !img->sprite().empty())
            d.pictures.push_back(n.worldRect());
        if (auto* t = n.get<eng::Text>(); t && !t->text().empty())
            d.labels.push_back({n.worldRect(), t->plainText()});
    });
    return d;
}

std::vector<unsigned char> tilePng(Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    std::string file = (std::filesystem::temp_directory_path() / "zk-battle-bench.png").string();
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    auto bytes = *eng::Resources::readFileBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// The bare loop: textures made once, then a clear, one copy per picture and per label, a flush.
double bareLoop(const Drawn& d, TTF_Font* font, int frames) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> tiles;
    for (Uint32 c : {0xFFE05050u, 0xFF50A0E0u, 0xFF60C060u, 0xFFF0C040u}) {
        auto png = tilePng(c);
        SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
        tiles.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_FreeSurface(s);
    }
    std::vector<SDL_Texture*> labels;
    std::vector<SDL_FPoint> labelSizes;
    for (auto& [rect, text] : d.labels) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, text.empty() ? " " : text.c_str(), SDL_Color{255, 255, 255, 255});
        labels.push_back(s ? SDL_CreateTextureFromSurface(r, s) : nullptr);
        labelSizes.push_back(s ? SDL_FPoint{static_cast<float>(s->w), static_cast<float>(s->h)}
                               : SDL_FPoint{0, 0});
        if (s) SDL_FreeSurface(s);
    }
    // Each at the centre of the scene's rectangle, at the texture's own size (as the SDL issue's loop).
    auto centred = [](const eng::Rect& rc, float w, float h) {
        float cx = rc.x + rc.w / 2 + 540, cy = 960 - (rc.y + rc.h / 2);
        return SDL_FRect{cx - w / 2, cy - h / 2, w, h};
    };
    auto frame = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < d.pictures.size(); ++i) {
            SDL_FRect dst = centred(d.pictures[i], 64, 64);
            SDL_RenderCopyF(r, tiles[i % tiles.size()], nullptr, &dst);
        }
        for (size_t i = 0; i < d.labels.size(); ++i) {
            if (!labels[i]) continue;
            SDL_FRect dst = centred(d.labels[i].first, labelSizes[i].x, labelSizes[i].y);
            SDL_RenderCopyF(r, labels[i], nullptr, &dst);
        }
        SDL_RenderFlush(r);
    };
    frame();
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f)
        frame();
    double result = ms(Clock::now() - t0) / frames;
    for (auto* t : tiles)
        SDL_DestroyTexture(t);
    for (auto* t : labels)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    std::string framesText = "120", logLinesText = "200";
    CLI::App app{"The battle scene during a coin shower with its log running, beside the bare SDL loop.",
                 "zk_bench_battle_bench"};
    app.add_option("FRAMES", framesText, "frames to time (default 120)");
    app.add_option("LOG_LINES", logLinesText, "battle log lines fed in (default 200)");
    int frames = 0, logLines = 0;
    try {
        if (cli::parse(app, std::vector<std::string>(argv + 1, argv + argc),
                       "zk_bench_battle_bench --help") == cli::Parsed::Help) {
            std::printf("%s", cli::help(app).c_str());
            return 0;
        }
        frames = static_cast<int>(cli::wholeNumber("FRAMES", framesText, 1, 1000000));
        logLines = static_cast<int>(cli::wholeNumber("LOG_LINES", logLinesText, 1, 1000000));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "zk_bench_battle_bench: %s\n", e.what());
        return 2;
    }
    std::filesystem::path save = std::filesystem::temp_directory_path() / "zk-battle-bench-save";
    std::filesystem::remove_all(save);

    eng::Settings settings = zarvok::parseSettings(buildinfo::settingsText(), "build settings");
    driver::Session s(zarvok::headlessOptions(
        save.string(), {buildinfo::sourceDataDir(), buildinfo::generatedDataDir()}, settings));
    // A running sortie on a stage whose coins count twice, an hour from its end.
    for (auto [k, v] : std::vector<std::pair<const char*, std::string>>{{"Status_isOpening", "false"},
                                                                        {"Status_isFirstLogin", "false"},
                                                                        {"User_Tutorial", "4"},
                                                                        {"User_ActiveStage", "20101"},
                                                                        {"SceneState", "4"}})
        s.writePref(k, v);
    s.writePref("Battle_FinishTime", std::to_string(s.clock().localTicks() + 3600 * eng::kTicksPerSecond));
    s.launch();
    if (!s.advanceUntil([&] { return s.sceneLoaded("BattleScene"); }, 5)) {
        std::fprintf(stderr, "battle_bench: the battle scene did not open\n");
        return 1;
    }
    s.frames(2);
    eng::Game& g = s.game();
    auto* m = g.scenes().get("BattleScene")->root().getInChildren<BattleManager>();
    {
        // A long sortie's log, an enemy met and beaten at once.
        eng::Game::Activation a(g);
        for (int i = 0; i < logLines; ++i)
            m->logMaster->addText("♦ながい侵略のきろく " + std::to_string(i) + " 行目：てきはあくびをした。");
        m->encountBtTime = 0;
        m->SetEncounter(1);
    }
    s.advanceUntil([&] { return m->state == BattleManager::Battle; }, 5);
    m->enemy->hp = 0;
    // The shower: 20 to 29 coins over a second, a second after the victory.
    s.advanceUntil([&] { return m->coinManager->node().childCount() >= 20; }, 4);
    s.frames(20);
    // The log keeps going through the measurement (a walking line every 10 s, here sooner).
    m->logMaster->state = BattleLogManager::Default;
    m->logMaster->timeleft = -9.5f;

    render::OffscreenCanvas canvas;
    canvas.draw(g);
    Drawn drawn = drawnBy(g);
    int coins = static_cast<int>(m->coinManager->node().childCount());
    Clock::duration update{}, draw{};
    for (int f = 0; f < frames; ++f) {
        auto t0 = Clock::now();
        s.frames(1);
        auto t1 = Clock::now();
        canvas.draw(g);
        auto t2 = Clock::now();
        update += t1 - t0;
        draw += t2 - t1;
    }
    double updateMs = ms(update) / frames, drawMs = ms(draw) / frames;
    int lines = m->logMaster->textCount;

    // The default window without a GPU: a software renderer on 540 x 960 with the canvas's size.
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* windowSdl = SDL_CreateSoftwareRenderer(window);
    SDL_RenderSetLogicalSize(windowSdl, static_cast<int>(eng::kCanvasWidth),
                             static_cast<int>(eng::kCanvasHeight));
    double windowMs = 0;
    {
        render::SceneRenderer windowScene(windowSdl, render::FontLibrary::shared());
        windowScene.draw(g);
        SDL_RenderFlush(windowSdl);
        Clock::duration d{};
        for (int f = 0; f < frames; ++f) {
            s.frames(1);
            auto t0 = Clock::now();
            windowScene.draw(g);
            SDL_RenderFlush(windowSdl);
            d += Clock::now() - t0;
        }
        windowMs = ms(d) / frames;
    }
    SDL_DestroyRenderer(windowSdl);
    SDL_FreeSurface(window);

    TTF_Font* font = canvas.renderer().textPainter().measurer().fonts().font(33);
    double bareMs = bareLoop(drawn, font, frames);
    s.kill();
    std::filesystem::remove_all(save);

    std::printf(
        "battle_bench: battle scene during a shower of %d coins, log of %d lines, %d frames, offscreen "
        "software renderer 1080x1920\n",
        coins, lines, frames);
    std::printf("  bare SDL loop (%zu pictures, %zu labels): %8.3f ms/frame\n", drawn.pictures.size(),
                drawn.labels.size(), bareMs);
    std::printf("  battle frame, update          : %8.3f ms/frame\n", updateMs);
    std::printf("  battle frame, draw            : %8.3f ms/frame\n", drawMs);
    std::printf("  battle frame, total           : %8.3f ms/frame\n", updateMs + drawMs);
    std::printf("  ratio battle total/bare: %.2f\n", bareMs > 0 ? (updateMs + drawMs) / bareMs : 0.0);
    std::printf("  battle frame, draw, 540x960 software window: %8.3f ms/frame\n", windowMs);
    return 0;
}
