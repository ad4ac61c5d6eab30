// The desktop debug log: info, warning and error lines to zarvok.log in the save folder, each with
// its local time and level, and to stderr as far as `Echo` says: everything (--verbose), only
// warnings and errors (the window by default), or nothing (tests, tools).
#pragma once

#include "engine/Services.h"

#include <string>

class DesktopLog : public eng::ILog {
  public:
    static constexpr const char* kFileName = "zarvok.log";
    // A log file above this size is renamed to zarvok.log.1 when the log opens.
    static constexpr long kRotateAbove = 1024 * 1024;

    enum class Echo { Nothing, Problems, Everything };

    // An empty folder writes no file. A folder that cannot be written falls back to stderr alone.
    explicit DesktopLog(std::string saveFolder, Echo echo = Echo::Everything);
    ~DesktopLog() override;
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;

    void info(const std::string& text) override { write("info", text); }
    void warning(const std::string& text) override { write("warning", text); }
    void error(const std::string& text) override { write("error", text); }

    const std::string& path() const { return path_; }

  private:
    void write(const char* level, const std::string& text);
    std::string path_;
    Echo echo_;
    int fd_ = -1;
};
