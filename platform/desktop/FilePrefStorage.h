// The desktop preference storage: one journal file in the save folder.
//
// The file starts with a small header and holds checksummed records (set a key, remove a key);
// save() appends the changes since the last save in one write, and from time to time the whole
// state is written to a new file that atomically replaces the old one (compaction). A process
// killed at any instant therefore leaves either the old or the new content: a half-written
// record at the end fails its checksum and is not read.
//
// A damaged file (bad header, a record that fails its checksum) is kept under a timestamped name
// next to it, the damage is logged, and the storage starts from every record before the damage.
//
// All calls come from the game's main thread.
#pragma once

#include "engine/Services.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FilePrefStorage : public eng::IPrefStorage {
  public:
    static constexpr const char* kFileName = "prefs.journal";
    // The largest preference file read.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

    struct Options {
        // Read only: a damaged file is neither moved nor repaired, and save() throws (tools).
        bool readOnly = false;
        // The journal is compacted when it grows beyond this and beyond twice the live data.
        std::size_t compactAbove = 64 * 1024;
    };

    // Reads `folder`/prefs.journal (the folder is created on the first save). Throws
    // std::runtime_error when the file exists but cannot be read at all, or is a link, a FIFO,
    // a device or larger than kMaxFileBytes. No file is ever opened through a link.
    FilePrefStorage(std::string folder, eng::ILog* log);
    FilePrefStorage(std::string folder, eng::ILog* log, Options options);
    ~FilePrefStorage() override;
    FilePrefStorage(const FilePrefStorage&) = delete;
    FilePrefStorage& operator=(const FilePrefStorage&) = delete;

    bool has(const std::string& key) const override;
    std::string get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void removeAll() override;
    // Appends every change since the last save; throws std::runtime_error when the disk refuses
    // (the file is then left as it was before this save).
    void save() override;
    std::vector<std::string> keys() const override;

    const std::string& path() const { return path_; }
    // Where a damaged file was kept when this storage was opened ("" when it was sound).
    const std::string& damagedCopy() const { return damagedCopy_; }
    // What was found damaged when this storage was opened, read only or not ("" when sound).
    const std::string& damage() const { return damage_; }
    // Writes the whole state into a fresh file now.
    void compact();

  private:
    void load();
    void appendRecord(std::string& buf, char op, const std::string& key, const std::string& value) const;
    void openForAppend();
    void closeFile();
    void writeAll(int fd, const std::string& data);
    std::size_t liveBytes() const;

    std::string folder_, path_;
    eng::ILog* log_;
    Options options_;
    std::map<std::string, std::string> values_;
    std::string pending_;         // records not yet written
    bool rewritePending_ = false; // removeAll() since the last save: write a fresh file
    int fd_ = -1;
    std::uint64_t fileSize_ = 0;
    std::string damagedCopy_;
    std::string damage_;
};
