#include "platform/desktop/DesktopApp.h"

#include "platform/desktop/Folders.h"

namespace desktop {

DesktopApp::DesktopApp(std::string saveDir, const eng::Settings& settings, std::shared_ptr<eng::ILog> log,
                       std::shared_ptr<ProcessLauncher> launcher)
    : saveDir_(std::move(saveDir)), guard_(settings), log_(std::move(log)), launcher_(std::move(launcher)) {}

void DesktopApp::openUrl(const std::string& url) {
    if (!guard_.allows(url)) {
        log_->warning("refused to open an address that is not one of the game's settings: " +
                      url.substr(0, 200));
        return;
    }
    if (!launcher_->launch({"xdg-open", url})) {
        log_->warning("cannot open " + url + ": xdg-open could not be started");
        return;
    }
    log_->info("opened " + url);
}

std::string DesktopApp::persistentDataPath() const {
    return ensureFolder(saveDir_);
}

bool DesktopApp::captureScreen(const std::string& pngPath) {
    if (!capture) {
        log_->warning("screen capture is not available: " + pngPath);
        return false;
    }
    return capture(pngPath);
}

} // namespace desktop
