// Draws a game's node trees into an SDL renderer whose drawing area is the 1080 x 1920 canvas
// (a window with that logical size, or an offscreen surface of that size): scenes bottom first,
// then the persistent root; children in child order; pictures tinted by their node, nine-sliced,
// filled, flipped, rotated; texts through the text painter; clipping viewports.
#pragma once

#include "engine/Game.h"
#include "platform/render/TextPainter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace render {

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to black and draws every loaded scene of the game, then its persistent root.
    void draw(eng::Game& game);
    // Draws one tree on top of what is there (pictures from the game's resources).
    void drawTree(eng::Game& game, eng::Node& root);

    // Drops the texture of a sprite key. Pictures replaced through Resources::putSprite need no
    // call: their new generation makes the texture be made again on the next draw.
    void forgetSprite(const std::string& key);
    // Picture textures are kept while their pixels fit in this many bytes; past it, those drawn
    // longest ago are released after the frame (and decoded again when they come back).
    void setSpriteBudget(size_t bytes) { spriteBudget_ = bytes; }
    static constexpr size_t kDefaultSpriteBudget = 384u << 20;
    size_t spriteBytes() const { return spriteBytes_; }
    void clearCaches();
    size_t spriteTextureCount() const { return sprites_.size(); }
    size_t textTextureCount() const { return texts_.size(); }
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
    struct Sprite {
        SDL_Texture* texture = nullptr; // null: missing picture
        int w = 0, h = 0;
        long lastUsed = 0;
        std::uint64_t generation = 0; // the resources' generation of the picture it was made from
    };
    struct CachedText {
        TextStyle style;
        SDL_Texture* texture = nullptr;
        float x = 0, y = 0;
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    struct Quad {
        float sx, sy, sw, sh; // source pixels
        float dx, dy, dw, dh; // destination, relative to the node's box top-left (screen pixels)
    };

    void drawNode(eng::Game& game, eng::Node& n, const Xform& parent, float groupAlpha);
    void drawImage(eng::Game& game, eng::Node& n, const eng::Image& img, const Xform& x, float alpha);
    void drawText(eng::Node& n, const eng::Text& text, const Xform& x, float alpha);
    void drawQuads(SDL_Texture* tex, const std::vector<Quad>& quads, float boxX, float boxY, bool flipH,
                   bool flipV, const Xform& x);
    const Sprite& sprite(eng::Game& game, const std::string& key);
    void evictTexts();
    void evictSprites();

    SDL_Renderer* renderer_;
    TextPainter painter_;
    SDL_Texture* white_ = nullptr;
    std::map<std::string, Sprite> sprites_;
    std::map<const eng::Text*, CachedText> texts_;
    struct Clip {
        int x, y, w, h;
    };
    std::vector<Clip> clips_;
    long frame_ = 0;
    long textPaints_ = 0;
    size_t spriteBudget_ = kDefaultSpriteBudget;
    size_t spriteBytes_ = 0;
};

} // namespace render
