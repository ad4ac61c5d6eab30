// The game's window: an SDL window (resizable, 540 x 960 by default) whose renderer has the
// 1080 x 1920 canvas (and below it the banner's strip while a banner shows) as its logical size,
// letterboxed, with the scene renderer drawing into it.
#pragma once

#include "platform/render/SceneRenderer.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace sdl {

// Whether an OpenGL renderer string (GL_RENDERER) names a driver that runs on the CPU.
bool isSoftwareGl(const std::string& glRenderer);

class GameWindow {
  public:
    // Throws std::runtime_error when the window or its renderer cannot be made. SDL's video
    // must be initialised.
    GameWindow(const std::string& title, int width, int height, std::shared_ptr<render::FontLibrary> fonts);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Draws the game's frame into the back buffer (not yet presented).
    void draw(eng::Game& game);
    void present();
    // Draws the game's current state into the back buffer and writes what it holds (the canvas
    // at the window's resolution, without the letterbox bars) to a PNG before anything is
    // presented.
    bool capture(eng::Game& game, const std::string& pngPath);
    // A plain screen of text: the error screen.
    void drawMessage(const std::string& text);

    // Which renderer draws and why, for the log ("software (the OpenGL driver, llvmpipe …, runs
    // on the CPU)", "opengl on <GPU>").
    const std::string& rendererChoice() const { return choice_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    render::SceneRenderer& scene() { return *scene_; }
    render::FontLibrary& fonts() { return *fonts_; }

  private:
    void fitSurface(eng::Game& game);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string choice_;
    std::shared_ptr<render::FontLibrary> fonts_;
    std::unique_ptr<render::SceneRenderer> scene_;
};

} // namespace sdl
