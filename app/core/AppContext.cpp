/*
 * Works out where the game's data, saves and settings come from, and packs such values into the
 * options of a headless session. The resolvers take the parsed command line, and a folder or file
 * given there comes before the built-in choices. checkGameData needs the folders that
 * resolveDataDirs returned as well as the command line, so it comes after it. headlessOptions
 * resolves nothing itself and expects finished values from its caller.
 */
#include "app/core/AppContext.h"

#include "app/core/Autoplay.h"

#include "app/core/BuildInfo.h"
#include "app/core/FrameMeasure.h"
#include "app/core/GameSetup.h"
#include "app/core/Integrations.h"
#include "master/AssetLoader.h"
#include "platform/desktop/Folders.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace zarvok {

namespace fs = std::filesystem;

namespace {

// The installed data beside the program: <prefix>/share/zarvok for <prefix>/games/zarvok or
// <prefix>/bin/zarvok, wherever the prefix is (an installed tree, an unpacked package).
std::optional<std::string> dataBesideProgram() {
    std::string exeDir = desktop::executableDir();
    if (exeDir.empty()) return std::nullopt;
    // A program in /opt/game/bin has the parent /opt/game, so its data is looked for in
    // /opt/game/share/zarvok.
    fs::path data = fs::path(exeDir).parent_path() / "share" / "zarvok";
    std::error_code ec;
    if (!fs::is_directory(data / "Master", ec)) return std::nullopt;
    return data.lexically_normal().string();
}

} // namespace

std::vector<std::string> resolveDataDirs(const CommandLine& cl) {
    if (!cl.dataDirs.empty()) return cl.dataDirs;
    if (auto installed = dataBesideProgram()) return {*installed};
    std::error_code ec;
    if (fs::is_directory(fs::path(buildinfo::sourceDataDir()) / "Master", ec))
        return {buildinfo::sourceDataDir(), buildinfo::generatedDataDir()};
    // This last choice is returned without a look at the disk; checkGameData is what reports it
    // when it holds no game.
    return {buildinfo::installDataDir()};
}

void checkGameData(const CommandLine& cl, const std::vector<std::string>& dirs) {
    std::error_code ec;
    for (const std::string& d : cl.dataDirs)
        if (!fs::is_directory(d, ec))
            throw CommandLineError("--data-dir " + d + ": " +
                                   (fs::exists(d, ec) ? "not a folder" : "no such folder"));
    // One folder with the root scene is enough. The others may add only part of the data, as the
    // generated folder can.
    for (const std::string& d : dirs)
        if (fs::is_regular_file(fs::path(d) / "Scenes" / "RootScene.json", ec)) return;
    std::string list;
    for (const std::string& d : dirs)
        list += (list.empty() ? "" : ", ") + d;
    throw CommandLineError("no game data in " + list + " (Scenes/RootScene.json is missing)");
}

std::string resolveSaveDir(const CommandLine& cl) {
    if (cl.saveDir) return *cl.saveDir;
    return desktop::defaultSaveDirPath();
}

GameSettings parseSettings(const std::string& text, const std::string& source) {
    return integrations::parseSettingsText(text, source);
}

GameSettings resolveSettings(const CommandLine& cl) {
    GameSettings s = parseSettings(buildinfo::settingsText(), "build settings");
    // The source text names where the values came from; with a settings file it becomes
    // "--settings FILE over the build's settings (...)", so both layers stay visible.
    s.source = std::string("the build's settings (") + buildinfo::settingsPath() + ")";
    if (cl.settingsFile) {
        std::string text = integrations::readSettingsFile(*cl.settingsFile);
        // Only the keys the file sets replace the build's.
        integrations::applySettingsText(s, text, *cl.settingsFile);
        s.source = "--settings " + *cl.settingsFile + " over " + s.source;
    }
    return s;
}

driver::Options headlessOptions(const std::string& saveDir, std::vector<std::string> dataDirs,
                                GameSettings settings) {
    driver::Options o;
    o.saveDir = saveDir;
    o.dataDirs = std::move(dataDirs);
    o.archiveFolder = AssetLoader::kArchiveFolder;
    o.settings = std::make_shared<GameSettings>(std::move(settings));
    // The session starts the game through this callback, so building the options launches nothing
    // yet.
    o.launch = [](eng::Game& g) { launch(g); };
    integrations::fillHeadless(o);
    registerAutoplayCommands(o);
    registerMeasureCommands(o);
    return o;
}

} // namespace zarvok
