// Local notifications on the desktop: every schedule is logged with its id, time and text; a
// new one with the same id replaces the old. When its time comes while the game runs, it is
// shown with notify-send (if the machine has it).
#pragma once

#include "engine/Clock.h"
#include "engine/Services.h"
#include "platform/desktop/ProcessLauncher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class DesktopNotifications : public eng::INotifications {
  public:
    struct Note {
        int id;
        std::int64_t unixSeconds;
        std::string title, text;
    };
    DesktopNotifications(std::shared_ptr<eng::ILog> log, std::shared_ptr<eng::IClock> clock,
                         std::shared_ptr<ProcessLauncher> launcher = std::make_shared<ProcessLauncher>());

    void schedule(int id, std::int64_t unixSeconds, const std::string& title,
                  const std::string& text) override;
    // Shows the notifications whose time has come (the window calls this every frame).
    void poll();
    const std::vector<Note>& pending() const { return pending_; }

  private:
    void show(const Note& n);
    std::shared_ptr<eng::ILog> log_;
    std::shared_ptr<eng::IClock> clock_;
    std::shared_ptr<ProcessLauncher> launcher_;
    std::optional<std::string> notifySend_;
    std::vector<Note> pending_;
};

} // namespace desktop
