// The desktop application services: the save folder, guarded external addresses opened with
// xdg-open, the quit request and screen capture (given by the window that shows the game).
#pragma once

#include "engine/Services.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/UrlGuard.h"

#include <functional>
#include <memory>
#include <string>

namespace desktop {

class DesktopApp : public eng::IApp {
  public:
    DesktopApp(std::string saveDir, const eng::Settings& settings, std::shared_ptr<eng::ILog> log,
               std::shared_ptr<ProcessLauncher> launcher = std::make_shared<ProcessLauncher>());

    // Opens only addresses the guard allows, through `xdg-open URL` (no shell); refusals and
    // failures are logged.
    void openUrl(const std::string& url) override;
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    // The save folder, created on first use.
    std::string persistentDataPath() const override;
    bool captureScreen(const std::string& pngPath) override;

    // Set by the window: writes the current frame to a PNG.
    std::function<bool(const std::string& pngPath)> capture;
    const UrlGuard& guard() const { return guard_; }

  private:
    std::string saveDir_;
    UrlGuard guard_;
    std::shared_ptr<eng::ILog> log_;
    std::shared_ptr<ProcessLauncher> launcher_;
    bool quit_ = false;
};

} // namespace desktop
