// The player's save: one SQLite file, "mossgate.db" in the save folder, holding the stored values
// of the preference store (table PlayerPrefs, the same Base64 texts the store has always kept) and
// the record tables of DataService, on one connection. One transaction can therefore cover a whole
// game action, values and records together (eng::IPrefStorage groups, persistence/SaveAction.h).
//
// The file is kept in WAL mode with full syncs: a process killed or a machine stopped at any
// instant leaves every committed action and nothing of one under way. A damaged file is copied
// aside (backup-<time>/), moved away and started anew; DataService then finds its tables missing.
//
// All calls come from the game's main thread.
#pragma once

#include "engine/Services.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

class SaveDatabase : public eng::IPrefStorage {
  public:
    static constexpr const char* kFileName = "mossgate.db";
    static constexpr const char* kValuesTable = "PlayerPrefs";

    struct Options {
        // Read only (tools): nothing is created, moved or written; save() throws.
        bool readOnly = false;
    };

    // Opens (or creates) `folder`/mossgate.db. Throws std::runtime_error when it cannot.
    SaveDatabase(std::string folder, eng::ILog* log);
    SaveDatabase(std::string folder, eng::ILog* log, Options options);
    ~SaveDatabase() override;
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    // Opens a save file the way the game does (WAL, full syncs, an integrity check). A damaged
    // file is copied aside, moved to `movedAside` and a new one opened. DataService uses it too.
    static sqlite3* openConnection(const std::string& path, eng::ILog& log, std::string* movedAside,
                                   bool readOnly = false);

    // ---- eng::IPrefStorage ----
    bool has(const std::string& key) const override;
    std::string get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void removeAll() override;
    // Commits every change since the last save (inside a group: waits for the group's commit).
    // Throws std::runtime_error when the disk refuses; the save and the values read are then as
    // they were at the last commit.
    void save() override;
    std::vector<std::string> keys() const override;
    void beginGroup() override;
    void commitGroup() override;
    void rollbackGroup() noexcept override;

    // True when the file had no values table yet: a new save, or one of the version that kept
    // its values in a file of their own (to be migrated with importValues).
    bool valuesTableWasMissing() const { return valuesTableWasMissing_; }
    // Stores `values` (stored texts, unchanged) in one transaction, replacing what is held.
    void importValues(const std::map<std::string, std::string>& values);

    sqlite3* connection() const { return db_; }
    const std::string& folder() const { return folder_; }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved when this save was opened ("" when it was sound).
    const std::string& movedAsidePath() const { return movedAside_; }
    bool inGroup() const { return depth_ > 0; }

  private:
    void exec(const char* sql, const std::string& what);
    void writePending();
    void commitOrThrow(const std::string& what);
    void restoreCommitted() noexcept;
    [[noreturn]] void fail(const std::string& what) const;

    std::string folder_, path_;
    eng::ILog* log_;
    Options options_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> values_;    // what the game reads
    std::map<std::string, std::string> committed_; // what the file holds
    std::map<std::string, std::optional<std::string>> pending_;
    bool clearPending_ = false;
    int depth_ = 0;
    bool valuesTableWasMissing_ = false;
    bool valuesTableReady_ = false;
    bool creatingTable_ = false;
    std::string movedAside_;
};
