// Renderer cost: a bare SDL loop drawing N sprites and N labels (textures made once) against the
// engine drawing a node tree with the same pictures and texts, frame after frame, on the
// offscreen software renderer. Reports milliseconds per frame of each and their ratio.
//
//   render_bench [N=300] [FRAMES=120]
#include "cli/Parser.h"
#include "engine/Game.h"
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

constexpr int kSprite = 64;

// Builds a solid square in memory and gets its PNG bytes by way of a temporary file, which is
// deleted before returning. The file name is the same on every call, so calls must run one after
// another, as they do in main.
std::vector<unsigned char> spritePng(Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    std::string file = (std::filesystem::temp_directory_path() / "zk-render-bench.png").string();
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    auto bytes = *eng::Resources::readFileBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

std::string labelText(int i) {
    return "やるき " + std::to_string(i);
}

struct Placement {
    float x, y; // canvas pixels of the centre
};

// Spreads the centres by fixed arithmetic, so each run and both renderers get the same layout. For
// i = 10, x is 970 - 500 = 470 and y is 610 - 900 = -290. The remainders keep x in -500..499 and y
// in -900..899, so each centre lies on the 1080x1920 canvas.
std::vector<Placement> placements(int n) {
    std::vector<Placement> out;
    for (int i = 0; i < n; ++i)
        out.push_back({static_cast<float>((i * 97) % 1000 - 500), static_cast<float>((i * 61) % 1800 - 900)});
    return out;
}

// Averages over `frames` calls after one untimed call, which absorbs work done only on the first
// draw. `frames` must be at least 1 because it is the divisor; main's range check ensures that.
double msPerFrame(int frames, const std::function<void()>& frame) {
    frame(); // warm caches
    // The steady clock cannot jump when the system time is adjusted, so the difference is true
    // elapsed time.
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        frame();
    std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
    return d.count() / frames;
}

} // namespace

int main(int argc, char** argv) {
    // Both values stay text until the parse is over, so that wholeNumber can word the range
    // errors; the check callback then fills n and frames.
    std::string spritesText = "300", framesText = "120";
    CLI::App app{"The engine's node-tree drawing against a bare SDL loop.", "zk_bench_render_bench"};
    app.add_option("SPRITES", spritesText, "sprites with labels on the screen (default 300)");
    app.add_option("FRAMES", framesText, "frames to time (default 120)");
    int n = 0, frames = 0;
    // parseMain gives -1 to go on, so a result of 0 (help shown) or 2 (bad arguments) ends the
    // program here with that status.
    if (int rc = cli::parseMain(app, argc, argv,
                                [&] {
                                    n = static_cast<int>(cli::wholeNumber("SPRITES", spritesText, 1, 100000));
                                    frames =
                                        static_cast<int>(cli::wholeNumber("FRAMES", framesText, 1, 1000000));
                                });
        rc >= 0)
        return rc;
    auto spots = placements(n);
    const Uint32 colours[4] = {0xFFE05050, 0xFF50A0E0, 0xFF60C060, 0xFFF0C040};

    // ---- the engine: a node tree drawn by the scene renderer ----
    eng::Game game{eng::Platform{}};
    // The four tiles are registered under their names before any node asks for them. Nodes then
    // pick one by i % 4, the same cycle the bare loop uses, so both sides draw the same pictures.
    for (int c = 0; c < 4; ++c)
        game.resources().putSprite("Bench/tile" + std::to_string(c), spritePng(colours[c]));
    for (int i = 0; i < n; ++i) {
        eng::Node* tile = game.persistentRoot().createChild("Tile" + std::to_string(i));
        tile->setLocalPosition(spots[i].x, spots[i].y);
        tile->setSize(kSprite, kSprite);
        tile->add<eng::Image>()->setSprite("Bench/tile" + std::to_string(i % 4));
        // The label is a child of its tile and gets no position of its own, so it moves with the
        // tile. The bare loop likewise centres the text on the sprite.
        eng::Node* label = tile->createChild("Label");
        label->setSize(200, 40);
        auto* t = label->add<eng::Text>();
        t->setText(labelText(i));
        t->fontSize = 28;
        t->textColor = eng::Color::white();
    }
    // The canvas must outlive the engine timing, because the bare part below borrows its font.
    render::OffscreenCanvas canvas;
    double engineMs = msPerFrame(frames, [&] { canvas.draw(game); });

    // ---- bare SDL: the same textures and rectangles, nothing else ----
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* bare = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> tiles;
    for (int c = 0; c < 4; ++c) {
        auto png = spritePng(colours[c]);
        // SDL_RWFromConstMem reads straight from the vector without copying, so `png` has to stay
        // alive until the image is decoded. The final 1 makes IMG_Load_RW close the stream.
        SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
        // The texture holds its own copy of the pixels, so the surface can be freed at once.
        tiles.push_back(SDL_CreateTextureFromSurface(bare, s));
        SDL_FreeSurface(s);
    }
    // Taking the font from the canvas's own text measurer at size 28 gives both sides the same
    // glyphs. It is borrowed, so it is not closed here.
    TTF_Font* font = canvas.renderer().textPainter().measurer().fonts().font(28);
    std::vector<SDL_Texture*> labels;
    std::vector<SDL_Rect> labelSizes;
    for (int i = 0; i < n; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, labelText(i).c_str(), SDL_Color{255, 255, 255, 255});
        labels.push_back(SDL_CreateTextureFromSurface(bare, s));
        // Only width and height are used later, to centre the text; they are saved because the
        // surface is freed on the next line.
        labelSizes.push_back({0, 0, s->w, s->h});
        SDL_FreeSurface(s);
    }
    double bareMs = msPerFrame(frames, [&] {
        SDL_SetRenderDrawColor(bare, 0, 0, 0, 255);
        SDL_RenderClear(bare);
        for (int i = 0; i < n; ++i) {
            // Placements count from the canvas centre with y upwards, while SDL counts from the
            // top-left corner with y downwards. Half of 1080x1920 is 540 and 960, so the spot
            // (470, -290) becomes (1010, 1250).
            float x = spots[i].x + 540, y = 960 - spots[i].y;
            // SDL wants the top-left corner, so half the sprite is taken off: (1010, 1250) gives
            // (978, 1218).
            SDL_FRect d{x - kSprite / 2.0f, y - kSprite / 2.0f, kSprite, kSprite};
            SDL_RenderCopyF(bare, tiles[i % 4], nullptr, &d);
            SDL_FRect l{x - labelSizes[i].w / 2.0f, y - labelSizes[i].h / 2.0f,
                        static_cast<float>(labelSizes[i].w), static_cast<float>(labelSizes[i].h)};
            SDL_RenderCopyF(bare, labels[i], nullptr, &l);
        }
        // SDL may queue drawing commands; flushing makes the rendering happen inside the timed
        // call instead of slipping into a later frame.
        SDL_RenderFlush(bare);
    });
    // Textures belong to the renderer and the renderer draws into the surface, so they are
    // released in that order: textures, renderer, surface.
    for (auto* t : tiles)
        SDL_DestroyTexture(t);
    for (auto* t : labels)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(bare);
    SDL_FreeSurface(target);

    std::printf("render_bench: %d sprites + %d labels, %d frames, offscreen software renderer 1080x1920\n", n,
                n, frames);
    std::printf("  bare SDL loop : %8.3f ms/frame\n", bareMs);
    std::printf("  engine tree   : %8.3f ms/frame\n", engineMs);
    // A bare time of zero prints a ratio of 0.00 instead of dividing by it.
    std::printf("  ratio engine/bare: %.2f\n", bareMs > 0 ? engineMs / bareMs : 0.0);
    return 0;
}
