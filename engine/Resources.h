// Resources by path: text tables, sprites and packed archives. Files are looked up in the data
// folders in order; a missing picture is logged once and never crashes.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace eng {

class ILog;

// A read-only SQLite "sqlar" archive.
class Archive {
  public:
    // Throws std::runtime_error naming the file when it cannot be opened as an archive.
    explicit Archive(const std::string& file);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    // The largest entry read: a damaged or hostile archive may declare any size, and the
    // declared size is what is allocated.
    static constexpr long long kMaxEntryBytes = 64LL << 20;

    bool has(const std::string& entry) const;
    // The entry's bytes (decompressed); nothing when absent. Throws on a damaged entry or one
    // over kMaxEntryBytes.
    std::optional<std::vector<unsigned char>> read(const std::string& entry) const;
    std::vector<std::string> names() const;
    // Entries whose declared or stored size is over kMaxEntryBytes, with the larger of the two.
    std::vector<std::pair<std::string, long long>> oversized() const;
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    sqlite3* db_ = nullptr;
};

class Resources {
  public:
    // Archives are files of `archiveFolder` inside the data folders (empty: the data folders
    // themselves).
    Resources(std::vector<std::string> dataDirs, std::string archiveFolder, ILog* log);
    const std::vector<std::string>& dataDirs() const { return dirs_; }

    // First existing file of a relative path in the data folders; nothing for a path that could
    // lead outside them (absolute, or with a ".." part).
    std::optional<std::string> findFile(const std::string& relative) const;
    // Whether a relative path stays inside the folder it is taken from.
    static bool staysInside(const std::string& relative);
    // Whether a sprite key ("Arm/weapon3", "@bgasset/bg_1_1") names a picture inside the data
    // folders.
    static bool spriteKeyStaysInside(const std::string& key);
    // A text table by resource path ("Master/arm_master" -> Master/arm_master.csv, or .txt).
    std::optional<std::string> readText(const std::string& resourcePath) const;
    // An archive from <data>/<archive folder>/<name>, opened once and kept. Nothing when absent.
    Archive* archive(const std::string& name);

    // Sprites: "Arm/weapon3" is Resources/Arm/weapon3.png; "@bgasset/bg_1_1" is an archive entry.
    // Read from the data folders at every call; what putSprite registered is kept.
    std::optional<std::vector<unsigned char>> spriteBytes(const std::string& key);
    // Native size in pixels (from the PNG header); nothing for a missing sprite.
    std::optional<Vec2> spriteSize(const std::string& key);
    bool hasSprite(const std::string& key) { return spriteSize(key).has_value(); }
    // Registers picture bytes under a key (screen captures, generated pictures), replacing what
    // the key held before.
    void putSprite(const std::string& key, std::vector<unsigned char> png);
    // Changes whenever putSprite replaces the key's picture (0 for a key never put), so that
    // whoever keeps something made from the picture (a renderer's texture) can tell it is stale.
    std::uint64_t spriteGeneration(const std::string& key) const {
        auto it = generations_.find(key);
        return it == generations_.end() ? 0 : it->second;
    }

    static std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path);
    static std::optional<Vec2> pngSize(const std::vector<unsigned char>& bytes);

  private:
    std::string archiveFolder_;
    void missing(const std::string& key);
    std::vector<std::string> dirs_;
    ILog* log_;
    std::map<std::string, std::unique_ptr<Archive>> archives_;
    std::set<std::string> archiveMissing_;
    std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> spriteCache_;
    std::map<std::string, Vec2> sizeCache_;
    std::map<std::string, std::uint64_t> generations_;
    std::uint64_t lastGeneration_ = 0;
    std::set<std::string> reported_;
};

} // namespace eng
