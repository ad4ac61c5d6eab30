// Guards that keep a player's save from being wiped by mistake: a save written with another
// cipher pair is refused before anything touches it, and every repair of a save first copies the
// save's files aside into a "backup-<time>" folder of the save folder.
#pragma once

#include "engine/Services.h"
#include "persistence/GameSettings.h"

#include <string>
#include <vector>

class SaveSafety {
  public:
    // Throws eng::SaveRefused when the storage holds values and not one of them decodes with the
    // settings' cipher pair: the save was written by a build with another pair (or the settings
    // lack the build's own), and reading it as a first launch would wipe it.
    static void requireReadable(const eng::IPrefStorage& storage, const GameSettings& settings,
                                const std::string& saveDir);
    // Whether at least one of the stored texts decodes with the settings' cipher pair (true
    // when there are none). `problem` says why not.
    static bool valuesReadable(const std::vector<std::string>& storedTexts, const GameSettings& settings,
                               std::string& problem);
    // Copies the save files of `saveDir` (the database with its journal, the older preference
    // file) into a new folder "backup-<time>" inside it, with a note of `why`. Returns the folder;
    // throws std::runtime_error when the copy cannot be made (the repair must then not run).
    static std::string copyAside(const std::string& saveDir, const std::string& why, eng::ILog& log);
    // The files a save consists of, in the order they are copied.
    static const char* const kSaveFiles[3];
};
