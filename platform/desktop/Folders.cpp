/*
 * Works out the save folder from the environment and the program folder from /proc; only
 * ensureFolder(), which defaultSaveDir() goes through, creates anything on disk.
 */
#include "platform/desktop/Folders.h"

#include "engine/Files.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace desktop {

namespace fs = std::filesystem;

std::string ensureFolder(const std::string& path) {
    eng::makePrivateFolder(path);
    return path;
}

// A variable that is set but empty counts as unset.
std::string defaultSaveDirPath() {
    fs::path base;
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        throw std::runtime_error("cannot tell where to keep the saves: neither XDG_DATA_HOME nor HOME is set "
                                 "(give --save-dir)");
    return (base / "zarvok").string();
}

std::string defaultSaveDir() {
    return ensureFolder(defaultSaveDirPath());
}

std::string executableDir() {
    std::error_code ec;
    // Linux keeps this link to the running binary, so the answer does not depend on the working
    // directory.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace desktop
