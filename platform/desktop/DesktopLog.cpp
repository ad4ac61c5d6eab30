#include "platform/desktop/DesktopLog.h"

#include "engine/Files.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;

DesktopLog::DesktopLog(std::string saveFolder, Echo echo) : echo_(echo) {
    if (saveFolder.empty()) return;
    std::error_code ec;
    try {
        eng::makePrivateFolder(saveFolder);
    } catch (const std::exception&) {
        // Opening the file below fails as well and says so.
    }
    path_ = (fs::path(saveFolder) / kFileName).string();
    if (fs::is_regular_file(fs::symlink_status(path_, ec)) && long(fs::file_size(path_, ec)) > kRotateAbove &&
        !ec)
        fs::rename(path_, path_ + ".1", ec);
    try {
        fd_ = eng::openPrivateFile(path_, O_WRONLY | O_CREAT | O_APPEND);
    } catch (const std::exception& e) {
        // A link planted in the folder is refused, and the game with it; any other trouble
        // leaves the log on stderr alone.
        if (fs::is_symlink(fs::symlink_status(path_, ec))) throw;
        std::fprintf(stderr, "warning: cannot write the log file: %s\n", e.what());
    }
}

DesktopLog::~DesktopLog() {
    if (fd_ >= 0) ::close(fd_);
}

void DesktopLog::write(const char* level, const std::string& text) {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(tv.tv_usec / 1000));
    std::string line = std::string(stamp) + " [" + level + "] " + text + "\n";
    // One write per line: lines of a killed process are whole, and nothing waits in a buffer.
    if (fd_ >= 0) {
        ssize_t w = ::write(fd_, line.data(), line.size());
        (void)w;
    }
    if (echo_ == Echo::Everything || (echo_ == Echo::Problems && level[0] != 'i')) {
        std::string shortLine = std::string(level) + ": " + text + "\n";
        std::fwrite(shortLine.data(), 1, shortLine.size(), stderr);
    }
}
