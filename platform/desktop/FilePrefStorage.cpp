#include "platform/desktop/FilePrefStorage.h"

#include "engine/Files.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kHeader[8] = {'Z', 'K', 'P', 'R', 'E', 'F', '1', '\n'};
constexpr char kSet = 'S';
constexpr char kRemove = 'R';
// Sanity bound on one key or value; anything larger is damage, not data.
constexpr std::uint32_t kMaxField = 16u * 1024 * 1024;
// The unit in which the kernel copies writes into a file (the smallest page).
constexpr std::uint64_t kPageSize = 4096;

void putU32(std::string& buf, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        buf.push_back(char((v >> (8 * i)) & 0xff));
}

std::uint32_t getU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::string errnoText() {
    return std::strerror(errno);
}

} // namespace

FilePrefStorage::FilePrefStorage(std::string folder, eng::ILog* log)
    : FilePrefStorage(std::move(folder), log, {}) {}

FilePrefStorage::FilePrefStorage(std::string folder, eng::ILog* log, Options options)
    : folder_(std::move(folder)), path_((fs::path(folder_) / kFileName).string()), log_(log),
      options_(options) {
    load();
}

FilePrefStorage::~FilePrefStorage() {
    // Nothing is written here: unsaved changes are lost as they would be in a killed process.
    closeFile();
}

// ---- reading ---------------------------------------------------------------------------------

void FilePrefStorage::load() {
    std::error_code ec;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 && errno == ENOENT) return;
    // Never through a link, only a regular file, of a bounded size (a FIFO or a device planted
    // in its place would hang the reader or never end).
    std::string data = eng::readPrivateFile(path_, kMaxFileBytes);

    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    size_t n = data.size(), pos = 0;
    std::string problem;
    if (n < sizeof kHeader || std::memcmp(p, kHeader, sizeof kHeader) != 0) {
        problem = "it does not start with the preference file header";
    } else {
        pos = sizeof kHeader;
        while (pos < n) {
            if (n - pos < 9) {
                problem = "a record is cut short";
                break;
            }
            char op = char(p[pos]);
            std::uint32_t klen = getU32(p + pos + 1), vlen = getU32(p + pos + 5);
            if ((op != kSet && op != kRemove) || klen > kMaxField || vlen > kMaxField) {
                problem = "a record has a bad header";
                break;
            }
            size_t total = 9 + size_t(klen) + vlen + 4;
            if (n - pos < total) {
                problem = "a record is cut short";
                break;
            }
            std::uint32_t crc = getU32(p + pos + total - 4);
            if (crc != std::uint32_t(crc32(0, p + pos, uInt(total - 4)))) {
                problem = "a record fails its checksum";
                break;
            }
            std::string key(data, pos + 9, klen);
            if (op == kSet)
                values_[key] = data.substr(pos + 9 + klen, vlen);
            else
                values_.erase(key);
            pos += total;
        }
    }
    fileSize_ = n;
    if (problem.empty()) return;

    std::string summary = "preference file " + path_ + " is damaged at byte " + std::to_string(pos) + " (" +
                          problem + "); starting from the " + std::to_string(values_.size()) +
                          " values before it";
    damage_ = summary;
    if (options_.readOnly) {
        if (log_) log_->warning(summary);
        return;
    }
    // Keep the damaged file for inspection: a hard link costs nothing and leaves the original in
    // place until the repaired file atomically replaces it.
    std::string aside = eng::damagedCopyName(path_);
    if (::link(path_.c_str(), aside.c_str()) != 0) {
        fs::copy_file(path_, aside, ec);
        if (ec) aside.clear();
    }
    damagedCopy_ = aside;
    if (log_)
        log_->warning(summary +
                      (aside.empty() ? "; the damaged file could not be kept" : "; kept as " + aside));
    try {
        compact();
    } catch (const std::exception& e) {
        // The next save writes a fresh file instead of appending behind the damage.
        rewritePending_ = true;
        if (log_) log_->warning(std::string("preference file not repaired yet: ") + e.what());
    }
}

bool FilePrefStorage::has(const std::string& key) const {
    return values_.count(key) > 0;
}

std::string FilePrefStorage::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::vector<std::string> FilePrefStorage::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (auto& kv : values_)
        out.push_back(kv.first);
    return out;
}

// ---- changing --------------------------------------------------------------------------------

void FilePrefStorage::appendRecord(std::string& buf, char op, const std::string& key,
                                   const std::string& value) const {
    if (key.size() > kMaxField || value.size() > kMaxField)
        throw std::invalid_argument("preference key or value too long");
    size_t start = buf.size();
    buf.push_back(op);
    putU32(buf, std::uint32_t(key.size()));
    putU32(buf, std::uint32_t(value.size()));
    buf += key;
    buf += value;
    putU32(buf, std::uint32_t(
                    crc32(0, reinterpret_cast<const Bytef*>(buf.data() + start), uInt(buf.size() - start))));
}

void FilePrefStorage::set(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    appendRecord(pending_, kSet, key, value);
    values_[key] = value;
}

void FilePrefStorage::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    appendRecord(pending_, kRemove, key, "");
}

void FilePrefStorage::removeAll() {
    values_.clear();
    pending_.clear();
    rewritePending_ = true;
}

std::size_t FilePrefStorage::liveBytes() const {
    std::size_t n = sizeof kHeader;
    for (auto& [k, v] : values_)
        n += 13 + k.size() + v.size();
    return n;
}

void FilePrefStorage::save() {
    if (options_.readOnly) throw std::runtime_error("the preference file " + path_ + " is open read-only");
    if (rewritePending_) {
        compact();
        return;
    }
    if (pending_.empty()) return;
    // A kill must never leave the file torn. Creating the file and then writing it could leave it
    // empty, and an append that crosses a page of the file can be cut short: the kernel copies a
    // write page by page and gives up between two pages when the process is being killed. Both
    // cases write the whole file under a temporary name and rename it instead; an append within
    // one page is all there or not there at all.
    if (fileSize_ == 0 || fileSize_ % kPageSize + pending_.size() > kPageSize) {
        compact();
        return;
    }
    openForAppend();
    std::string data = fileSize_ == 0 ? std::string(kHeader, sizeof kHeader) + pending_ : pending_;
    writeAll(fd_, data);
    fileSize_ += data.size();
    pending_.clear();
    if (fileSize_ > options_.compactAbove && fileSize_ > 2 * liveBytes()) compact();
}

void FilePrefStorage::compact() {
    if (options_.readOnly) throw std::runtime_error("the preference file " + path_ + " is open read-only");
    eng::makePrivateFolder(folder_);
    std::string data(kHeader, sizeof kHeader);
    for (auto& [k, v] : values_)
        appendRecord(data, kSet, k, v);
    std::string tmp = path_ + ".tmp";
    // Created exclusively: a stale one of a killed run is removed first (a link in its place is
    // removed, never followed).
    ::unlink(tmp.c_str());
    int fd = eng::openPrivateFile(tmp, O_WRONLY | O_CREAT | O_EXCL);
    try {
        writeAll(fd, data);
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::string why = errnoText();
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot replace the preference file " + path_ + ": " + why);
    }
    closeFile(); // the old descriptor points at the replaced file
    fileSize_ = data.size();
    pending_.clear();
    rewritePending_ = false;
}

void FilePrefStorage::openForAppend() {
    if (fd_ >= 0) return;
    eng::makePrivateFolder(folder_);
    fd_ = eng::openPrivateFile(path_, O_WRONLY | O_CREAT | O_APPEND);
    struct stat st {};
    if (::fstat(fd_, &st) == 0) fileSize_ = std::uint64_t(st.st_size);
}

void FilePrefStorage::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void FilePrefStorage::writeAll(int fd, const std::string& data) {
    off_t before = ::lseek(fd, 0, SEEK_END);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            std::string why = w < 0 ? errnoText() : "nothing written";
            // Take back a partial record so the file stays readable to its end.
            if (before >= 0) {
                int ignored = ::ftruncate(fd, before);
                (void)ignored;
            }
            throw std::runtime_error("cannot write the preference file " + path_ + ": " + why);
        }
        done += size_t(w);
    }
}
