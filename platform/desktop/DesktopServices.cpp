#include "platform/desktop/DesktopServices.h"

#include "platform/desktop/Folders.h"

namespace desktop {

DesktopServices DesktopServices::make(const std::string& saveDir, const eng::Settings& settings,
                                      std::shared_ptr<eng::ILog> log, std::shared_ptr<eng::IClock> clock) {
    ensureFolder(saveDir);
    DesktopServices s;
    auto launcher = std::make_shared<ProcessLauncher>();
    s.app = std::make_shared<DesktopApp>(saveDir, settings, log, launcher);
    s.share = std::make_shared<DesktopShare>(saveDir, settings, log, clock);
    std::weak_ptr<DesktopApp> app = s.app;
    s.share->openAddress = [app](const std::string& url) {
        if (auto a = app.lock()) a->openUrl(url);
    };
    s.video = std::make_shared<SimulatedVideo>(settings.video_ready, log);
    s.banner = std::make_shared<PlaceholderBanner>(log);
    s.analytics = std::make_shared<JsonLinesAnalytics>(saveDir, clock, log);
    s.notifications = std::make_shared<DesktopNotifications>(log, clock, launcher);
    return s;
}

void DesktopServices::fill(eng::Platform& p) const {
    if (!p.app) p.app = app;
    if (!p.share) p.share = share;
    if (!p.video) p.video = video;
    if (!p.banner) p.banner = banner;
    if (!p.analytics) p.analytics = analytics;
    if (!p.notifications) p.notifications = notifications;
}

} // namespace desktop
