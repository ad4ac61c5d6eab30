#include "platform/sdl/GameWindow.h"
#include "engine/LayoutMarks.h"

#include "platform/render/OffscreenCanvas.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace sdl {

namespace {

// The GL implementation behind an OpenGL renderer ("" for other renderers or when unknown).
std::string glRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether the machine has a GPU device node a GL driver could use (Linux's DRM nodes). Without one
// every OpenGL driver runs on the CPU, and loading it only to learn that costs tens of MiB.
bool hasGpuDevice() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// SDL's software renderer on a window draws into the window's framebuffer. Left to itself SDL
// shows that framebuffer through an OpenGL texture (loading the GL driver for it); the window
// system's own framebuffer shows the same pixels without it. A choice made by the user holds.
void plainFramebuffer() {
    const char* set = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!(set && *set)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Pictures, their scaled copies and texts are large buffers that come and go with the screens.
// glibc's malloc, left to itself, raises its threshold for mapping such buffers after the first is
// freed, and from then on carves them out of the heap, which does not give memory back while
// anything above them lives: the process only grows. With a fixed threshold each is mapped and
// unmapped on its own.
void returnLargeBuffers() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace

bool isSoftwareGl(const std::string& glRenderer) {
    std::string n = glRenderer;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}

GameWindow::GameWindow(const std::string& title, int width, int height,
                       std::shared_ptr<render::FontLibrary> fonts)
    : fonts_(std::move(fonts)) {
    returnLargeBuffers();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    // A GL driver that runs on the CPU (Mesa's llvmpipe under Xvfb or without a GPU) does the
    // GL pipeline's work on top of ours and costs tens of MiB: SDL's software renderer draws
    // the same pixels cheaper there. Without a GPU device no GL driver is loaded to find that
    // out. A renderer named in SDL_RENDER_DRIVER is taken as it is.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool choose = !(asked && *asked);
    std::string gl;
    if (choose && !hasGpuDevice()) {
        choice_ = "software (no GPU device in /dev/dri)";
    } else {
        if (asked && std::string(asked) == "software") plainFramebuffer();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        gl = renderer_ ? glRendererName(renderer_) : "";
        if (renderer_ && choose && isSoftwareGl(gl)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            choice_ = "software (the OpenGL driver, " + gl + ", runs on the CPU)";
        }
    }
    if (!renderer_) {
        plainFramebuffer();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
    }
    if (choice_.empty()) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        choice_ = info.name;
        if (!gl.empty()) choice_ += " on " + gl;
    }
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(eng::kCanvasWidth),
                             static_cast<int>(eng::kCanvasHeight));
    scene_ = std::make_unique<render::SceneRenderer>(renderer_, fonts_);
}

GameWindow::~GameWindow() {
    scene_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void GameWindow::fitSurface(eng::Game& game) {
    // The banner's strip below the canvas makes the drawing area taller; the letterbox adapts.
    int height = static_cast<int>(eng::surfaceHeight(game)), w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (h != height) SDL_RenderSetLogicalSize(renderer_, static_cast<int>(eng::kCanvasWidth), height);
}

void GameWindow::draw(eng::Game& game) {
    fitSurface(game);
    scene_->draw(game);
}

void GameWindow::present() {
    SDL_RenderPresent(renderer_);
}

bool GameWindow::capture(eng::Game& game, const std::string& pngPath) {
    draw(game);
    // With a logical size, reading "everything" reads the canvas viewport in output pixels.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int w = static_cast<int>(std::lround(viewport.w * sx)),
        h = static_cast<int>(std::lround(viewport.h * sy));
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        render::writePngAtomically(shot, pngPath);
    SDL_FreeSurface(shot);
    return ok;
}

void GameWindow::drawMessage(const std::string& text) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 40, 16, 24, 255);
    SDL_RenderClear(renderer_);
    render::TextStyle style;
    style.text = text;
    style.fontSize = 40;
    style.color = eng::Color::white();
    style.hAlign = eng::HAlign::Left;
    style.vAlign = eng::VAlign::Top;
    style.box = {eng::kCanvasWidth - 120, eng::kCanvasHeight - 240};
    render::TextPicture pic = scene_->textPainter().paint(style);
    if (pic.surface) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, pic.surface);
        SDL_FRect dst{60 + pic.x, 120 + pic.y, static_cast<float>(pic.surface->w),
                      static_cast<float>(pic.surface->h)};
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(pic.surface);
    }
    SDL_RenderPresent(renderer_);
}

} // namespace sdl
