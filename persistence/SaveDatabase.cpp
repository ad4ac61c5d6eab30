/*
 * Keeps the stored values in memory and writes changes to SQLite in transactions. Reads are
 * answered from values_; changes go to values_ and are queued in pending_ and clearPending_, while
 * committed_ holds what the last commit stored. save, commitGroup and importValues all end in
 * commitOrThrow, which writes the queue and commits, or rolls back and resets memory to
 * committed_. Groups are counted in depth_, and only the outermost one opens and commits the
 * transaction. Opening a writable database also replaces a damaged file with a new one after
 * setting the old one aside.
 */
#include "persistence/SaveDatabase.h"

#include "engine/Files.h"
#include "persistence/SaveSafety.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

bool isDamage(int rc) {
    // Extended codes carry detail above the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Opens and checks one file; on failure closes it, leaves *db null and says why.
// A file name as a URI path ("%", "?" and "#" escaped).
std::string uriPath(const std::string& path) {
    // /a?b becomes file:/a%3Fb; unescaped, SQLite would read the part after "?" as URI parameters.
    std::string out = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Returns SQLITE_OK with a checked connection the caller must close, or an error code that
// openConnection uses to tell damage from other trouble.
int tryOpen(const std::string& path, bool readOnly, sqlite3** db, std::string& problem) {
    // The save is its owner's alone, and a link in its place is refused, never followed.
    eng::securePrivateFile(path, !readOnly);
    for (const char* journal : {"-wal", "-shm"})
        eng::securePrivateFile(path + journal, false);
    int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOFOLLOW;
    std::string name = path;
    std::error_code ec;
    // Reading a closed save (no WAL beside it) must not leave a WAL index behind: it is opened
    // as an unchanging file. Beside a running game the WAL is read as usual.
    if (readOnly && !fs::exists(path + "-wal", ec)) {
        // immutable=1 makes SQLite skip locking and change detection, which is right only while
        // nobody writes the file.
        name = uriPath(path) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), db, flags, nullptr);
    auto failWith = [&](int code) {
        // The message lives in the connection, so it is taken before the close; *db can be null
        // when SQLite had no memory for it.
        problem = *db ? sqlite3_errmsg(*db) : sqlite3_errstr(code);
        sqlite3_close(*db);
        *db = nullptr;
        return code;
    };
    if (rc != SQLITE_OK) return failWith(rc);
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, 2000);
    // A commit reaches the disk before it returns: a power cut keeps every committed action.
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"};
    for (const char* sql : setup) {
        if (readOnly) break;
        rc = sqlite3_exec(*db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failWith(rc);
    }
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(*db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string result = text ? text : "";
        sqlite3_finalize(st);
        if (result == "ok") return SQLITE_OK;
        problem = "integrity check: " + result;
        sqlite3_close(*db);
        *db = nullptr;
        // A failed check is reported as corruption so that isDamage sends the file the same way as
        // one SQLite cannot read.
        return SQLITE_CORRUPT;
    }
    // The statement goes first: sqlite3_close refuses a connection that still has unfinalized
    // statements.
    sqlite3_finalize(st);
    return failWith(rc);
}

std::string sqlName(const std::string& name) {
    return "\"" + name + "\"";
}

} // namespace

sqlite3* SaveDatabase::openConnection(const std::string& path, eng::ILog& log, std::string* movedAside,
                                      bool readOnly) {
    sqlite3* db = nullptr;
    std::string problem;
    int rc = tryOpen(path, readOnly, &db, problem);
    // Only damage leads to a replacement. A locked file or a missing permission throws below
    // without the file being moved, as does damage in read-only mode.
    if (rc != SQLITE_OK && isDamage(rc) && !readOnly) {
        std::string folder = fs::path(path).parent_path().string();
        SaveSafety::copyAside(folder, "the database was damaged (" + problem + ") and a new one is started",
                              log);
        std::error_code ec;
        std::string aside = eng::damagedCopyName(path);
        fs::rename(path, aside, ec);
        if (ec)
            throw std::runtime_error("cannot move the damaged database " + path + " aside: " + ec.message());
        // The journal belongs to the damaged file; the shared-memory index is rebuilt anyway.
        if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
        fs::remove(path + "-shm", ec);
        if (movedAside) *movedAside = aside;
        log.error("DBError: the database file was damaged (" + problem + "); it was moved to " + aside +
                  " and a new one is started");
        // The path is free now, so this creates an empty database; a second failure throws.
        rc = tryOpen(path, readOnly, &db, problem);
    }
    if (rc != SQLITE_OK) throw std::runtime_error("cannot open the database " + path + ": " + problem);
    return db;
}

SaveDatabase::SaveDatabase(std::string folder, eng::ILog* log)
    : SaveDatabase(std::move(folder), log, Options{}) {}

SaveDatabase::SaveDatabase(std::string folder, eng::ILog* log, Options options)
    : folder_(std::move(folder)), path_((fs::path(folder_) / kFileName).string()), log_(log),
      options_(options) {
    struct Silent : eng::ILog {
        void info(const std::string&) override {}
        void warning(const std::string&) override {}
        void error(const std::string&) override {}
    } silent;
    // db_ stays null here; has, get and keys look only at values_, so they still work, and exec
    // refuses.
    if (options_.readOnly && !fs::exists(path_)) {
        valuesTableWasMissing_ = true;
        return; // nothing stored yet: every read gives its default
    }
    if (!options_.readOnly) eng::makePrivateFolder(folder_);
    db_ = openConnection(path_, log_ ? *log_ : silent, &movedAside_, options_.readOnly);

    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                      std::string(kValuesTable) + "'";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_step(st) != SQLITE_ROW) {
        sqlite3_finalize(st);
        fail("reading the schema");
    }
    valuesTableWasMissing_ = sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    // The table is made with the first values committed, so that it exists only once values (or
    // the migrated ones) are there: a kill before leaves the save as it was.
    if (valuesTableWasMissing_) return;
    valuesTableReady_ = true;
    sql = "SELECT " + sqlName("Key") + ", " + sqlName("Value") + " FROM " + sqlName(kValuesTable);
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail("reading the values");
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = [&](int col) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(p ? p : "", size_t(sqlite3_column_bytes(st, col)));
        };
        values_[text(0)] = text(1);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail("reading the values");
    committed_ = values_;
}

SaveDatabase::~SaveDatabase() {
    // Nothing is committed here: unsaved changes are lost as they would be in a killed process.
    if (db_) sqlite3_close_v2(db_);
}

void SaveDatabase::fail(const std::string& what) const {
    throw std::runtime_error("database " + path_ + ": " + what + ": " +
                             (db_ ? sqlite3_errmsg(db_) : "not open"));
}

void SaveDatabase::exec(const char* sql, const std::string& what) {
    if (!db_) throw std::runtime_error("database " + path_ + " is not open");
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
}

// ---- values ------------------------------------------------------------------------------------

bool SaveDatabase::has(const std::string& key) const {
    return values_.count(key) > 0;
}

// A missing key and a stored empty text both give ""; has tells them apart.
std::string SaveDatabase::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::vector<std::string> SaveDatabase::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (auto& kv : values_)
        out.push_back(kv.first);
    return out;
}

void SaveDatabase::set(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    // Storing an equal value queues nothing, so a save after it can return without a transaction.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    pending_[key] = value;
}

void SaveDatabase::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    // nullopt marks a removal, which writePending turns into a DELETE; a later set of the same key
    // overwrites the mark.
    pending_[key] = std::nullopt;
}

void SaveDatabase::removeAll() {
    values_.clear();
    // Earlier changes are void once everything goes, and later ones are written after the DELETE:
    // set a, removeAll, set b leaves just b.
    pending_.clear();
    clearPending_ = true;
}

// ---- commits -----------------------------------------------------------------------------------

void SaveDatabase::writePending() {
    if (!valuesTableReady_) {
        // Without a table there is nothing to delete, so a lone removeAll needs no statement.
        if (pending_.empty()) return;
        std::string create = "create table if not exists " + sqlName(kValuesTable) + "(" + sqlName("Key") +
                             " text primary key not null, " + sqlName("Value") + " text not null)";
        exec(create.c_str(), "creating the values table");
        // valuesTableReady_ stays false for now: a rollback would take the table away again, so
        // commitOrThrow sets it after COMMIT.
        creatingTable_ = true;
    }
    if (clearPending_) {
        std::string sql = "DELETE FROM " + sqlName(kValuesTable);
        exec(sql.c_str(), "removing every value");
    }
    if (pending_.empty()) return;
    std::string put = "INSERT OR REPLACE INTO " + sqlName(kValuesTable) + " VALUES (?1, ?2)";
    std::string del = "DELETE FROM " + sqlName(kValuesTable) + " WHERE " + sqlName("Key") + " = ?1";
    sqlite3_stmt* putSt = nullptr;
    sqlite3_stmt* delSt = nullptr;
    if (sqlite3_prepare_v2(db_, put.c_str(), -1, &putSt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, del.c_str(), -1, &delSt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(putSt);
        fail("preparing the values");
    }
    int rc = SQLITE_DONE;
    for (auto& [key, value] : pending_) {
        sqlite3_stmt* st = value ? putSt : delSt;
        sqlite3_reset(st);
        // SQLITE_STATIC binds without copying, so pending_ must not change while this loop runs.
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_text(st, 2, value->data(), int(value->size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) break;
    }
    sqlite3_finalize(putSt);
    sqlite3_finalize(delSt);
    // Thrown only after both statements are finalized; commitOrThrow then rolls back what was
    // written.
    if (rc != SQLITE_DONE) fail("storing the values");
}

// Goes back to the last commit, not just to the start of the transaction: changes queued before it
// are dropped too.
void SaveDatabase::restoreCommitted() noexcept {
    creatingTable_ = false;
    values_ = committed_;
    pending_.clear();
    clearPending_ = false;
}

// Writes what is pending into the open transaction and commits it; on any failure the
// transaction is taken back and the values read are those of the last commit.
void SaveDatabase::commitOrThrow(const std::string& what) {
    try {
        writePending();
        exec("COMMIT", what);
    } catch (...) {
        // SQLite ends the transaction itself after some errors, such as a full disk; autocommit is
        // then on again and a ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        restoreCommitted();
        throw;
    }
    committed_ = values_;
    pending_.clear();
    clearPending_ = false;
    if (creatingTable_) valuesTableReady_ = true;
    creatingTable_ = false;
}

void SaveDatabase::save() {
    if (options_.readOnly) throw std::runtime_error("the save " + path_ + " is open read-only");
    // Inside a group the values wait for commitGroup, so they land with the group's other writes
    // or not at all.
    if (depth_ > 0) return;
    if (pending_.empty() && !clearPending_) return;
    try {
        // IMMEDIATE takes the write lock now, waiting up to the 2000 ms set in tryOpen, so a
        // database locked by another writer fails here and not halfway through the writes.
        exec("BEGIN IMMEDIATE", "starting to save the values");
    } catch (...) {
        restoreCommitted();
        throw;
    }
    commitOrThrow("saving the values");
}

void SaveDatabase::beginGroup() {
    if (options_.readOnly) throw std::runtime_error("the save " + path_ + " is open read-only");
    // Only the outermost group opens a transaction; inner ones raise the count and join it.
    if (depth_++ > 0) return;
    // Changes made before the group (removals wait for a save) go with it.
    try {
        exec("BEGIN IMMEDIATE", "starting a game action");
    } catch (...) {
        // Without the reset the next group would take itself for an inner one and run with no
        // transaction. Values queued earlier stay queued.
        depth_ = 0;
        throw;
    }
}

void SaveDatabase::commitGroup() {
    if (depth_ == 0) return; // taken back already
    // With two nested groups the first call takes depth_ from 2 to 1 and writes nothing; the
    // second reaches 0 and commits. depth_ is already 0 if that commit throws, so a following
    // rollbackGroup does nothing.
    if (--depth_ > 0) return;
    commitOrThrow("committing a game action");
}

void SaveDatabase::rollbackGroup() noexcept {
    if (depth_ == 0) return;
    // One rollback at any level takes back the whole group; with depth_ at 0, the commitGroup
    // calls of the outer levels return without effect.
    depth_ = 0;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    restoreCommitted();
}

void SaveDatabase::importValues(const std::map<std::string, std::string>& values) {
    if (options_.readOnly) throw std::runtime_error("the save " + path_ + " is open read-only");
    // Started before the values in memory change, so a failure leaves them alone. SQLite does not
    // nest BEGIN, so this throws inside a group.
    exec("BEGIN IMMEDIATE", "starting to import the values");
    values_ = values;
    pending_.clear();
    for (auto& [k, v] : values)
        pending_[k] = v;
    // Keys that are stored but absent from `values` must go as well, so the old rows are deleted
    // before these are inserted.
    clearPending_ = true;
    commitOrThrow("importing the values");
}
