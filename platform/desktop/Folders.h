// Where the desktop game keeps its saves and finds its data.
#pragma once

#include <string>

namespace desktop {

// $XDG_DATA_HOME/zarvok, or ~/.local/share/zarvok when that is unset or not an absolute path (the
// one rule every mode of the game uses). Throws std::runtime_error when neither is set.
std::string defaultSaveDirPath();
// defaultSaveDirPath(), created (with its parents) on first use. Throws std::runtime_error naming
// the folder when it cannot be created.
std::string defaultSaveDir();
// Creates a save folder (0700, or tightened to it) with its parents if needed and returns it;
// throws naming the folder.
std::string ensureFolder(const std::string& path);
// The folder of the running executable ("" when it cannot be told): shipped data sits beside
// it or under <prefix>/share/zarvok.
std::string executableDir();

} // namespace desktop
