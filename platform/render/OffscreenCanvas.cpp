/*
 * Renders a game frame into memory and stores it as a PNG. An SDL surface holds the pixels, a
 * software renderer draws onto it, and a SceneRenderer walks the game's nodes with that renderer.
 * renderToPng ties the steps together: it finds or creates the game's canvas, draws, then saves,
 * so the file shows the frame just drawn.
 */
#include "platform/render/OffscreenCanvas.h"
#include "engine/LayoutMarks.h"

#include "engine/Files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace render {

OffscreenCanvas::OffscreenCanvas(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {
    make(static_cast<int>(eng::kCanvasHeight));
}

void OffscreenCanvas::make(int height) {
    // The old set goes first, and the scene's cached textures with it, so a height change means
    // pictures are decoded again.
    release();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(eng::kCanvasWidth), height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make the offscreen canvas: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        // Freed by hand because a throw from the constructor means the destructor never runs.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    scene_ = std::make_unique<SceneRenderer>(sdl_, fonts_);
}

void OffscreenCanvas::release() {
    // Order matters: the scene's textures belong to the renderer, and the renderer draws on the
    // surface, so they go in that order.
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
    // SDL may queue drawing commands; flushing carries them out so that the surface holds the
    // finished pixels.
    SDL_RenderFlush(sdl_);
}

bool OffscreenCanvas::savePng(const std::string& path) const {
    return writePngAtomically(surface_, path);
}

bool writePngAtomically(SDL_Surface* surface, const std::string& path) {
    std::filesystem::path target(path);
    std::filesystem::path tmp = target;
    // The process id keeps two games writing the same target from sharing a temporary file.
    tmp += ".tmp" + std::to_string(::getpid());
    // The temporary file is created exclusively: one left by a killed game, or a link planted in
    // its place, is removed, never written through.
    ::unlink(tmp.c_str());
    int fd = -1;
    try {
        fd = eng::openPrivateFile(tmp.string(), O_WRONLY | O_CREAT | O_EXCL);
    } catch (const std::exception& e) {
        // Stored as SDL's error so that renderToPng's warning, which reads IMG_GetError, can show
        // the reason.
        SDL_SetError("%s", e.what());
        return false;
    }
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        std::remove(tmp.c_str());
        return false;
    }
    // SDL_TRUE hands the FILE to the stream, so closing the stream closes it; only if this call
    // fails is fclose needed.
    SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
    if (!out) {
        std::fclose(file);
        std::remove(tmp.c_str());
        return false;
    }
    // The 1 makes SDL_image close the stream, so the data is flushed before the rename.
    if (IMG_SavePNG_RW(surface, out, 1) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    // The temporary file sits in the target's own folder, so the rename replaces the target in one
    // step.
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
