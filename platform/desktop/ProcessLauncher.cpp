#include "platform/desktop/ProcessLauncher.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace desktop {

#ifdef __EMSCRIPTEN__
// In the browser the page stands in for the two helper programs: "xdg-open URL" opens the address
// in a new tab (the caller has already checked it is an https address of the settings), and
// "notify-send ... -- TITLE TEXT" shows a notification through the Notification API when the
// player has allowed it.
ProcessLauncher::~ProcessLauncher() = default;
void ProcessLauncher::reap() {}

bool ProcessLauncher::launch(const std::vector<std::string>& argv) {
    if (argv.size() == 2 && argv[0] == "xdg-open") {
        // clang-format off
        return EM_ASM_INT({
            window.open(UTF8ToString($0), '_blank', 'noopener');
            if (typeof Module.zarvokOpened === 'function') Module.zarvokOpened(UTF8ToString($0));
            return 1;
        }, argv[1].c_str()) != 0;
        // clang-format on
    }
    if (argv.size() >= 3 && argv[0] == "notify-send") {
        const std::string& title = argv[argv.size() - 2];
        const std::string& text = argv.back();
        // clang-format off
        return EM_ASM_INT({
            if (typeof Notification === 'undefined') return 0;
            var title = UTF8ToString($0);
            var body = UTF8ToString($1);
            if (Notification.permission === 'granted') { new Notification(title, { body: body }); return 1; }
            if (Notification.permission !== 'denied') Notification.requestPermission();
            return 0;
        }, title.c_str(), text.c_str()) != 0;
        // clang-format on
    }
    return false;
}

std::optional<std::string> ProcessLauncher::findProgram(const std::string& name) {
    if (name == "xdg-open" || name == "notify-send") return name;
    return std::nullopt;
}
#else

ProcessLauncher::~ProcessLauncher() {
    reap();
}

void ProcessLauncher::reap() {
    std::vector<pid_t> running;
    for (pid_t pid : children_) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
    }
    children_.swap(running);
}

bool ProcessLauncher::launch(const std::vector<std::string>& argv) {
    reap();
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper gets no input and none of the game's open files (saves, database, log).
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    children_.push_back(pid);
    return true;
}

std::optional<std::string> ProcessLauncher::findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
                return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

#endif

} // namespace desktop
