/*
 * Finds game files in a list of data folders and reads entries from SQLite archives. Archive wraps
 * one read-only database with an sqlar table and unpacks entries with zlib. Resources checks
 * relative paths, opens archives on first use and resolves a picture key to an archive entry or to
 * a PNG file. Pictures supplied through putSprite take precedence over both, and failed lookups
 * are remembered so they aren't repeated. Sizes come from the PNG header and are cached apart from
 * the bytes.
 */
#include "engine/Resources.h"

#include "engine/Services.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <stdexcept>
#include <zlib.h>

namespace eng {

// ---- Archive ----

Archive::Archive(const std::string& file) : file_(file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. The message is copied before the
        // close because it belongs to the handle, and the close is done here because the
        // destructor doesn't run after a throwing constructor.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open archive " + file + ": " + msg);
    }
    sqlite3_stmt* st = nullptr;
    // Only compiled, not run: opening alone may not read the file, and compiling fails if it isn't
    // a database or has no sqlar table.
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlar", -1, &st, nullptr) != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("not an archive: " + file + ": " + msg);
    }
    sqlite3_finalize(st);
}

Archive::~Archive() {
    if (db_) sqlite3_close(db_);
}

bool Archive::has(const std::string& entry) const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlar WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, entry.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

// Returns nothing when the entry doesn't exist and throws when it is too large or damaged. Each
// throw after the row is fetched finalizes the statement first.
std::optional<std::vector<unsigned char>> Archive::read(const std::string& entry) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT sz, data FROM sqlar WHERE name = ?1", -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error("archive " + file_ + ": " + sqlite3_errmsg(db_));
    sqlite3_bind_text(st, 1, entry.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::vector<unsigned char>> out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        sqlite3_int64 sz = sqlite3_column_int64(st, 0);
        int len = sqlite3_column_bytes(st, 1);
        // Checked before the buffer is sized, so a declared size over the limit allocates nothing.
        if (sz > kMaxEntryBytes || len > kMaxEntryBytes) {
            sqlite3_finalize(st);
            throw std::runtime_error("archive " + file_ + ": entry " + entry + " declares " +
                                     std::to_string(std::max<sqlite3_int64>(sz, len)) +
                                     " bytes, more than the " + std::to_string(kMaxEntryBytes) +
                                     " an entry may hold");
        }
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(st, 1));
        std::vector<unsigned char> bytes;
        // In an sqlar table, equal sizes mean the data is stored uncompressed. A negative size
        // also takes the bytes as they are.
        if (sz == len || sz < 0) {
            bytes.assign(data, data + len);
        } else {
            bytes.resize(static_cast<size_t>(sz));
            uLongf destLen = static_cast<uLongf>(sz);
            // The unpacked length must match exactly, so data that ends early counts as damage
            // too.
            if (uncompress(bytes.data(), &destLen, data, static_cast<uLong>(len)) != Z_OK ||
                destLen != uLongf(sz)) {
                sqlite3_finalize(st);
                throw std::runtime_error("archive " + file_ + ": entry " + entry + " is damaged");
            }
        }
        // The bytes were copied out of the column, whose memory is gone once the statement is
        // finalized.
        out = std::move(bytes);
    }
    sqlite3_finalize(st);
    return out;
}

std::vector<std::string> Archive::names() const {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT name FROM sqlar ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// Lists what read would refuse for size, using the same larger-of-two measure, without loading the
// entries.
std::vector<std::pair<std::string, long long>> Archive::oversized() const {
    std::vector<std::pair<std::string, long long>> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db_, "SELECT name, max(sz, length(data)) FROM sqlar WHERE max(sz, length(data)) > ?1 ORDER BY name",
        -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, kMaxEntryBytes);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
    return out;
}

// ---- Resources ----

bool Resources::staysInside(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string::npos) return false;
    for (size_t pos = 0; pos <= relative.size();) {
        size_t slash = relative.find('/', pos);
        if (slash == std::string::npos) slash = relative.size();
        if (relative.compare(pos, slash - pos, "..") == 0) return false;
        pos = slash + 1;
    }
    return true;
}

bool Resources::spriteKeyStaysInside(const std::string& key) {
    if (key.empty()) return true; // no picture
    if (key[0] != '@') return staysInside(key);
    // "@archive/entry": the archive is a file of the data folders' archive folder, the entry a name
    // in it.
    size_t slash = key.find('/');
    // The first slash ends the archive name: "@pics/a/b.png" checks "pics" and leaves "a/b.png". A
    // key without a slash, or with nothing before it, is refused.
    return slash != std::string::npos && staysInside(key.substr(1, slash - 1));
}

Resources::Resources(std::vector<std::string> dataDirs, std::string archiveFolder, ILog* log)
    : archiveFolder_(std::move(archiveFolder)), dirs_(std::move(dataDirs)), log_(log) {}

std::optional<std::string> Resources::findFile(const std::string& relative) const {
    if (!staysInside(relative)) return std::nullopt;
    // Folders are tried in order and the first one holding the file wins.
    for (auto& d : dirs_) {
        std::filesystem::path p = std::filesystem::path(d) / relative;
        std::error_code ec;
        // The error_code form doesn't throw, so a folder that can't be read counts as not having
        // the file.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> Resources::readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> Resources::readText(const std::string& resourcePath) const {
    // The extension is the outer choice: a .csv in the last folder beats a .txt in the first.
    for (const char* ext : {".csv", ".txt", ""}) {
        if (auto f = findFile(resourcePath + ext)) {
            std::ifstream in(*f, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return std::nullopt;
}

// The returned pointer belongs to archives_. A file that is found but can't be opened throws from
// the Archive constructor, and nothing is stored for it.
Archive* Resources::archive(const std::string& name) {
    auto it = archives_.find(name);
    if (it != archives_.end()) return it->second.get();
    std::string relative = archiveFolder_.empty() ? name : archiveFolder_ + "/" + name;
    auto file = findFile(relative);
    if (!file) {
        // The warning comes once per name, but the file is searched for again on each call.
        if (archiveMissing_.insert(name).second && log_) log_->warning("missing archive " + relative);
        return nullptr;
    }
    auto a = std::make_unique<Archive>(*file);
    Archive* raw = a.get();
    archives_[name] = std::move(a);
    return raw;
}

void Resources::missing(const std::string& key) {
    // insert reports true only for a new key, so each missing picture is logged once.
    if (reported_.insert(key).second && log_) log_->warning("missing picture \"" + key + "\"");
}

std::optional<std::vector<unsigned char>> Resources::spriteBytes(const std::string& key) {
    if (key.empty()) return std::nullopt;
    auto it = spriteCache_.find(key);
    if (it != spriteCache_.end()) {
        // A null entry marks a key that failed before. A filled one came from putSprite, and the
        // caller gets a copy.
        if (!it->second) return std::nullopt;
        return *it->second;
    }
    std::optional<std::vector<unsigned char>> bytes;
    if (key[0] == '@') {
        size_t slash = key.find('/');
        if (slash != std::string::npos) {
            if (Archive* a = archive(key.substr(1, slash - 1))) {
                try {
                    bytes = a->read(key.substr(slash + 1));
                } catch (const std::exception& e) {
                    // A damaged or oversized entry is logged and then handled as a missing
                    // picture.
                    if (log_) log_->warning(e.what());
                }
            }
        }
    } else if (auto f = findFile("Resources/" + key + ".png")) {
        bytes = readFileBytes(*f);
    }
    if (!bytes) {
        missing(key);
        // Later requests for this key stop at the cache, until putSprite replaces the entry.
        spriteCache_[key] = nullptr;
        return std::nullopt;
    }
    // Pictures from the data folders are read again when wanted (the renderer keeps what it
    // decoded): keeping every file's bytes would hold each picture ever shown for the whole run.
    return bytes;
}

void Resources::putSprite(const std::string& key, std::vector<unsigned char> png) {
    // The new picture may have other dimensions, so spriteSize has to read them again.
    sizeCache_.erase(key);
    spriteCache_[key] = std::make_shared<std::vector<unsigned char>>(std::move(png));
    // One counter for all keys: a generation is never reused, not even for another key.
    generations_[key] = ++lastGeneration_;
}

std::optional<Vec2> Resources::pngSize(const std::vector<unsigned char>& b) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature takes 8 bytes and the first chunk's length and type another 8, so width starts
    // at 16, height at 20, and 24 bytes are enough.
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return std::nullopt;
    auto be32 = [&](size_t o) {
        // The highest byte comes first: 00 00 01 00 gives 256.
        return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | b[o + 3];
    };
    return Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

std::optional<Vec2> Resources::spriteSize(const std::string& key) {
    auto it = sizeCache_.find(key);
    if (it != sizeCache_.end()) return it->second;
    auto bytes = spriteBytes(key);
    if (!bytes) return std::nullopt;
    auto s = pngSize(*bytes);
    // Only a size that was read is stored. Bytes that aren't a PNG are fetched and tested again on
    // the next call.
    if (s) sizeCache_[key] = *s;
    return s;
}

} // namespace eng
