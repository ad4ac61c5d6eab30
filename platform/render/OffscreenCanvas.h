// Drawing without a window: SDL's software renderer on a 1080 x 1920 surface (taller by the
// banner's strip while a banner shows, as the window is), no video driver needed. The headless
// runtime takes its screenshots with it.
#pragma once

#include "platform/render/SceneRenderer.h"

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace render {

class OffscreenCanvas {
  public:
    // Throws FontError without a Japanese font, std::runtime_error when SDL cannot make the surface.
    explicit OffscreenCanvas(std::shared_ptr<FontLibrary> fonts = FontLibrary::shared());
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // Draws the game's current frame onto the canvas.
    void draw(eng::Game& game);
    // The canvas pixels (ARGB8888, 1080 x the game's surface height) after the last draw.
    SDL_Surface* surface() const { return surface_; }
    // Writes the canvas as a PNG (through a temporary file, so a reader never sees half a file).
    bool savePng(const std::string& path) const;
    SceneRenderer& renderer() { return *scene_; }

  private:
    void make(int height);
    void release();
    std::shared_ptr<FontLibrary> fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

// Draws the game's current frame offscreen and writes it to `pngPath`. The canvas is kept with
// the game (its textures survive between screenshots). Returns false when the file cannot be
// written; throws FontError when the machine has no Japanese font.
bool renderToPng(eng::Game& game, const std::string& pngPath);

// Writes an SDL surface as a PNG through a temporary file beside it.
bool writePngAtomically(SDL_Surface* surface, const std::string& path);

} // namespace render
