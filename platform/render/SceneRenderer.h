// Draws a game's node trees into an SDL renderer whose drawing area is the 1080 x 1920 canvas,
// with the banner's strip below it while a banner shows (a window with that logical size, or an
// offscreen surface of that size): scenes bottom first,
// then the persistent root; children in child order; pictures tinted by their node, nine-sliced,
// filled, flipped, rotated; texts through the text painter; clipping viewports.
#pragma once

#include "engine/Game.h"
#include "platform/render/TextPainter.h"

#include <SDL_stdinc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Point;

namespace render {

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to black and draws every loaded scene of the game, then its persistent root.
    void draw(eng::Game& game);
    // Draws one tree on top of what is there (pictures from the game's resources); with
    // canvasOnly nothing of it reaches the banner's strip below the canvas.
    void drawTree(eng::Game& game, eng::Node& root, bool canvasOnly = false);

    // Drops the texture of a sprite key. Pictures replaced through Resources::putSprite need no
    // call: their new generation makes the texture be made again on the next draw.
    void forgetSprite(const std::string& key);
    // Pictures are kept while their pixels fit in this many bytes; past it, those the last frame
    // did not draw are released after it, longest unused first (and decoded again when they come
    // back). What one frame draws is always kept.
    void setSpriteBudget(size_t bytes) { spriteBudget_ = bytes; }
    static constexpr size_t kDefaultSpriteBudget = 24u << 20;
    size_t spriteBytes() const { return spriteBytes_; }
    void clearCaches();
    size_t spriteTextureCount() const { return sprites_.size(); }
    // Pre-scaled copies (software renderer): made for a piece drawn at the same size (and, for a
    // tinted or faded piece, with the same tint, which the copy then carries in its pixels) two
    // frames running, released when a frame does not draw them; they stay within this many bytes.
    static constexpr size_t kScaledBudget = 64u << 20;
    size_t scaledBytes() const { return scaledBytes_; }
    bool preScales() const { return preScale_; }
    // Off: every picture goes to the renderer as it is and is scaled and tinted there (as on a
    // GPU). The pixels are the same either way (within one level where a tint is carried in a
    // copy's pixels); this is for comparing them.
    void setPreScale(bool on);
    size_t textTextureCount() const { return texts_.size(); }
    // The pixels of the painted texts kept.
    size_t textBytes() const;
    // How many text pictures were painted (cache misses) since the renderer was made.
    long textPaints() const { return textPaints_; }

    TextPainter& textPainter() { return painter_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    // Rotation about ancestors' pivots, in screen space (y down, degrees clockwise).
    struct Xform {
        float deg = 0, c = 1, s = 0, tx = 0, ty = 0;
        bool identity() const { return deg == 0 && tx == 0 && ty == 0; }
    };
    // A box of a picture: opaque ones are copied, the others blended; where nothing shows there
    // is no box.
    struct Band {
        int x, y, w, h;
        bool opaque;
    };
    // No tint: the colour and alpha a piece is drawn with when nothing changes them.
    static constexpr Uint32 kNoTint = 0xFFFFFFFFu;
    // A copy of a picture (or of one nine-slice piece) already scaled to the size in output
    // pixels it is drawn at, so that the software renderer copies it pixel for pixel; with a
    // tint (0xAARRGGBB of the colour and alpha it is drawn with), the tint is in its pixels.
    struct Scaled {
        int sx, sy, sw, sh; // the piece of the picture
        int w, h;           // output pixels
        Uint32 tint = kNoTint;
        SDL_Texture* texture = nullptr; // null: seen once, made when drawn again so
        long lastUsed = 0;
        std::vector<Band> bands;
    };
    // What the alpha channel of a picture holds.
    enum class Coverage { Mixed, Opaque, Clear };
    // A decoded picture or a painted text: one copy of its pixels, in the canvas's byte order.
    struct Sprite {
        SDL_Texture* texture = nullptr; // null: missing picture
        int w = 0, h = 0;
        long lastUsed = 0;
        std::uint64_t generation = 0; // the resources' generation of the picture it was made from
        Coverage coverage = Coverage::Mixed;
        // The texture's own pixels, read for pre-scaled copies (software renderer only).
        SDL_Surface* pixels = nullptr;
        std::vector<Band> bands; // of the whole picture, with `pixels`
        std::vector<Scaled> scaled;
    };
    struct CachedText {
        TextStyle style;
        Sprite picture;
        float x = 0, y = 0;
        long lastUsed = 0;
    };
    struct Quad {
        float sx, sy, sw, sh; // source pixels
        float dx, dy, dw, dh; // destination, relative to the node's box top-left (screen pixels)
    };

    // The node from which on draw() draws: the last one whose opaque picture covers the whole
    // canvas (null: everything shows).
    eng::Node* coverOf(eng::Game& game);
    void drawNode(eng::Game& game, eng::Node& n, const Xform& parent, float groupAlpha);
    // Whether a box (canvas pixels, y down), grown by `growX` to the sides and `growY` up and
    // down, lies wholly outside the clip in force (or the drawing surface).
    bool outsideClip(float bx, float by, float w, float h, float growX, float growY) const;
    void drawImage(eng::Game& game, eng::Node& n, const eng::Image& img, const Xform& x, float alpha);
    void drawText(eng::Node& n, const eng::Text& text, const Xform& x, float alpha);
    // `pic` (may be null, as for texts) offers the picture's pixels for pre-scaled copies.
    void drawQuads(SDL_Texture* tex, Sprite* pic, const std::vector<Quad>& quads, float boxX, float boxY,
                   bool flipH, bool flipV, const Xform& x);
    // Makes `s` the picture of `surf` (which it takes): on the software renderer in the canvas's
    // byte order, ARGB8888.
    void makePicture(SDL_Surface* surf, Sprite& s);
    void releasePicture(Sprite& s);
    // The pre-scaled copy of a piece for this output size and tint, or null while it is not worth
    // making (the copy without the tint when that one is there).
    const Scaled* scaledCopy(Sprite& pic, const SDL_Rect& src, int w, int h, Uint32 tint);
    // Copies `bands` of `tex` (offset by `from`) to the output pixels at `at`, each unscaled.
    void drawBands(SDL_Texture* tex, const std::vector<Band>& bands, SDL_Point from, SDL_Point at, float outX,
                   float outY);
    void releaseScaled(Sprite& pic, bool unusedOnly);
    void evictScaled();
    Sprite& sprite(eng::Game& game, const std::string& key);
    void evictTexts();
    void evictSprites();

    SDL_Renderer* renderer_;
    TextPainter painter_;
    Sprite white_; // the picture of plain coloured boxes: one white pixel
    // Software renderers copy pictures pixel for pixel far faster than they scale them.
    bool preScale_ = false;
    std::map<std::string, Sprite> sprites_;
    std::map<const eng::Text*, CachedText> texts_;
    struct Clip {
        int x, y, w, h;
    };
    std::vector<Clip> clips_;
    eng::Node* cover_ = nullptr; // while draw() walks below it
    long frame_ = 0;
    float surfaceHeight_ = eng::kCanvasHeight; // of the frame being drawn
    long textPaints_ = 0;
    size_t spriteBudget_ = kDefaultSpriteBudget;
    size_t spriteBytes_ = 0;
    size_t scaledBytes_ = 0;
};

} // namespace render
