// The desktop's platform services for one game, made together: application, share sheet,
// rewarded video, banner, analytics and notifications over one save folder.
#pragma once

#include "engine/Game.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/DesktopShare.h"
#include "platform/desktop/JsonLinesAnalytics.h"
#include "platform/desktop/PlaceholderBanner.h"
#include "platform/desktop/SimulatedVideo.h"

#include <memory>
#include <string>

namespace desktop {

struct DesktopServices {
    std::shared_ptr<DesktopApp> app;
    std::shared_ptr<DesktopShare> share;
    std::shared_ptr<SimulatedVideo> video;
    std::shared_ptr<PlaceholderBanner> banner;
    std::shared_ptr<JsonLinesAnalytics> analytics;
    std::shared_ptr<DesktopNotifications> notifications;

    // Makes every service for `saveDir` (created) with the platform's settings, log and clock.
    // The share sheet opens its share address through the application's guarded openUrl.
    static DesktopServices make(const std::string& saveDir, const eng::Settings& settings,
                                std::shared_ptr<eng::ILog> log, std::shared_ptr<eng::IClock> clock);
    // Puts each service into the platform where the platform has none yet.
    void fill(eng::Platform& platform) const;
};

} // namespace desktop
