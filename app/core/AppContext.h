// Where the game's folders and settings come from, and the headless session the scenario
// driver and the scene tests use (the same wiring the window uses).
#pragma once

#include "app/core/CommandLine.h"
#include "driver/Session.h"
#include "engine/Services.h"
#include "persistence/GameSettings.h"

#include <string>
#include <vector>

namespace zarvok {

// --data-dir folders, else the build's source and generated data, else the installed data.
std::vector<std::string> resolveDataDirs(const CommandLine& cl);
// Throws CommandLineError naming the folder when a --data-dir folder is missing, or when the
// folders together hold no game (no Scenes/RootScene.json), before anything else starts.
void checkGameData(const CommandLine& cl, const std::vector<std::string>& dirs);
// --save-dir, else $XDG_DATA_HOME/zarvok (~/.local/share/zarvok).
std::string resolveSaveDir(const CommandLine& cl);
// The build's settings, overridden by --settings FILE. Throws with the file and line on errors.
GameSettings resolveSettings(const CommandLine& cl);
GameSettings parseSettings(const std::string& text, const std::string& source);

// Options for a headless session: the real game, the real preference storage and database in
// `saveDir`, recording services, offscreen screenshots.
driver::Options headlessOptions(const std::string& saveDir, std::vector<std::string> dataDirs,
                                GameSettings settings);

} // namespace zarvok
