/*
 * Turns the live save into a standalone SQLite file and back. On the way out, fileBytes snapshots
 * the open database into memory, adds a description with a digest of the contents, checks the copy
 * and serializes it; replaceFile then puts the finished bytes in place. On the way in, readFile
 * loads a file into memory, refuses it at the first check that fails, and returns a Loaded owning
 * a database stripped of the file's marks, which restore copies over the save. contentDigest runs
 * on both sides, so changing what it feeds makes files written earlier look damaged.
 */
#include "persistence/SaveBackup.h"

#include "engine/Files.h"
#include "persistence/SaveDatabase.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace savefile {

// Fifteen characters plus the terminating NUL make the 16 bytes a SQLite file starts with;
// readFile compares all of them.
constexpr const char kSqliteHeader[16] = "SQLite format 3";

// A SQLite connection closed when it goes out of scope.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
    // Hands the handle to the caller, who must close it; clearing db keeps the destructor from
    // closing it too.
    sqlite3* release() {
        sqlite3* out = db;
        db = nullptr;
        return out;
    }
};

std::string errorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

void openMemory(Connection& c) {
    if (sqlite3_open_v2(":memory:", &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open a database in memory: " + errorOf(c.db));
    sqlite3_extended_result_codes(c.db, 1);
}

void run(sqlite3* db, const std::string& sql, const std::string& what) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(what + ": " + errorOf(db));
}

// The whole of `from`'s main database copied into `to`'s, with the online backup API in one step:
// a consistent snapshot of the source, written as one transaction of the destination.
void copyDatabase(sqlite3* from, sqlite3* to, const std::string& what) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) throw std::runtime_error(what + ": " + errorOf(to));
    int rc;
    do {
        // A page count of -1 asks for all remaining pages in this call. Busy and locked are
        // passing states: the loop pauses 20 ms and tries again, while any other error ends it.
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Finishing comes before the check because it frees the backup object on both outcomes; when
    // the copy did not reach SQLITE_DONE it also rolls the destination back.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) throw std::runtime_error(what + ": " + sqlite3_errstr(rc));
}

// The first column of the first row of `sql`, as text ("" for no row).
std::string firstText(sqlite3* db, const std::string& sql, int* rcOut = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::string out;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out = p ? p : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    // An empty result can mean no row, an empty value or a failed query; rcOut lets a caller tell
    // the failure apart, being SQLITE_OK for the first two.
    if (rcOut) *rcOut = rc;
    return out;
}

std::string infoTable() {
    return std::string("\"") + SaveBackup::kInfoTable + "\"";
}

// A digest of everything a save file holds besides its description: every table's statement and
// every row, in order. Damage that the integrity check cannot see (a changed byte inside a stored
// value) changes it.
std::string contentDigest(sqlite3* db) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot compute the save file's digest");
    // Each item goes in as kind, length, bytes. The length keeps "ab", "c" apart from "a", "bc",
    // and the kind keeps the integer 1 apart from the text "1".
    auto feed = [&](char kind, const void* data, size_t n) {
        std::uint64_t len = n;
        EVP_DigestUpdate(ctx.get(), &kind, 1);
        EVP_DigestUpdate(ctx.get(), &len, sizeof len);
        if (n) EVP_DigestUpdate(ctx.get(), data, n);
    };
    std::vector<std::pair<std::string, std::string>> tables;
    sqlite3_stmt* st = nullptr;
    // The description table is left out because it stores the digest itself and, in fileBytes,
    // already exists when the digest is taken. Sorting by name makes the result independent of the
    // order of creation.
    std::string list = "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name <> '" +
                       std::string(SaveBackup::kInfoTable) + "' ORDER BY name";
    if (sqlite3_prepare_v2(db, list.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot read the tables: " + errorOf(db));
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int col) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(p ? p : "");
        };
        tables.emplace_back(text(0), text(1));
    }
    sqlite3_finalize(st);
    for (auto& [name, sql] : tables) {
        feed('T', name.data(), name.size());
        feed('S', sql.data(), sql.size());
        // Quotes inside a table name are doubled for SQL: a"b becomes "a""b".
        std::string quoted = "\"";
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        // Rowid order gives the same sequence for the copy and for the file read back, since
        // copying whole pages keeps the rowids.
        if (sqlite3_prepare_v2(db, ("SELECT * FROM " + quoted + " ORDER BY rowid").c_str(), -1, &st,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot read " + name + ": " + errorOf(db));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            feed('R', nullptr, 0);
            for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
                int type = sqlite3_column_type(st, i);
                if (type == SQLITE_NULL) {
                    feed('N', nullptr, 0);
                } else if (type == SQLITE_INTEGER) {
                    sqlite3_int64 v = sqlite3_column_int64(st, i);
                    feed('I', &v, sizeof v);
                } else if (type == SQLITE_FLOAT) {
                    double v = sqlite3_column_double(st, i);
                    feed('F', &v, sizeof v);
                } else {
                    const void* p = sqlite3_column_blob(st, i);
                    feed(type == SQLITE_TEXT ? 'X' : 'B', p, size_t(sqlite3_column_bytes(st, i)));
                }
            }
        }
        sqlite3_finalize(st);
        // A read that stops early must not pass as a shorter table, so only SQLITE_DONE is
        // accepted.
        if (rc != SQLITE_DONE) throw std::runtime_error("cannot read " + name + ": " + sqlite3_errstr(rc));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &size);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// The bytes of a save file of the database open on `save`.
std::string fileBytes(sqlite3* save, const std::string& gameVersion) {
    // The changes below are made to a copy in memory, so the player's save never gets the
    // description table or the marks.
    Connection copy;
    openMemory(copy);
    copyDatabase(save, copy.db, "cannot read the save");
    run(copy.db,
        "CREATE TABLE " + infoTable() + "(\"Key\" text primary key not null, \"Value\" text not null)",
        "cannot write the save file's description");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(copy.db, ("INSERT INTO " + infoTable() + " VALUES (?1, ?2)").c_str(), -1, &st,
                           nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot write the save file's description: " + errorOf(copy.db));
    // The digest is computed while this array is built, before any row is inserted. The rows hold
    // no time of writing, which lets takeRolling compare whole files for equality.
    const std::pair<const char*, std::string> rows[] = {{"game", "Zarvok"},
                                                        {"format", std::to_string(SaveBackup::kFormat)},
                                                        {"game_version", gameVersion},
                                                        {"content_sha256", contentDigest(copy.db)}};
    for (auto& [key, value] : rows) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            throw std::runtime_error("cannot write the save file's description: " + errorOf(copy.db));
        }
    }
    sqlite3_finalize(st);
    run(copy.db,
        "PRAGMA application_id = " + std::to_string(SaveBackup::kApplicationId) +
            "; PRAGMA user_version = " + std::to_string(SaveBackup::kFormat),
        "cannot mark the save file");
    if (firstText(copy.db, "PRAGMA quick_check") != "ok")
        throw std::runtime_error("the copy of the save does not pass its integrity check");
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(copy.db, "main", &size, 0);
    if (!data) throw std::runtime_error("cannot copy the save out of memory");
    std::string bytes(reinterpret_cast<const char*>(data), size_t(size));
    sqlite3_free(data);
    // The save itself is kept with a write-ahead log; the file stands alone (rollback journal).
    if (bytes.size() > 19) bytes[18] = bytes[19] = 1;
    return bytes;
}

std::string errnoText() {
    return std::strerror(errno);
}

// Writes `bytes` to `path`: under a temporary name beside it, created exclusively, synced, renamed
// over `path`; the folder synced after. A folder, FIFO or device at `path` is refused.
void replaceFile(const std::string& path, const std::string& bytes) {
    struct stat st {};
    // A symbolic link passes, because the rename below replaces the link and leaves its target
    // alone; a path that does not exist passes too.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        throw std::runtime_error("cannot write " + path + ": it is not a regular file");
    fs::path target(path);
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system, where it is atomic. For out/a.db and process 42 the name is out/.a.db.tmp-42; a bare
    // a.db uses the folder ".".
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmp =
        (folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()))).string();
    ::unlink(tmp.c_str()); // one of ours from a killed run (a link is removed, never followed)
    int fd = eng::openPrivateFile(tmp, O_WRONLY | O_CREAT | O_EXCL);
    auto failWith = [&](const std::string& why) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + path + ": " + why);
    };
    // write may take fewer bytes than asked, so the loop goes on from `done`: with 10 bytes and a
    // first write of 4, the second call offers the 6 from offset 4. Zero counts as a failure, or
    // the loop could spin forever.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failWith(n < 0 ? errnoText() : "nothing written");
        done += size_t(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) failWith(errnoText());
    if (::close(fd) != 0) {
        std::string why = errnoText();
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + path + ": " + why);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = errnoText();
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + path + ": " + why);
    }
    // Syncing the folder makes the rename itself durable. The new file is already in place, so a
    // failure here is ignored.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Local time to the second plus three digits of milliseconds (7 ms gives -007). Fixed widths with
// the year first let rollingBackups order the files by sorting their names.
std::string fileNameStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char full[64];
    std::snprintf(full, sizeof full, "%s-%03d", buf, int(ms));
    return full;
}

// Prefix and suffix take 12 characters, so "mossgate-.db" with no stamp is refused. The temporary
// names of replaceFile start with a dot and do not match either.
bool isBackupName(const std::string& name) {
    return name.size() > 12 && name.rfind("mossgate-", 0) == 0 && name.substr(name.size() - 3) == ".db";
}

// The backups folder of a save folder ("" when there is none and `create` is false), created
// 0700; a link or a file in its place is refused.
std::string backupFolder(const std::string& saveDir, bool create) {
    std::string dir = (fs::path(saveDir) / SaveBackup::kFolderName).string();
    struct stat st {};
    // Only a missing folder is reported as "". Any other lstat error leaves st zeroed, and the
    // S_ISDIR test below then throws.
    if (!create && ::lstat(dir.c_str(), &st) != 0 && errno == ENOENT) return {};
    if (create) {
        eng::makePrivateSubfolder(dir);
        return dir;
    }
    if (!S_ISDIR(st.st_mode))
        throw std::runtime_error(dir + " is a link or a file, not the folder of the backups");
    return dir;
}

// A file that cannot be read gives "", which never equals the bytes of a real save file, so
// takeRolling writes a fresh backup instead of failing.
std::string readWhole(const std::string& path) {
    try {
        return eng::readPrivateFile(path, SaveBackup::kMaxFileBytes);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace savefile

// ---- writing -----------------------------------------------------------------------------------

void SaveBackup::writeFile(sqlite3* save, const std::string& file, const std::string& gameVersion) {
    savefile::replaceFile(file, savefile::fileBytes(save, gameVersion));
}

std::vector<std::string> SaveBackup::rollingBackups(const std::string& saveDir) {
    std::vector<std::string> out;
    std::string dir = savefile::backupFolder(saveDir, false);
    std::error_code ec;
    if (dir.empty()) return out;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        // is_regular_file follows links, hence the separate link test: takeRolling deletes from
        // this list, so it must hold only plain files with matching names.
        if (savefile::isBackupName(name) && e.is_regular_file(ec) && !e.is_symlink(ec))
            out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string SaveBackup::takeRolling(sqlite3* save, const std::string& saveDir,
                                    const std::string& gameVersion) {
    std::string dir = savefile::backupFolder(saveDir, true);
    // The copy is built and written before old backups are removed, so a failure on the way throws
    // with the kept ones untouched.
    std::string bytes = savefile::fileBytes(save, gameVersion);
    auto existing = rollingBackups(saveDir);
    // A start that finds the save as the last one left it adds no copy: the kept copies stay
    // the last kKept different saves.
    if (!existing.empty() && savefile::readWhole(existing.back()) == bytes) return existing.back();
    std::string path;
    // A name already taken, even by a dangling link, is retried after 1 ms, when the stamp has
    // moved on; past 2000 retries it gives up.
    for (int bump = 0;; ++bump) {
        path = (fs::path(dir) / ("mossgate-" + savefile::fileNameStamp() + ".db")).string();
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec))) break;
        if (bump > 2000) throw std::runtime_error("cannot name a new backup in " + dir);
        ::usleep(1000);
    }
    savefile::replaceFile(path, bytes);
    existing.push_back(path);
    std::error_code ec;
    // Removes from the front, where the oldest names are. With 3 kept and 4 listed, index 0 goes
    // (0 + 3 < 4) and index 1 ends the loop (1 + 3 = 4). A failed removal is ignored.
    for (size_t i = 0; i + kKept < existing.size(); ++i)
        fs::remove(existing[i], ec);
    return path;
}

// ---- reading -----------------------------------------------------------------------------------

SaveBackup::Loaded::~Loaded() {
    if (db_) sqlite3_close_v2(db_);
}

SaveBackup::Loaded::Loaded(Loaded&& other) noexcept
    : db_(other.db_), format_(other.format_), gameVersion_(std::move(other.gameVersion_)) {
    // The moved-from object must not close the database that now belongs to this one.
    other.db_ = nullptr;
}

// Returns an empty list when the query cannot be prepared; readFile has already checked that the
// values table exists.
std::vector<std::string> SaveBackup::Loaded::storedTexts() const {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT \"Value\" FROM \"") + SaveDatabase::kValuesTable + "\"";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out.emplace_back(p ? p : "", size_t(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    return out;
}

// The checks go from cheap to thorough: header and mark on the raw bytes, then SQLite's integrity
// check, the description, the format, the digest and the values table. The order decides the
// message: a file of a newer format is named as such before the digest could call it damaged.
SaveBackup::Loaded SaveBackup::readFile(const std::string& file) {
    std::string bytes;
    try {
        bytes = eng::readRegularFile(file, kMaxFileBytes, "save file");
    } catch (const std::exception& e) {
        throw SaveImportError(e.what());
    }
    const std::string notOurs = file + " is not a Zarvok save file (`zarvok save export FILE` writes one)";
    // A SQLite header is 100 bytes long; this size check keeps the reads at offset 68 and the
    // writes at 18 and 19 in bounds.
    if (bytes.size() < 100 || std::memcmp(bytes.data(), savefile::kSqliteHeader, 16) != 0)
        throw SaveImportError(notOurs + ": it is not a SQLite database");
    // Header numbers are stored high byte first: 5A 52 56 4B reads as 0x5A52564B. The application
    // id is the number at offset 68.
    auto be32 = [&](size_t at) {
        auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return std::int32_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
                            std::uint32_t(p[3]));
    };
    if (be32(68) != kApplicationId) throw SaveImportError(notOurs + ": it is another program's database");
    // Read from memory, as a file that stands alone.
    bytes[18] = bytes[19] = 1;

    Loaded out;
    savefile::Connection c;
    savefile::openMemory(c);
    // The buffer must come from SQLite's allocator, because SQLITE_DESERIALIZE_FREEONCLOSE hands
    // it to SQLite, which frees it even when the call fails.
    auto* data = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!data) throw SaveImportError("cannot read " + file + ": out of memory");
    std::memcpy(data, bytes.data(), bytes.size());
    if (sqlite3_deserialize(c.db, "main", data, sqlite3_int64(bytes.size()), sqlite3_int64(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        throw SaveImportError("cannot read " + file + ": " + savefile::errorOf(c.db));
    const std::string damaged = file + " is damaged and cannot be imported";
    int rc = SQLITE_OK;
    std::string check = savefile::firstText(c.db, "PRAGMA integrity_check", &rc);
    if (rc != SQLITE_OK) throw SaveImportError(damaged + " (" + sqlite3_errstr(rc) + ")");
    if (check != "ok") throw SaveImportError(damaged + " (integrity check: " + check + ")");

    // A number that cannot be read becomes 0 through atoi and is refused by the format_ < 1 test.
    out.format_ = std::atoi(savefile::firstText(c.db, "PRAGMA user_version").c_str());
    std::string info = "SELECT \"Value\" FROM " + savefile::infoTable() + " WHERE \"Key\" = ";
    std::string game = savefile::firstText(c.db, info + "'game'", &rc);
    if (rc != SQLITE_OK || game != "Zarvok" || out.format_ < 1)
        throw SaveImportError(notOurs + ": it lacks the description of a save file");
    out.gameVersion_ = savefile::firstText(c.db, info + "'game_version'");
    if (out.format_ > kFormat)
        throw SaveImportError(file + " was written by a newer Zarvok (version " + out.gameVersion_ +
                              ", save format " + std::to_string(out.format_) +
                              "; this one reads save files up "
                              "to format " +
                              std::to_string(kFormat) + "): import it with that version or a later one");
    std::string digest;
    try {
        digest = savefile::contentDigest(c.db);
    } catch (const std::exception& e) {
        throw SaveImportError(damaged + " (" + e.what() + ")");
    }
    if (digest != savefile::firstText(c.db, info + "'content_sha256'"))
        throw SaveImportError(damaged + " (its contents do not match the digest written with them)");
    std::string values = std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '") +
                         SaveDatabase::kValuesTable + "'";
    if (savefile::firstText(c.db, values) != "1")
        throw SaveImportError(damaged + " (it holds no stored values)");
    // What goes into the save: the save as it was exported, without the file's own marks.
    savefile::run(
        c.db, "DROP TABLE " + savefile::infoTable() + "; PRAGMA application_id = 0; PRAGMA user_version = 0",
        "cannot read " + file);
    // Ownership passes only after the last check; until here c closes the database on a throw.
    out.db_ = c.release();
    return out;
}

void SaveBackup::restore(const Loaded& loaded, const std::string& saveDir, eng::ILog& log) {
    eng::makePrivateFolder(saveDir);
    std::string path = (fs::path(saveDir) / SaveDatabase::kFileName).string();
    std::string movedAside;
    savefile::Connection save;
    // This creates the save when there is none and moves a damaged one aside first, so an import
    // also works over a broken save.
    save.db = SaveDatabase::openConnection(path, log, &movedAside);
    savefile::copyDatabase(loaded.db(), save.db, "cannot replace the save " + path);
    // The copy is already committed here, so this reports a bad result but does not bring the old
    // save back.
    if (savefile::firstText(save.db, "PRAGMA quick_check") != "ok")
        throw std::runtime_error("the imported save " + path + " does not pass its integrity check");
}
