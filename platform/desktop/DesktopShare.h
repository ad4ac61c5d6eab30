// The desktop share sheet: each post (text, link, picture) is kept as a small JSON record in
// shares/ of the save folder, with the picture copied beside it, and logged. It can also open
// the settings' share address for the post in the browser. The completion callback runs right
// after, shared or not, as the phone's sheet does once it closes.
#pragma once

#include "engine/Clock.h"
#include "engine/Services.h"
#include "platform/desktop/UrlGuard.h"

#include <functional>
#include <memory>
#include <string>

namespace desktop {

class DesktopShare : public eng::IShare {
  public:
    DesktopShare(std::string saveDir, const eng::Settings& settings, std::shared_ptr<eng::ILog> log,
                 std::shared_ptr<eng::IClock> clock);

    void share(const eng::SharePost& post, std::function<void()> done) override;

    // Opens the share address of each post (nothing when unset). The window sets it to the
    // application's guarded openUrl.
    std::function<void(const std::string& url)> openAddress;
    // Path of the last record written ("" when none).
    const std::string& lastRecord() const { return lastRecord_; }

  private:
    void write(const eng::SharePost& post);
    std::string saveDir_;
    UrlGuard guard_;
    std::shared_ptr<eng::ILog> log_;
    std::shared_ptr<eng::IClock> clock_;
    std::string lastRecord_;
};

} // namespace desktop
