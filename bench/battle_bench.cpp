// Battle scene frame time: the real battle scene (a headless game of the app) during a coin
// shower, with a long battle log that keeps adding lines, each frame updated and drawn on SDL's
// software renderer, first on the 1080 x 1920 canvas, then at the default window's 540 x 960
// (the canvas scaled by half, as players without a GPU and every Xvfb run see it). Beside each,
// in the same run, the bare SDL loop: the very pictures and texts the scene shows in that frame,
// decoded and painted once, each copied every frame to the same box with the same tint and alpha
// by one SDL_RenderCopyF. Reports milliseconds per frame, the ratio, and the renderer of each.
//
//   battle_bench [FRAMES=120] [LOG_LINES=200]
#include "app/core/AppContext.h"
#include "app/core/BuildInfo.h"
#include "app/core/FrameMeasure.h"
#include "battle/BattleLog.h"
#include "battle/BattleScreen.h"
#include "battle/CoinField.h"
#include "cli/Parser.h"
#include "engine/Widgets.h"
#include "platform/render/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One picture or text the scene draws this frame, as the bare loop draws it: the same decoded
// picture (or painted text) at the same box, tint, alpha and blend mode.
struct Piece {
    std::string sprite; // a picture; empty for a text or a plain box
    render::TextPicture text;
    SDL_FRect box; // canvas pixels, y down
    SDL_Color tint;
    SDL_Rect clip; // of the clipping nodes above it (w = 0: none)
};

float groupAlphaOf(eng::Node& n) {
    float a = 1;
    for (eng::Node* p = &n; p; p = p->parent())
        a *= p->groupAlpha();
    return a;
}

// The canvas box that the clipping nodes above `n` leave (w = 0: nothing clips; h < 0: nothing
// shows).
SDL_Rect clipOf(eng::Node& n) {
    SDL_Rect c{0, 0, 0, 0};
    for (eng::Node* p = n.parent(); p; p = p->parent()) {
        if (!p->clipsChildren()) continue;
        eng::Rect r = p->worldRect();
        SDL_Rect b{static_cast<int>(std::floor(r.x + eng::kCanvasWidth / 2)),
                   static_cast<int>(std::floor(eng::kCanvasHeight / 2 - (r.y + r.h))), 0, 0};
        b.w = static_cast<int>(std::ceil(r.x + r.w + eng::kCanvasWidth / 2)) - b.x;
        b.h = static_cast<int>(std::ceil(eng::kCanvasHeight / 2 - r.y)) - b.y;
        if (c.w == 0) {
            c = b;
            continue;
        }
        SDL_Rect both;
        if (!SDL_IntersectRect(&c, &b, &both)) return SDL_Rect{0, 0, 1, -1};
        c = both;
    }
    return c;
}

// What the scene draws this frame: every shown picture and text in drawing order.
std::vector<Piece> drawnBy(eng::Game& g, render::TextPainter& painter) {
    std::vector<Piece> out;
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    g.forEachNode([&](eng::Node& n) {
        if (!n.activeInHierarchy()) return;
        eng::Rect r = n.worldRect();
        SDL_FRect box{r.x + eng::kCanvasWidth / 2, eng::kCanvasHeight / 2 - (r.y + r.h), r.w, r.h};
        eng::Color c = n.color();
        float a = c.a * groupAlphaOf(n);
        SDL_Rect clip = clipOf(n);
        if (a <= 0 || clip.h < 0) return;
        if (auto* img = n.get<eng::Image>()) {
            Piece p{img->sprite(), {}, box, {byte(c.r), byte(c.g), byte(c.b), byte(a)}, clip};
            out.push_back(p);
        }
        if (auto* t = n.get<eng::Text>(); t && !t->text().empty()) {
            Piece p{"",
                    painter.paint(render::TextStyle::of(*t, n.size())),
                    box,
                    {byte(c.r), byte(c.g), byte(c.b), byte(a)},
                    clip};
            if (p.text.surface) {
                p.box = {box.x + p.text.x, box.y + p.text.y, static_cast<float>(p.text.surface->w),
                         static_cast<float>(p.text.surface->h)};
                out.push_back(p);
            }
        }
    });
    return out;
}

// The bare loop: every picture decoded and every text painted once, then each frame a clear,
// one copy per piece at the scene's box with its tint and alpha, a flush.
double bareLoop(eng::Game& g, const std::vector<Piece>& pieces, SDL_Renderer* r, int frames) {
    std::map<std::string, SDL_Texture*> pictures;
    std::vector<SDL_Texture*> textures;
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    for (const Piece& p : pieces) {
        SDL_Texture* t = nullptr;
        if (p.text.surface) {
            t = SDL_CreateTextureFromSurface(r, p.text.surface);
        } else if (p.sprite.empty()) {
            t = SDL_CreateTextureFromSurface(r, white);
        } else if (auto it = pictures.find(p.sprite); it != pictures.end()) {
            t = it->second;
        } else if (auto bytes = g.resources().spriteBytes(p.sprite)) {
            SDL_Surface* s =
                IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
            t = pictures[p.sprite] = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
            if (s) SDL_FreeSurface(s);
        }
        textures.push_back(t);
    }
    auto frame = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderClear(r);
        for (size_t i = 0; i < pieces.size(); ++i) {
            SDL_Texture* t = textures[i];
            if (!t) continue;
            const Piece& p = pieces[i];
            SDL_SetTextureColorMod(t, p.tint.r, p.tint.g, p.tint.b);
            SDL_SetTextureAlphaMod(t, p.tint.a);
            SDL_RenderSetClipRect(r, p.clip.w > 0 ? &p.clip : nullptr);
            SDL_RenderCopyF(r, t, nullptr, &p.box);
        }
        SDL_RenderFlush(r);
    };
    frame();
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f)
        frame();
    double result = ms(Clock::now() - t0) / frames;
    std::set<SDL_Texture*> made(textures.begin(), textures.end());
    for (auto& [k, t] : pictures)
        made.insert(t);
    for (SDL_Texture* t : made)
        if (t) SDL_DestroyTexture(t);
    SDL_FreeSurface(white);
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
    if (int rc =
            cli::parseMain(app, argc, argv,
                           [&] {
                               frames = static_cast<int>(cli::wholeNumber("FRAMES", framesText, 1, 1000000));
                               logLines =
                                   static_cast<int>(cli::wholeNumber("LOG_LINES", logLinesText, 1, 1000000));
                           });
        rc >= 0)
        return rc;
    std::filesystem::path save = std::filesystem::temp_directory_path() / "zk-battle-bench-save";
    std::filesystem::remove_all(save);

    GameSettings settings = zarvok::parseSettings(buildinfo::settingsText(), "build settings");
    driver::Session s(zarvok::headlessOptions(
        save.string(), {buildinfo::sourceDataDir(), buildinfo::generatedDataDir()}, settings));
    BattleScreen* m = nullptr;
    try {
        m = &zarvok::stageCoinShower(s, logLines);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battle_bench: %s\n", e.what());
        return 1;
    }
    eng::Game& g = s.game();

    render::OffscreenCanvas canvas;
    canvas.draw(g);
    std::vector<Piece> pieces = drawnBy(g, canvas.renderer().textPainter());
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
    double bareMs = bareLoop(g, pieces, canvas.renderer().sdlRenderer(), frames);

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
    double bareWindowMs = bareLoop(g, pieces, windowSdl, frames);
    SDL_DestroyRenderer(windowSdl);
    SDL_FreeSurface(window);
    for (Piece& p : pieces)
        if (p.text.surface) SDL_FreeSurface(p.text.surface);
    s.kill();
    std::filesystem::remove_all(save);

    size_t texts = static_cast<size_t>(std::count_if(
        pieces.begin(), pieces.end(), [](const Piece& p) { return p.text.surface != nullptr; }));
    std::printf(
        "battle_bench: battle scene during a shower of %d coins, log of %d lines, %d frames; the bare "
        "SDL loop draws the same %zu pictures and %zu texts at the same boxes, tints and alphas\n",
        coins, lines, frames, pieces.size() - texts, texts);
    std::printf("  renderer: SDL software, 1080x1920 offscreen canvas\n");
    std::printf("    bare SDL loop                : %8.3f ms/frame\n", bareMs);
    std::printf("    battle frame, update         : %8.3f ms/frame\n", updateMs);
    std::printf("    battle frame, draw           : %8.3f ms/frame\n", drawMs);
    std::printf("    battle frame, total          : %8.3f ms/frame (%.2fx the bare loop)\n",
                updateMs + drawMs, bareMs > 0 ? (updateMs + drawMs) / bareMs : 0.0);
    std::printf("  renderer: SDL software, 540x960 window size (the canvas scaled by half)\n");
    std::printf("    bare SDL loop                : %8.3f ms/frame\n", bareWindowMs);
    std::printf("    battle frame, draw + update  : %8.3f ms/frame (%.2fx the bare loop)\n",
                windowMs + updateMs, bareWindowMs > 0 ? (windowMs + updateMs) / bareWindowMs : 0.0);
    return 0;
}
