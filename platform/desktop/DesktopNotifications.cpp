#include "platform/desktop/DesktopNotifications.h"

#include <algorithm>
#include <ctime>

namespace desktop {

namespace {

std::string localTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %z", &tm);
    return buf;
}

} // namespace

DesktopNotifications::DesktopNotifications(std::shared_ptr<eng::ILog> log, std::shared_ptr<eng::IClock> clock,
                                           std::shared_ptr<ProcessLauncher> launcher)
    : log_(std::move(log)), clock_(std::move(clock)), launcher_(std::move(launcher)),
      notifySend_(ProcessLauncher::findProgram("notify-send")) {}

void DesktopNotifications::schedule(int id, std::int64_t unixSeconds, const std::string& title,
                                    const std::string& text) {
    auto old = std::find_if(pending_.begin(), pending_.end(), [&](const Note& n) { return n.id == id; });
    bool replaced = old != pending_.end();
    if (replaced) pending_.erase(old);
    pending_.push_back({id, unixSeconds, title, text});
    log_->info("notification " + std::to_string(id) + (replaced ? " (replaces the earlier one)" : "") +
               " at " + localTime(unixSeconds) + " (unix " + std::to_string(unixSeconds) +
               "): " + (title.empty() ? "" : title + ": ") + text);
}

void DesktopNotifications::poll() {
    std::int64_t now = clock_->unixMillis() / 1000;
    std::vector<Note> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->unixSeconds <= now) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& n : due)
        show(n);
}

void DesktopNotifications::show(const Note& n) {
    log_->info("notification " + std::to_string(n.id) + " is due: " + n.text);
    if (!notifySend_) return;
    // "--" ends the options: a text that starts with "-" stays a text.
    std::string title = n.title.empty() ? "Zarvok" : n.title;
    if (!launcher_->launch({*notifySend_, "--app-name=Zarvok", "--", title, n.text}))
        log_->warning("notification " + std::to_string(n.id) + ": notify-send could not be started");
}

} // namespace desktop
