#include "platform/desktop/JsonLinesAnalytics.h"

#include "engine/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace desktop {

JsonLinesAnalytics::JsonLinesAnalytics(std::string saveDir, std::shared_ptr<eng::IClock> clock,
                                       std::shared_ptr<eng::ILog> log)
    : path_((std::filesystem::path(saveDir) / kFileName).string()), clock_(std::move(clock)),
      log_(std::move(log)) {}

void JsonLinesAnalytics::event(const std::string& name, const std::map<std::string, std::string>& values) {
    nlohmann::json line = {{"event", name}, {"values", values}, {"unixMillis", clock_->unixMillis()}};
    // One write of a whole line to a file opened for appending: a killed process leaves at
    // worst a missing last line, never two events run together.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    int fd = -1;
    try {
        eng::makePrivateFolder(std::filesystem::path(path_).parent_path().string());
        fd = eng::openPrivateFile(path_, O_WRONLY | O_CREAT | O_APPEND);
    } catch (const std::exception& e) {
        log_->warning(std::string("analytics: ") + e.what());
        return;
    }
    ssize_t n = ::write(fd, text.data(), text.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(text.size())) log_->warning("analytics: cannot write " + path_);
}

} // namespace desktop
