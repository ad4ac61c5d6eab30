#include "platform/render/OffscreenCanvas.h"
#include "engine/LayoutMarks.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace render {

OffscreenCanvas::OffscreenCanvas(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {
    make(static_cast<int>(eng::kCanvasHeight));
}

void OffscreenCanvas::make(int height) {
    release();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(eng::kCanvasWidth), height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make the offscreen canvas: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    scene_ = std::make_unique<SceneRenderer>(sdl_, fonts_);
}

void OffscreenCanvas::release() {
    scene_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    surface_ = nullptr;
}

OffscreenCanvas::~OffscreenCanvas() {
    release();
}

void OffscreenCanvas::draw(eng::Game& game) {
    // The surface is as tall as the window's drawing area: the canvas and the banner's strip.
    int height = static_cast<int>(eng::surfaceHeight(game));
    if (surface_->h != height) make(height);
    scene_->draw(game);
    SDL_RenderFlush(sdl_);
}

bool OffscreenCanvas::savePng(const std::string& path) const {
    return writePngAtomically(surface_, path);
}

bool writePngAtomically(SDL_Surface* surface, const std::string& path) {
    std::filesystem::path target(path);
    std::filesystem::path tmp = target;
    tmp += ".tmp" + std::to_string(::getpid());
    if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool renderToPng(eng::Game& game, const std::string& pngPath) {
    OffscreenCanvas* canvas = game.object<OffscreenCanvas>();
    if (!canvas) canvas = &game.setObject(std::make_shared<OffscreenCanvas>());
    canvas->draw(game);
    if (canvas->savePng(pngPath)) return true;
    game.log().warning("cannot write screenshot " + pngPath + ": " + IMG_GetError());
    return false;
}

} // namespace render
