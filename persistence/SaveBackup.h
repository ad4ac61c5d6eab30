// Copies of the save a player can go back to.
//
// A copy is a "save file": one SQLite file, written whole from a snapshot of the save database
// taken with SQLite's online backup API (consistent even beside a running game), marked as
// Zarvok's (application_id) with its format number (user_version) and a table SaveExport that
// names the game version that wrote it. The same file serves both uses:
//
// - rolling backups: at each start the game writes one into "backups/" of the save folder and
//   keeps the newest kKept;
// - `zarvok save export FILE` writes one where the player says; `zarvok save import FILE` puts one
//   back (after the checks of readFile, with a copy of the save it replaces).
//
// Every file is written under a temporary name created exclusively, synced, and then renamed into
// place: a kill or a full disk leaves the old file or the new one, never half of one.
#pragma once

#include "engine/Services.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

// A file that cannot be imported (not a save file, damaged, of a newer version); the save is
// untouched.
class SaveImportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SaveBackup {
  public:
    static constexpr const char* kFolderName = "backups";
    static constexpr int kKept = 3;
    // The format of a save file; a file of a higher number is refused.
    static constexpr int kFormat = 1;
    // "ZRVK": marks a SQLite file as one of Zarvok's save files.
    static constexpr std::int32_t kApplicationId = 0x5A52564B;
    static constexpr const char* kInfoTable = "SaveExport";
    // The largest save file read back.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

    // Writes a save file of the database open on `save` to `file` (replacing a regular file of
    // that name). Throws std::runtime_error; `file` is then as it was.
    static void writeFile(sqlite3* save, const std::string& file, const std::string& gameVersion);

    // Takes a rolling backup of the save open on `save` into `saveDir`/backups/ and removes all
    // but the newest kKept. Returns the new file. Throws std::runtime_error (no backup this time).
    static std::string takeRolling(sqlite3* save, const std::string& saveDir, const std::string& gameVersion);
    // The rolling backups of a save folder, oldest first.
    static std::vector<std::string> rollingBackups(const std::string& saveDir);

    // A save file read and checked: a SQLite file of Zarvok's, of a format this build reads, sound,
    // holding stored values. The database is held in memory. Throws SaveImportError.
    class Loaded {
      public:
        ~Loaded();
        Loaded(Loaded&&) noexcept;
        Loaded(const Loaded&) = delete;
        Loaded& operator=(const Loaded&) = delete;
        sqlite3* db() const { return db_; }
        int format() const { return format_; }
        const std::string& gameVersion() const { return gameVersion_; }
        // The stored texts of its values (PlayerPrefs), for the cipher check.
        std::vector<std::string> storedTexts() const;

      private:
        friend class SaveBackup;
        Loaded() = default;
        sqlite3* db_ = nullptr;
        int format_ = 0;
        std::string gameVersion_;
    };
    static Loaded readFile(const std::string& file);

    // Replaces the save of `saveDir` with a loaded save file, in one transaction of the save
    // database. The caller holds the folder's lock, has checked the cipher pair and has copied
    // the save aside.
    static void restore(const Loaded& loaded, const std::string& saveDir, eng::ILog& log);
};
