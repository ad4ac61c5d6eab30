// The renderer draws node trees the way the game expects to see them: checked on the pixels of
// the offscreen canvas.
#include "engine/Game.h"
#include "engine/Widgets.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/TtfTextMeasurer.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

using namespace eng;

namespace {

// Channels are 0 to 255 but held as int, so subtracting two of them in near() can go negative
// without wrapping.
struct Rgb {
    int r, g, b;
};

// A picture of `w` x `h` pixels whose colour comes from `at(x, y)` (0xRRGGBB), as PNG bytes.
std::vector<unsigned char> png(int w, int h, const std::function<Uint32(int, int)>& at) {
    // ARGB8888 fixes the layout of each 32-bit pixel as 0xAARRGGBB, so a colour from at() needs
    // only the top byte set to become opaque. The pitch is in bytes, hence the division by 4 when
    // indexing pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0xFF000000u | at(x, y);
    // The picture goes through a file because IMG_SavePNG writes to a path. The return expression
    // is evaluated before dir goes out of scope, so the file is read back while its folder is
    // still held.
    testsupport::TempDir dir;
    std::string file = dir.str() + "/p.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return *Resources::readFileBytes(file);
}

// Canvas coordinates have their origin in the centre with y pointing up, while surface rows count
// down from the top left. On the 1080 x 1920 canvas (-350, 600) becomes column -350 + 540 = 190
// and row 960 - 600 = 360. Nothing is range checked: cx must lie in [-540, 540) and cy in (-960,
// 960].
Rgb pixelOf(SDL_Surface* s, float cx, float cy) {
    int x = static_cast<int>(std::floor(cx + kCanvasWidth / 2)),
        y = static_cast<int>(std::floor(kCanvasHeight / 2 - cy));
    // Reads the memory directly, so the surface must be 32 bits per pixel in ARGB8888 order; the
    // shifts below depend on that.
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 12) {
    // Each channel is compared on its own. The default tolerance of 12 absorbs rounding in
    // blending and scaling, such as 127.5 for half of 255, yet keeps the test colours apart.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << got.r << "," << got.g << "," << got.b << "), expected (" << want.r << "," << want.g
           << "," << want.b << ")";
}

// Every test gets a fresh game with three small pictures registered under "Test/..." keys and a
// canvas of its own. A test builds nodes under root(), calls draw() and samples the returned
// surface with pixelOf(). Registering a picture does not draw it, so texture counts start from
// what a test actually shows.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<Game>(Platform{});
        // Left half red, right half blue.
        game->resources().putSprite("Test/halves",
                                    png(20, 10, [](int x, int) { return x < 10 ? 0xFF0000u : 0x0000FFu; }));
        game->resources().putSprite("Test/white", png(8, 8, [](int, int) { return 0xFFFFFFu; }));
        // A frame: 4-pixel green border around a red middle.
        game->resources().putSprite("Test/frame", png(16, 16, [](int x, int y) {
                                        // Pixels 4 to 11 in both directions are red, which leaves
                                        // 4 green pixels on each side; the nine-slice test relies
                                        // on that width.
                                        return (x < 4 || y < 4 || x >= 12 || y >= 12) ? 0x00FF00u : 0xFF0000u;
                                    }));
    }
    Node& root() { return game->persistentRoot(); }
    // The position is the centre of the box relative to its parent's centre: x = -300 with a width
    // of 200 covers -400 to -200. The sample points in the tests are worked out from this.
    Node* box(Node& parent, const std::string& name, float x, float y, float w, float h) {
        Node* n = parent.createChild(name);
        n->setLocalPosition(x, y);
        n->setSize(w, h);
        return n;
    }
    // Returns the Image rather than the node so that a test can set flipX, fillAmount or slice
    // directly, and reach the node through node(). The node is named after the sprite key.
    Image* picture(Node& parent, const std::string& sprite, float x, float y, float w, float h) {
        Node* n = box(parent, sprite.empty() ? "Panel" : sprite, x, y, w, h);
        auto* img = n->add<Image>();
        img->setSprite(sprite);
        return img;
    }
    // Draws the current state of the tree. The surface belongs to the canvas and must not be freed
    // by the test; it has to be sampled before the next draw changes it.
    SDL_Surface* draw() {
        canvas.draw(*game);
        return canvas.surface();
    }
    std::unique_ptr<Game> game;
    // Declared after game, so it is destroyed first, while the game it drew still exists.
    render::OffscreenCanvas canvas;
};

TEST_F(RenderTest, PicturesAreTintedFlippedFilledAndFaded) {
    picture(root(), "Test/halves", -300, 600, 200, 100);
    picture(root(), "Test/halves", 0, 600, 200, 100)->flipX = true;
    // A quarter of 200 is 50, so only x from 200 to 250 is drawn: the sample at 220 hits the
    // picture and the one at 260 the black background.
    picture(root(), "Test/halves", 300, 600, 200, 100)->fillAmount = 0.25f;
    // Mirroring and filling combined: the visible strip is still the left one, -400 to -350, but
    // it shows the blue half that mirroring brought there. Cutting the source before mirroring
    // would give red instead.
    Image* flippedFill = picture(root(), "Test/halves", -300, 300, 200, 100);
    flippedFill->flipX = true;
    flippedFill->fillAmount = 0.25f;
    picture(root(), "Test/white", 0, 300, 100, 100)->node().setColor({0, 1, 0, 1});
    picture(root(), "Test/white", 300, 300, 100, 100)->node().setAlpha(0.5f);
    // The group's 0.5 reaches its child, whose own alpha is also 0.5: 255 x 0.5 x 0.5 is about 64
    // over black.
    Node* group = box(root(), "Group", 0, 0, 100, 100);
    group->setGroupAlpha(0.5f);
    picture(*group, "Test/white", -300, 0, 100, 100)->node().setAlpha(0.5f);
    picture(root(), "", 0, 0, 100, 100)->node().setColor({1, 1, 0, 1}); // no sprite: a plain panel
    // No picture is registered under this key. The sample must stay black, which tells a missing
    // picture from a plain white panel.
    picture(root(), "Test/missing", 300, 0, 100, 100);

    SDL_Surface* s = draw();
    EXPECT_TRUE(near(pixelOf(s, -350, 600), {255, 0, 0}));
    EXPECT_TRUE(near(pixelOf(s, -250, 600), {0, 0, 255}));
    EXPECT_TRUE(near(pixelOf(s, -50, 600), {0, 0, 255})) << "flipX mirrors the picture";
    EXPECT_TRUE(near(pixelOf(s, 50, 600), {255, 0, 0}));
    EXPECT_TRUE(near(pixelOf(s, 220, 600), {255, 0, 0})) << "fill keeps the left quarter";
    EXPECT_TRUE(near(pixelOf(s, 260, 600), {0, 0, 0})) << "and draws nothing right of it";
    EXPECT_TRUE(near(pixelOf(s, -380, 300), {0, 0, 255})) << "a flipped fill keeps what shows on the left";
    EXPECT_TRUE(near(pixelOf(s, -340, 300), {0, 0, 0}));
    EXPECT_TRUE(near(pixelOf(s, 0, 300), {0, 255, 0})) << "node colour tints the picture";
    EXPECT_TRUE(near(pixelOf(s, 300, 300), {128, 128, 128})) << "node alpha fades it";
    EXPECT_TRUE(near(pixelOf(s, -300, 0), {64, 64, 64})) << "group alpha multiplies the node's own";
    EXPECT_TRUE(near(pixelOf(s, 0, 0), {255, 255, 0}));
    EXPECT_TRUE(near(pixelOf(s, 300, 0), {0, 0, 0})) << "a missing picture draws nothing";
}

TEST_F(RenderTest, NineSliceKeepsBordersAndAspectFitsInside) {
    Image* framed = picture(root(), "Test/frame", -200, 400, 400, 200);
    // The slice widths are in source pixels and match the 4-pixel border of the frame picture.
    for (float& b : framed->slice)
        b = 4;
    // The same picture without slices, as a contrast: it covers x from 50 to 450 and its border
    // grows to 4/16 of 400 = 100, so x = 60 is green.
    picture(root(), "Test/frame", 250, 400, 400, 200);
    Image* fitted = picture(root(), "Test/halves", 0, -300, 400, 400);
    fitted->preserveAspect = true;

    SDL_Surface* s = draw();
    // Sliced: the border stays 4 pixels wide, the middle stretches.
    EXPECT_TRUE(near(pixelOf(s, -398, 400), {0, 255, 0}));
    // Eight pixels in from the left edge at -400. A stretched border would be 100 wide and still
    // green here, so red proves the slicing.
    EXPECT_TRUE(near(pixelOf(s, -392, 400), {255, 0, 0}));
    EXPECT_TRUE(near(pixelOf(s, -200, 498), {0, 255, 0}));
    // Ten pixels below the top edge at 500; stretched, the border would be 200 x 4/16 = 50 high
    // and cover this point.
    EXPECT_TRUE(near(pixelOf(s, -200, 490), {255, 0, 0}));
    // Stretched: the border grows with the picture (4/16 of the width).
    EXPECT_TRUE(near(pixelOf(s, 60, 400), {0, 255, 0}));
    // Fitted 2:1 into a square: 400 x 200, centred, nothing above or below.
    EXPECT_TRUE(near(pixelOf(s, -150, -300), {255, 0, 0}));
    EXPECT_TRUE(near(pixelOf(s, 150, -300), {0, 0, 255}));
    // The box spans y from -500 to -100 and the fitted picture only -400 to -200, so -150 and -450
    // fall in the two empty bands.
    EXPECT_TRUE(near(pixelOf(s, 0, -150), {0, 0, 0}));
    EXPECT_TRUE(near(pixelOf(s, 0, -450), {0, 0, 0}));
}

TEST_F(RenderTest, ClipsHidesAndOrders) {
    Node* viewport = box(root(), "Viewport", -200, 400, 200, 200);
    viewport->setClipsChildren(true);
    // The viewport covers x -300 to -100 and y 300 to 500. This node's centre lands at (-150,
    // 450), covering x -250 to -50 and y 350 to 550, so the overlap is x -250 to -100 and y 350 to
    // 500.
    Node* inner = box(*viewport, "Inner", 50, 50, 200, 200); // nested clip: only the overlap shows
    inner->setClipsChildren(true);
    // Far larger than both clips, so the clips alone decide where white appears.
    picture(*inner, "Test/white", 0, 0, 600, 600);

    picture(root(), "Test/white", 200, 400, 100, 100)->node().setActive(false);
    picture(root(), "Test/white", 400, 400, 100, 100)->node().destroy();

    picture(root(), "", 0, -200, 200, 200)->node().setColor({1, 0, 0, 1});
    // Red covers x -100 to 100 and blue -50 to 150. At -80 only red lies there; at 30 both do, and
    // the draw order decides.
    picture(root(), "", 50, -200, 200, 200)->node().setColor({0, 0, 1, 1}); // later sibling on top

    Image* bar = picture(root(), "", 300, -600, 400, 40);
    // Turned about its centre, the 400 x 40 bar covers x 280 to 320 and y -800 to -400. The sample
    // at (300, -760) is outside the unturned bar, and (450, -600) would be inside it.
    bar->node().setRotation(90);
    bar->node().setColor({0, 1, 0, 1});

    SDL_Surface* s = draw();
    EXPECT_TRUE(near(pixelOf(s, -180, 420), {255, 255, 255})) << "inside both clips";
    EXPECT_TRUE(near(pixelOf(s, -250, 350), {0, 0, 0})) << "inside the outer clip only";
    EXPECT_TRUE(near(pixelOf(s, -50, 450), {0, 0, 0})) << "inside the inner clip only";
    EXPECT_TRUE(near(pixelOf(s, 200, 400), {0, 0, 0})) << "inactive nodes are not drawn";
    EXPECT_TRUE(near(pixelOf(s, 400, 400), {0, 0, 0})) << "destroyed nodes are not drawn";
    EXPECT_TRUE(near(pixelOf(s, -80, -200), {255, 0, 0}));
    EXPECT_TRUE(near(pixelOf(s, 30, -200), {0, 0, 255}));
    EXPECT_TRUE(near(pixelOf(s, 300, -760), {0, 255, 0})) << "a quarter turn stands the bar upright";
    EXPECT_TRUE(near(pixelOf(s, 450, -600), {0, 0, 0}));
}

TEST_F(RenderTest, DisabledButtonTintsItsPicture) {
    Image* img = picture(root(), "Test/white", 0, 0, 100, 100);
    auto* b = img->node().add<Button>();
    b->disabledTint = {0.5f, 0.5f, 0.5f, 1};
    // Drawn once while enabled, to show that disabledTint has no effect until interactable is
    // cleared. Then white times 0.5 gives about 128.
    EXPECT_TRUE(near(pixelOf(draw(), 0, 0), {255, 255, 255}));
    b->interactable = false;
    EXPECT_TRUE(near(pixelOf(draw(), 0, 0), {128, 128, 128}));
}

TEST_F(RenderTest, PicturesDrawnLongestAgoGiveWayPastTheTextureBudget) {
    // Room for two 8 x 8 pictures: a third pushes out the one drawn longest ago.
    canvas.renderer().setSpriteBudget(2 * 8 * 8 * 4);
    // The multiples 0x102030, 0x204060 and 0x306090 do not carry between channels, so each picture
    // has a colour of its own.
    for (int i = 0; i < 3; ++i)
        game->resources().putSprite("Test/c" + std::to_string(i),
                                    png(8, 8, [i](int, int) { return 0x102030u * (i + 1); }));
    // One node changes its sprite between draws, so each frame needs a single picture and the
    // order of last use is c0, c1, c2.
    Image* img = picture(root(), "Test/c0", 0, 0, 100, 100);
    draw();
    img->setSprite("Test/c1");
    draw();
    EXPECT_EQ(canvas.renderer().spriteTextureCount(), 2u);
    img->setSprite("Test/c2");
    draw();
    EXPECT_LE(canvas.renderer().spriteBytes(), 2u * 8 * 8 * 4);
    img->setSprite("Test/c0"); // decoded again when it comes back
    // Drawing c2 pushed out c0, the oldest, so this draw has to load it once more. The tolerance
    // is tightened to 2 because c0 and c1 differ by only 16 levels in red.
    EXPECT_TRUE(near(pixelOf(draw(), 0, 0), {0x10, 0x20, 0x30}, 2));
    EXPECT_LE(canvas.renderer().spriteTextureCount(), 2u);
}

TEST_F(RenderTest, WhatAnOpaqueFullScreenPictureHidesIsNeitherDrawnNorDecoded) {
    picture(root(), "Test/halves", 0, 0, 200, 100);
    // Sibling order matters: the picture made before the cover lies under it and the one made
    // after lies over it.
    Image* cover = picture(root(), "Test/white", 0, 0, kCanvasWidth, kCanvasHeight);
    picture(root(), "Test/frame", 0, 300, 160, 160);
    SDL_Surface* s = draw();
    EXPECT_TRUE(near(pixelOf(s, -50, 0), {255, 255, 255}));
    EXPECT_TRUE(near(pixelOf(s, 0, 300), {255, 0, 0})) << "what lies over the cover is drawn";
    // The two textures are those of the cover and the frame.
    EXPECT_EQ(canvas.renderer().spriteTextureCount(), 2u) << "the hidden picture is never decoded";
    cover->node().setAlpha(0.5f); // a see-through cover hides nothing
    s = draw();
    // Half white over the red half of the picture below: red stays at 255, green and blue rise to
    // about 128. This draw is the first that needs the hidden picture's texture.
    EXPECT_TRUE(near(pixelOf(s, -50, 0), {255, 128, 128}));
    cover->node().setAlpha(1);
    // Turned by one degree, a rectangle of exactly the canvas size no longer reaches all the
    // corners, so what lies beneath has to be drawn.
    cover->node().setRotation(1); // nor does a turned one
    EXPECT_TRUE(near(pixelOf(draw(), -50, 0), {255, 255, 255}));
    EXPECT_EQ(canvas.renderer().spriteTextureCount(), 3u);
}

TEST_F(RenderTest, APictureReplacedUnderItsKeyIsDrawnAnew) {
    // The share screenshot and other generated pictures are put again under the same key; the
    // window must show the new pixels, also at another size, with the bytes budget kept right.
    Image* img = picture(root(), "Test/halves", 0, 0, 200, 100);
    picture(root(), "Test/white", 300, 0, 100, 100); // an untouched picture keeps its texture
    EXPECT_TRUE(near(pixelOf(draw(), -50, 0), {255, 0, 0}));
    // Taken after a draw, since textures are made when a picture is drawn: 20 x 10 and 8 x 8
    // pixels at 4 bytes each are 1056 bytes.
    size_t bytesBefore = canvas.renderer().spriteBytes();
    game->resources().putSprite("Test/halves", png(40, 10, [](int, int) { return 0x00FF00u; }));
    SDL_Surface* s = draw();
    EXPECT_TRUE(near(pixelOf(s, -50, 0), {0, 255, 0})) << "the replaced picture is uploaded again";
    EXPECT_TRUE(near(pixelOf(s, 50, 0), {0, 255, 0}));
    EXPECT_TRUE(near(pixelOf(s, 300, 0), {255, 255, 255}));
    EXPECT_EQ(canvas.renderer().spriteTextureCount(), 2u);
    // The old texture's bytes must be given back when the new ones are added: 1056 + (400 - 200) x
    // 4 = 1856. Without that the total would drift upward with each replacement.
    EXPECT_EQ(canvas.renderer().spriteBytes(), bytesBefore + (40 * 10 - 20 * 10) * 4u);
    img->setNativeSize();
    EXPECT_FLOAT_EQ(img->node().size().x, 40) << "the new size is known too";
    // Put twice before a draw: the last one shows.
    game->resources().putSprite("Test/halves", png(4, 4, [](int, int) { return 0xFF0000u; }));
    game->resources().putSprite("Test/halves", png(4, 4, [](int, int) { return 0x0000FFu; }));
    EXPECT_TRUE(near(pixelOf(draw(), 0, 0), {0, 0, 255}));
}

// Counts bright pixels in a canvas rectangle.
int brightPixels(SDL_Surface* s, Rect r) {
    // The rectangle's x and y are its lower left corner in canvas coordinates, and one unit is one
    // pixel. It must lie within the canvas, as pixelOf() does not check.
    int n = 0;
    for (float y = r.y; y < r.y + r.h; y += 1)
        for (float x = r.x; x < r.x + r.w; x += 1) {
            Rgb p = pixelOf(s, x, y);
            // White sums to 765 and counts; pure red sums to 255 and does not, which is why the
            // coloured text below has a count of its own.
            if (p.r + p.g + p.b > 300) ++n;
        }
    return n;
}

TEST_F(RenderTest, JapaneseTextIsDrawnWithRealGlyphsAlignedInItsBox) {
    // The boxes all span x -450 to 450 and are 160 high. The calls place them 200 apart, so no
    // line reaches into the rectangle where another is counted.
    auto label = [&](const std::string& text, float y, HAlign align) {
        Node* n = box(root(), "Label", 0, y, 900, 160);
        auto* t = n->add<Text>();
        t->setText(text);
        t->fontSize = 120;
        t->textColor = Color::white();
        t->hAlign = align;
        return t;
    };
    label("あ", 700, HAlign::Left);
    label("漢", 500, HAlign::Left);
    label("カ", 300, HAlign::Right);
    label("<color=#FF0000>赤</color>", 100, HAlign::Center);
    SDL_Surface* s = draw();

    // Each rectangle is the left 160 pixels of a label's box, for example y 620 to 780 around the
    // centre 700, wide enough for one glyph of size 120.
    int a = brightPixels(s, {-450, 620, 160, 160}), kan = brightPixels(s, {-450, 420, 160, 160});
    EXPECT_GT(a, 500) << "あ is drawn at the left of its box";
    EXPECT_GT(kan, 500);
    EXPECT_NE(a, kan) << "different glyphs, not the same missing-glyph box";
    EXPECT_EQ(brightPixels(s, {-100, 620, 550, 160}), 0) << "left-aligned: nothing right of the glyph";
    EXPECT_GT(brightPixels(s, {290, 220, 160, 160}), 300) << "カ is drawn at the right";
    EXPECT_EQ(brightPixels(s, {-450, 220, 500, 160}), 0);
    int red = 0;
    for (float y = 40; y < 160; ++y)
        for (float x = -60; x < 60; ++x) {
            // The test asks for strong red with little green and blue, so white letters or a tag
            // drawn as plain text would not count.
            Rgb p = pixelOf(s, x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
        }
    EXPECT_GT(red, 300) << "the colour tag colours its run";
}

TEST_F(RenderTest, TextPicturesAreCachedUntilTheirTextChanges) {
    Node* n = box(root(), "Label", 0, 0, 600, 100);
    auto* t = n->add<Text>();
    t->setText("やるき 100");
    draw();
    draw();
    n->setAlpha(0.5f); // tint and alpha are applied at draw time
    draw();
    // Three draws share one painting: the second changes nothing, and the third changes only the
    // alpha.
    EXPECT_EQ(canvas.renderer().textPaints(), 1);
    t->setText("やるき 99");
    draw();
    // The box size is part of what a painted text depends on, as is the font size below. With the
    // new text that makes three more paintings, 1 + 3 = 4.
    n->setSize(300, 100);
    draw();
    t->fontSize = 20;
    draw();
    EXPECT_EQ(canvas.renderer().textPaints(), 4);
}

TEST_F(RenderTest, WhatAClipOrTheSurfaceCutsAwayIsNeitherPaintedNorDecoded) {
    // A long log in a small window: only the lines near the window are painted.
    Node* window = box(root(), "Window", 0, 0, 800, 200);
    window->setClipsChildren(true);
    for (int i = 0; i < 40; ++i) {
        Node* line = box(*window, "Line", 0, 60 - i * 60.0f, 800, 60);
        line->add<Text>()->setText("てきはあくびをした。 " + std::to_string(i));
    }
    // Its top edge at -920 is above the canvas bottom at -960, so it is the window's clip and not
    // the surface that hides it.
    picture(*window, "Test/frame", 0, -1000, 160, 160);             // far below the window
    picture(root(), "Test/halves", 2000, 0, 200, 100);              // beside the canvas
    Image* half = picture(root(), "Test/white", -620, 0, 200, 100); // half of it shows
    SDL_Surface* s = draw();
    EXPECT_LE(canvas.renderer().textPaints(), 12) << "the lines around the window, not all 40";
    EXPECT_GE(canvas.renderer().textPaints(), 4);
    EXPECT_EQ(canvas.renderer().spriteTextureCount(), 1u) << "only the picture that shows is decoded";
    // The picture ends at x = -520 and the canvas begins at -540, so this point is in the strip
    // that shows.
    EXPECT_TRUE(near(pixelOf(s, -535, 0), {255, 255, 255}));
    // Now it covers -800 to -600, wholly beside the canvas. The count stays at 1: its texture is
    // kept and nothing else has been loaded.
    half->node().setLocalPosition(-700, 0);
    draw();
    EXPECT_EQ(canvas.renderer().spriteTextureCount(), 1u);
}

TEST(FontLibraryTrim, ClosesTheSizesUsedLongestAgo) {
    auto fonts = render::FontLibrary::shared();
    // The library is shared, so earlier tests may have left sizes open. Opening 20 sizes here
    // makes them the newest, whatever was there before.
    for (int px = 10; px < 30; ++px)
        fonts->font(px);
    fonts->font(12); // used again: among the newest
    // With 12 asked for last, the four that stay are 12, 29, 28 and 27.
    fonts->trim(4);
    EXPECT_EQ(fonts->openFonts(), 4u);
    int w = 0;
    EXPECT_EQ(TTF_SizeUTF8(fonts->font(12), "あ", &w, nullptr), 0);
    EXPECT_GT(w, 6);
    // The call above asked for size 12 again. Had trim() closed it, that would have opened a fifth
    // font, so an unchanged count proves it was kept.
    EXPECT_EQ(fonts->openFonts(), 4u) << "12 px was kept";
    EXPECT_NE(fonts->font(40), nullptr) << "a closed or new size opens again";
}

TEST_F(RenderTest, OutlineSurroundsTheLetters) {
    Node* n = box(root(), "Label", 0, 0, 600, 200);
    auto* t = n->add<Text>();
    t->setText("ー");
    t->fontSize = 150;
    t->textColor = Color::white();
    t->outlineWidth = 8;
    t->outlineColor = {0, 0, 1, 1};
    SDL_Surface* s = draw();
    int blue = 0, white = 0;
    for (float y = -100; y < 100; ++y)
        for (float x = -100; x < 100; ++x) {
            Rgb p = pixelOf(s, x, y);
            // The two conditions exclude each other, and blended pixels at the edge between letter
            // and outline mostly meet neither.
            if (p.b > 200 && p.r < 60) ++blue;
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(blue, 200);
}

TEST_F(RenderTest, RenderToPngWritesTheFrame) {
    Node* n = box(root(), "Title", 0, 0, 1000, 300);
    n->add<Image>()->setSprite("");
    n->setColor({0.2f, 0.3f, 0.8f, 1});
    auto* t = box(*n, "Label", 0, 0, 1000, 300)
                  ->add<Text>(); // the node colour would tint a text beside the picture
    t->setText("ざるぼっく侵略中");
    t->fontSize = 100;
    t->textColor = Color::white();
    testsupport::TempDir dir;
    std::string file = dir.str() + "/shot.png";
    // ASSERT rather than EXPECT: without the file, everything that follows would have nothing to
    // read.
    ASSERT_TRUE(render::renderToPng(*game, file));
    // Setting this variable to a path keeps a copy of the picture there for a look by eye; an
    // existing file is overwritten.
    if (const char* keep = std::getenv("ZK_KEEP_SHOT"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // IMG_Load picks the pixel format to suit the file, while pixelOf() needs ARGB8888. The
    // conversion returns a new surface, so the loaded one can be freed straight away.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    // The node colour times 255 gives 0.2 -> 51, 0.3 -> 77 and 0.8 -> 204. The point is 20 pixels
    // inside the panel's top left corner, away from the letters.
    EXPECT_TRUE(near(pixelOf(s, -480, 130), {51, 77, 204})) << "the panel, tinted";
    EXPECT_TRUE(near(pixelOf(s, 0, 500), {0, 0, 0}));
    int letters = 0;
    for (float y = -60; y < 60; ++y)
        for (float x = -450; x < 450; ++x) {
            Rgb p = pixelOf(s, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++letters;
        }
    EXPECT_GT(letters, 3000) << "the title's letters are white on the panel";
    SDL_FreeSurface(s);
    // A path that cannot be written must be reported by the return value.
    EXPECT_FALSE(render::renderToPng(*game, dir.str() + "/no/such/folder/shot.png"));
}

TEST(FontMeasurer, MeasuresFullWidthWiderThanNarrowAndScalesWithSize) {
    auto m = render::makeFontMeasurer();
    EXPECT_GT(m->advance(U'あ', 40), m->advance(U'i', 40));
    // Allows only 0.01 of difference, so advances have to scale in proportion to the size.
    EXPECT_NEAR(m->advance(U'あ', 80), 2 * m->advance(U'あ', 40), 0.01);
    EXPECT_NEAR(m->advance(U'漢', 40), 40, 4) << "a kanji is about one em wide";
    EXPECT_GE(m->lineHeight(40), 40);
}

TEST(FontMeasurer, WithoutAJapaneseFontTheErrorNamesThePackage) {
    // A fontconfig set-up that knows no font at all, in a child process.
    EXPECT_EXIT(
        {
            testsupport::TempDir dir;
            std::ofstream(dir.str() + "/fonts.conf")
                << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                << "<cachedir>" << dir.str() << "</cachedir></fontconfig>";
            setenv("FONTCONFIG_FILE", (dir.str() + "/fonts.conf").c_str(), 1);
            FcFini();
            try {
                // FcFini() has dropped the configuration already loaded, so the font search here
                // starts afresh from FONTCONFIG_FILE. EXPECT_EXIT runs the block in a child
                // process, so neither change reaches the other tests.
                render::makeFontMeasurer();
            } catch (const render::FontError& e) {
                std::string what = e.what();
                // The exit code tells the outcomes apart: 0 when the error names the package, 3
                // when it does not, and 4 below when no FontError was thrown.
                std::exit(what.find("fonts-vlgothic") != std::string::npos ? 0 : 3);
            }
            std::exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
