// On a software renderer, pictures are copied pre-scaled to their drawn size, opaque rows without
// blending and transparent rows not at all, and a steady tint is carried in the copy's pixels.
// None of that may change a pixel of an untinted picture: each scene here is drawn by a renderer
// that hands every picture to SDL as it is, and by one that takes the fast paths (drawn twice, so
// that the pre-scaled copies exist), and the canvases are compared. Where a tint is carried in a
// copy, SDL's blending rounds it a little differently (a few levels of 255, never visible).
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "platform/render/OffscreenCanvas.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace eng;

namespace {

// A picture of `w` x `h` pixels whose colour comes from `at(x, y)` (0xAARRGGBB), as PNG bytes.
std::vector<unsigned char> argbPng(int w, int h, const std::function<Uint32(int, int)>& at) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = at(x, y);
    testsupport::TempDir dir;
    std::string file = dir.str() + "/p.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return *Resources::readFileBytes(file);
}

// A canvas of its own size with the window's logical 1080 x 1920 drawing area on it.
struct Canvas {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<render::SceneRenderer> scene;
    Canvas(int w, int h, bool fast) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(sdl, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
        scene = std::make_unique<render::SceneRenderer>(sdl, render::FontLibrary::shared());
        scene->setPreScale(fast);
    }
    ~Canvas() {
        scene.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void draw(Game& g) {
        scene->draw(g);
        SDL_RenderFlush(sdl);
    }
};

// How many pixels differ in colour, and by how much at most in any channel. The canvas's own
// alpha is not shown anywhere; SDL's path for mirrored pictures leaves it a little under opaque
// where a mirrored copy keeps it opaque.
struct Difference {
    long pixels = 0;
    int most = 0;
};
Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint32 p = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x] & 0xFFFFFFu;
            Uint32 q = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x] & 0xFFFFFFu;
            if (p == q) continue;
            ++d.pixels;
            for (int shift = 0; shift < 24; shift += 8)
                d.most = std::max(d.most, std::abs(static_cast<int>((p >> shift) & 255) -
                                                   static_cast<int>((q >> shift) & 255)));
        }
    return d;
}

class SoftwareCopyTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        game = std::make_unique<Game>(Platform{});
        // Scenery: clear sky rows, a ragged hill line, solid ground.
        game->resources().putSprite("Test/hill", argbPng(300, 120, [](int x, int y) -> Uint32 {
                                        int top = 40 + (x * 7) % 23;
                                        if (y < top) return 0x00000000u;
                                        if (y < top + 6) return 0x80209040u | ((x & 15) << 3);
                                        return 0xFF306020u + ((y & 7) << 16);
                                    }));
        // A soft round spark, alpha everywhere in between.
        game->resources().putSprite("Test/spark", argbPng(40, 40, [](int x, int y) -> Uint32 {
                                        int dx = x - 20, dy = y - 20, r = dx * dx + dy * dy;
                                        Uint32 a = r >= 400 ? 0 : 255 - r * 255 / 400;
                                        return (a << 24) | 0xFFD040u;
                                    }));
        // A framed panel for nine-slicing, opaque.
        game->resources().putSprite("Test/panel", argbPng(24, 24, [](int x, int y) -> Uint32 {
                                        bool border = x < 6 || y < 6 || x >= 18 || y >= 18;
                                        return border ? 0xFF8040A0u : 0xFFF0E0C0u + (x ^ y);
                                    }));
        game->resources().putSprite("Test/nothing", argbPng(16, 16, [](int, int) { return 0x00FFFFFFu; }));
    }
    Node& root() { return game->persistentRoot(); }
    Image* picture(Node& parent, const std::string& sprite, float x, float y, float w, float h) {
        Node* n = parent.createChild(sprite.empty() ? "Box" : sprite);
        n->setLocalPosition(x, y);
        n->setSize(w, h);
        auto* img = n->add<Image>();
        img->setSprite(sprite);
        return img;
    }
    // `rounding`: how many levels a pixel may differ by (tints carried in copies).
    void expectSamePixels(int frames = 2, int rounding = 0) {
        int w = GetParam(), h = w * 16 / 9;
        Canvas plain(w, h, false), fast(w, h, true);
        ASSERT_TRUE(fast.scene->preScales());
        for (int f = 0; f < frames; ++f) {
            plain.draw(*game);
            fast.draw(*game);
            Difference d = compare(plain.surface, fast.surface);
            if (rounding == 0)
                EXPECT_EQ(d.pixels, 0)
                    << "frame " << f << ": " << d.pixels << " pixels differ, by up to " << d.most;
            else
                EXPECT_LE(d.most, rounding) << "frame " << f << ": " << d.pixels << " pixels differ";
            if (step) step(f);
        }
    }
    // Scenery, sparks, a sliced panel, boxes, a clipping window and a turned spark; with `tinted`
    // some sparks tinted or faded and a faint flash over everything.
    void busyScene(bool tinted);
    std::unique_ptr<Game> game;
    std::function<void(int)> step;
};

void SoftwareCopyTest::busyScene(bool tinted) {
    // Scenery wider than the canvas at fractional and negative positions, and off the canvas.
    picture(root(), "Test/hill", -471.3f, 200, 1242, 500);
    picture(root(), "Test/hill", 770.6f, 200, 1242, 500);
    picture(root(), "Test/hill", 2000, 0, 300, 120);
    picture(root(), "Test/hill", -130.5f, -300.25f, 300, 120); // its own size
    picture(root(), "Test/hill", 200, -300, 301, 119)->flipX = true;
    Image* upside = picture(root(), "Test/hill", 200, -500, 300, 120);
    upside->node().setLocalScale(1, -1);
    // Sparks at many sizes, plain, faded and tinted.
    for (int i = 0; i < 16; ++i) {
        Image* s = picture(root(), "Test/spark", -500.0f + i * 63.3f, 700 - i * 11.7f, 12.0f + i * 9.5f,
                           12.0f + i * 9.5f);
        if (tinted && i % 4 == 1) s->node().setColor({1, 1 - i * 0.05f, 1, i % 3 == 0 ? 0.5f : 1});
        if (tinted && i % 4 == 2) s->node().setColor({1, 1, 1, 0.6f});
    }
    // A nine-sliced panel, a plain box, a fading full-screen flash, an invisible picture.
    Image* panel = picture(root(), "Test/panel", 0, -700, 700, 260);
    panel->slice[0] = panel->slice[1] = panel->slice[2] = panel->slice[3] = 6;
    picture(root(), "", -300, -800, 333.3f, 77.7f)->node().setColor({0.2f, 0.4f, 0.9f, 1});
    if (tinted) picture(root(), "", 0, 0, kCanvasWidth, kCanvasHeight)->node().setColor({1, 1, 1, 0.3f});
    picture(root(), "Test/nothing", 0, 0, 500, 500);
    // A clipping window the scenery runs through, and a turned spark.
    Node* window = root().createChild("Window");
    window->setLocalPosition(100, -100);
    window->setSize(400, 150);
    window->setClipsChildren(true);
    picture(*window, "Test/hill", -37.5f, 10, 900, 360);
    picture(root(), "Test/spark", 300, 300, 80, 80)->node().setRotation(30);
    // Lines of a log: painted text, one of them tinted and faded in the tinted scene.
    for (int i = 0; i < 3; ++i) {
        Node* line = root().createChild("Line");
        line->setLocalPosition(-40, -200.5f - i * 61);
        line->setSize(850, 60);
        auto* t = line->add<Text>();
        t->setText("♦てきはあくびをした。 " + std::to_string(i));
        t->textColor = {1, 1, 1, 1};
        if (tinted && i == 1) line->setColor({0.9f, 0.8f, 0.3f, 0.7f});
    }
}

TEST_P(SoftwareCopyTest, PicturesAtTheirOwnSizeScaledMirroredSlicedAndClipped) {
    busyScene(false);
    expectSamePixels();
}

TEST_P(SoftwareCopyTest, TintedAndFadedPicturesWithinRounding) {
    busyScene(true);
    expectSamePixels(3, 4);
}

TEST_P(SoftwareCopyTest, APictureTweenedToANewSizeEachFrame) {
    Image* grow = picture(root(), "Test/spark", 10, 10, 50, 50);
    Image* bar = picture(root(), "Test/panel", 0, -400, 600, 60);
    bar->slice[0] = bar->slice[2] = 6;
    step = [&](int f) {
        grow->node().setSize(50.0f + f * 17.3f, 50.0f + f * 17.3f);
        bar->fillAmount = 0.9f - f * 0.1f;
    };
    expectSamePixels(6);
}

TEST_P(SoftwareCopyTest, SlicedPanelsShowNoSeamOfWhatLiesBelow) {
    // A dark ground and framed panels at fractional places and sizes over it: between two pieces
    // of a panel no pixel of the ground may show, by either renderer.
    picture(root(), "", 0, 0, kCanvasWidth, kCanvasHeight)->node().setColor({0, 0, 0, 1});
    for (int i = 0; i < 6; ++i) {
        Image* panel = picture(root(), "Test/panel", -300.3f + i * 101.7f, 600.6f - i * 233.9f,
                               301.3f + i * 37.1f, 155.7f + i * 21.3f);
        panel->slice[0] = panel->slice[1] = panel->slice[2] = panel->slice[3] = 6;
        panel->node().setLocalScale(1 + i * 0.37f, 1 + i * 0.37f);
    }
    int w = GetParam(), h = w * 16 / 9;
    for (bool fast : {false, true}) {
        Canvas canvas(w, h, fast);
        canvas.draw(*game);
        canvas.draw(*game);
        float scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
        // The drawn area (the surface is a little wider than the canvas at 501; no bars above).
        int shownW = static_cast<int>(kCanvasWidth * scale), shownH = static_cast<int>(kCanvasHeight * scale);
        for (auto& n : root().children()) {
            if (n->name() != "Test/panel") continue;
            eng::Rect r = n->worldRect();
            // The panel's pixels, a pixel inside each of its edges.
            int x0 = static_cast<int>(std::ceil((r.x + kCanvasWidth / 2) * scale)) + 1;
            int x1 = static_cast<int>(std::floor((r.x + r.w + kCanvasWidth / 2) * scale)) - 1;
            int y0 = static_cast<int>(std::ceil((kCanvasHeight / 2 - r.y - r.h) * scale)) + 1;
            int y1 = static_cast<int>(std::floor((kCanvasHeight / 2 - r.y) * scale)) - 1;
            long ground = 0;
            for (int y = std::max(0, y0); y < std::min(shownH, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(shownW, x1); ++x)
                    if ((static_cast<Uint32*>(canvas.surface->pixels)[y * canvas.surface->pitch / 4 + x] &
                         0xFFFFFFu) == 0)
                        ++ground;
            EXPECT_EQ(ground, 0) << (fast ? "pre-scaled" : "SDL's") << " copy of the panel at " << r.x << ", "
                                 << r.y;
        }
    }
}

// The offscreen canvas's own size, the default window's (its renderer scales by a half) and the
// default window with the banner's strip below the canvas (a scale that is not whole).
INSTANTIATE_TEST_SUITE_P(OutputSizes, SoftwareCopyTest, ::testing::Values(1080, 540, 501));

TEST(SoftwareCopies, AreReleasedWhenTheirPictureIsDrawnAtAnotherSizeOrNotAtAll) {
    Game game{Platform{}};
    game.resources().putSprite("Test/square", argbPng(32, 32, [](int, int) { return 0xFF4080C0u; }));
    render::OffscreenCanvas canvas;
    Node* n = game.persistentRoot().createChild("Square");
    n->setSize(100, 100);
    n->add<Image>()->setSprite("Test/square");
    canvas.draw(game);
    EXPECT_EQ(canvas.renderer().scaledBytes(), 0u) << "a size seen once is not worth a copy";
    canvas.draw(game);
    EXPECT_EQ(canvas.renderer().scaledBytes(), 100u * 100 * 4);
    n->setSize(200, 100);
    canvas.draw(game);
    canvas.draw(game);
    EXPECT_EQ(canvas.renderer().scaledBytes(), 200u * 100 * 4) << "the copy at the old size is gone";
    n->setActive(false);
    canvas.draw(game);
    EXPECT_EQ(canvas.renderer().scaledBytes(), 0u);
}

} // namespace
