/*
 * Runs the command-line tools that work on the game's data and its save, beside the normal play
 * loop. The data check resolves an ordered list of folders and hands it to a shared runner
 * together with three local checks, which print their findings to the same stream and return how
 * many they made. The save tools resolve the save folder first and throw when they must refuse, so
 * the caller turns the exception into an exit code. Import is the one that replaces a save: it
 * takes the folder's lock, then validates, copies the old save aside and restores, in that order.
 */
#include "app/core/Tools.h"

#include "app/core/AppContext.h"
#include "app/core/BuildInfo.h"
#include "app/core/GameSetup.h"
#include "app/core/Integrations.h"
#include "engine/Game.h"
#include "master/AssetLoader.h"
#include "master/CheckData.h"
#include "persistence/PrefsDump.h"
#include "persistence/SaveBackup.h"
#include "persistence/SaveDatabase.h"
#include "persistence/SaveSafety.h"
#include "platform/desktop/DesktopLog.h"
#include "platform/desktop/SaveLock.h"
#include "simulate/SimulateCommand.h"
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetcheck/Loudness.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace zarvok {

namespace {

// Pictures and sounds the tables and the code ask for.
int checkAssets(const std::vector<std::string>& dirs, std::ostream& out) {
    // The list must hold at least one folder. The first is the source, the second the generated
    // one; a single folder serves as both, so {"data"} gives source and generated "data", while
    // {"src", "gen"} keeps them apart. Folders after the second are not looked at here.
    std::filesystem::path source = dirs.front();
    std::filesystem::path generated = dirs.size() > 1 ? dirs[1] : dirs.front();
    auto missing = zk::assetcheck::missingAssets(source, generated);
    // A finding with no source is listed under its own key, so the line still begins with
    // something to search for.
    for (auto& m : missing)
        out << (m.source.empty() ? m.key() : m.source) << ": missing "
            << (m.kind == zk::assetcheck::AssetKind::Picture ? "picture " : "sound ") << m.key() << "\n";
    return static_cast<int>(missing.size());
}

// Every sound in its format and at its loudness target; the whole archive within its budget.
int checkSounds(const std::vector<std::string>& dirs, std::ostream& out) {
    std::filesystem::path file;
    // The loop has no break, so when several folders hold the archive the last one is measured.
    for (auto& d : dirs)
        if (std::filesystem::is_regular_file(std::filesystem::path(d) / "Android" / "musicasset"))
            file = std::filesystem::path(d) / "Android" / "musicasset";
    if (file.empty()) return 0; // checkAssets names every sound that is missing
    int problems = 0;
    try {
        for (auto& s : zk::assetcheck::measureSoundArchive(file))
            if (!s.problem.empty()) {
                out << "Android/musicasset:" << s.name << ": " << s.problem << "\n";
                ++problems;
            }
    } catch (const std::exception& e) {
        // An archive that cannot be measured counts as one problem, and the size check below is
        // skipped.
        out << "Android/musicasset: " << e.what() << "\n";
        return 1;
    }
    auto bytes = std::filesystem::file_size(file);
    // An archive of exactly the budget passes; one byte more is a problem, added to those of the
    // single sounds.
    if (bytes > zk::assetcheck::kSoundArchiveBudgetBytes) {
        out << "Android/musicasset: " << bytes << " bytes, over the budget of "
            << zk::assetcheck::kSoundArchiveBudgetBytes << "\n";
        ++problems;
    }
    return problems;
}

// Every layout parses and names only components the game has.
int checkLayouts(const std::vector<std::string>& dirs, std::ostream& out) {
    // This platform gets only the data folders and the archive folder, with no save, settings or
    // log, so checking layouts involves no player's save. The components are registered before
    // validation because the layouts are checked against that registry.
    eng::Platform p;
    p.dataDirs = dirs;
    p.archiveFolder = AssetLoader::kArchiveFolder;
    eng::Game game(p);
    registerAllComponents(game.registry());
    auto problems = game.scenes().validateAll();
    for (auto& pr : problems)
        out << pr << "\n";
    return static_cast<int>(problems.size());
}

} // namespace

int checkData(const CommandLine& cl, std::ostream& out) {
    // A folder named for checking takes the place of the resolved list instead of joining it.
    std::vector<std::string> dirs =
        cl.checkDir.empty() ? resolveDataDirs(cl) : std::vector<std::string>{cl.checkDir};
    if (!cl.checkDir.empty() && cl.dataDirs.empty()) {
        // A source data folder: its generated pictures are those of this build.
        auto defaults = resolveDataDirs(CommandLine{});
        // It goes in second place, where checkAssets expects the generated folder: checking "src"
        // with defaults {"a", "b"} gives {"src", "b"}. With explicit data folders on the command
        // line, or just one default folder, "src" stands alone and plays both parts.
        if (defaults.size() > 1) dirs.push_back(defaults[1]);
    }
    out << "check-data: data in";
    for (auto& d : dirs)
        out << " " << d;
    out << "\n";
    return runCheckData(dirs, out, {checkAssets, checkSounds, checkLayouts});
}

int saveExport(const CommandLine& cl, std::ostream& out) {
    std::string saveDir = resolveSaveDir(cl);
    std::error_code ec;
    // Uses the overload that reports through ec, so a path that cannot be examined ends in the
    // same message as a missing save rather than in a filesystem exception.
    if (!std::filesystem::exists(std::filesystem::path(saveDir) / SaveDatabase::kFileName, ec))
        throw std::runtime_error("no save to export in " + saveDir +
                                 " (nothing was ever saved there; name the folder with --save-dir DIR)");
    // Opened read-only, so a save without its values table cannot be brought up to date here; it
    // is refused below, before the output file is written.
    SaveDatabase save(saveDir, nullptr, SaveDatabase::Options{.readOnly = true});
    if (save.valuesTableWasMissing())
        throw std::runtime_error(
            "the save in " + saveDir +
            " is of an older version of the game; start the game once (it brings the save "
            "up to date), then export it");
    SaveBackup::writeFile(save.connection(), cl.saveFile, buildinfo::version());
    out << "the save of " << saveDir << " was written to " << cl.saveFile << " (save format "
        << SaveBackup::kFormat << ", Zarvok " << buildinfo::version() << ")\n";
    return 0;
}

int saveImport(const CommandLine& cl, std::ostream& out) {
    std::string saveDir = resolveSaveDir(cl);
    GameSettings settings = resolveSettings(cl);
    // Held by this local until the function returns, so the reading, the copy and the restore all
    // happen under one lock.
    SaveLock lock(saveDir); // never under a running game
    // The lambda is called on the spot so that loaded is initialised in one step. Only
    // SaveImportError is reworded to say the save is untouched; other exceptions pass through as
    // they are.
    SaveBackup::Loaded loaded = [&] {
        try {
            return SaveBackup::readFile(cl.saveFile);
        } catch (const SaveImportError& e) {
            throw std::runtime_error(std::string(e.what()) + "; the save in " + saveDir + " was not changed");
        }
    }();
    std::string problem;
    // Checked before the log is opened and before anything is copied or restored, which is what
    // makes the "was not changed" in the message true.
    if (!SaveSafety::valuesReadable(loaded.storedTexts(), settings, problem))
        throw eng::SaveRefused(
            cl.saveFile + " cannot be imported: " + problem +
            " (settings: " + (settings.source.empty() ? "the settings in use" : settings.source) +
            "). It was written with another pair; the save in " + saveDir +
            " was not changed. Import it with the settings that wrote it (--settings FILE).");
    DesktopLog log(saveDir, DesktopLog::Echo::Nothing);
    std::string copy;
    std::error_code ec;
    for (const char* name : SaveSafety::kSaveFiles)
        if (std::filesystem::exists(std::filesystem::path(saveDir) / name, ec)) {
            // One call covers the whole folder, so the first save file found is enough and the
            // loop ends. In a folder with none of these files copy stays empty, and the closing
            // message mentions no backup.
            copy =
                SaveSafety::copyAside(saveDir, "the save was replaced by the import of " + cl.saveFile, log);
            break;
        }
    // Comes after the copy: if copying throws, this line is not reached and the old save is still
    // in place.
    SaveBackup::restore(loaded, saveDir, log);
    log.info("save: " + cl.saveFile + " imported (Zarvok " + loaded.gameVersion() + ")");
    out << cl.saveFile << " was imported into the save of " << saveDir << " (written by Zarvok "
        << loaded.gameVersion() << ")";
    if (!copy.empty()) out << "; the save it replaced was copied to " << copy;
    out << "\n";
    return 0;
}

int prefsDump(const CommandLine& cl, std::ostream& out) {
    std::string saveDir = resolveSaveDir(cl);
    // An empty listing would read as an empty save.
    std::error_code ec;
    if (!std::filesystem::is_directory(saveDir, ec))
        throw std::runtime_error("no save folder at " + saveDir +
                                 " (nothing was ever saved there; name the folder with --save-dir DIR)");
    eng::Platform p;
    p.settings = std::make_shared<GameSettings>(resolveSettings(cl));
    p.dataDirs = resolveDataDirs(cl);
    p.archiveFolder = AssetLoader::kArchiveFolder;
    p.prefs = integrations::openSave(saveDir, nullptr, true);
    eng::Game game(p);
    // The listing is printed before damage is looked for, so the readable values reach the user
    // even when the exception below replaces rc. Storage that is not a FilePrefStorage gives a
    // null cast and skips that check.
    int rc = runPrefsDump(game, cl.raw, out);
    // The values of a damaged file are those before the damage: listed, but never as a success.
    if (auto* file = dynamic_cast<FilePrefStorage*>(&game.prefs()); file && !file->damage().empty())
        throw std::runtime_error("the " + file->damage() +
                                 " (listed above); the game keeps the damaged file "
                                 "aside at its next start");
    return rc;
}

} // namespace zarvok

namespace zarvok {

int simulate(const std::vector<std::string>& args, std::ostream& out) {
    // The tables the game itself would read: --data-dir folders, else the build's or installed data.
    return simulate::runCommand(args, resolveDataDirs(CommandLine{}), out, std::cerr);
}

} // namespace zarvok
