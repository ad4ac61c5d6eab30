// The desktop share sheet: each post (text, link, picture) is kept as a small JSON record in
// shares/ of the save folder, with the picture copied beside it, and logged. The window shows
// the post to the player (ShareView), who may copy its text or open the settings' share address
// in the browser; without a view, the address is opened at once. The completion callback runs
// right after, shared or not, as the phone's sheet does once it closes.
#pragma once

#include "engine/Clock.h"
#include "engine/Services.h"
#include "platform/desktop/UrlGuard.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace desktop {

class DesktopShare : public eng::IShare {
  public:
    // A screenshot is a few hundred kilobytes; a larger "picture" is not copied.
    static constexpr std::size_t kMaxPictureBytes = 64 << 20;

    DesktopShare(std::string saveDir, const eng::Settings& settings, std::shared_ptr<eng::ILog> log,
                 std::shared_ptr<eng::IClock> clock);

    void share(const eng::SharePost& post, std::function<void()> done) override;

    // Opens the share address of each post (nothing when unset). The window sets it to the
    // application's guarded openUrl.
    std::function<void(const std::string& url)> openAddress;
    // Shows the post (its picture is the kept copy) with the address to open: the share address,
    // else the post's link ("" when neither is allowed). When set, nothing is opened at once.
    std::function<void(const eng::SharePost& post, const std::string& address)> show;
    // Path of the last record written ("" when none).
    const std::string& lastRecord() const { return lastRecord_; }

  private:
    // Keeps the post; returns the path of its kept picture ("" when none).
    std::string write(const eng::SharePost& post);
    std::string saveDir_;
    UrlGuard guard_;
    std::shared_ptr<eng::ILog> log_;
    std::shared_ptr<eng::IClock> clock_;
    std::string lastRecord_;
};

} // namespace desktop
