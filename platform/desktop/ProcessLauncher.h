// Starts helper programs (xdg-open, notify-send) without a shell: each argument reaches the
// program exactly as given, so no text from the game or the settings is ever parsed as a command.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

class ProcessLauncher {
  public:
    virtual ~ProcessLauncher();
    // Starts argv[0] (searched in PATH) with argv and does not wait for it. False when it could
    // not be started.
    virtual bool launch(const std::vector<std::string>& argv);
    // The full path of a program in PATH, if there is one.
    static std::optional<std::string> findProgram(const std::string& name);

  private:
    void reap();
    std::vector<pid_t> children_;
};

} // namespace desktop
