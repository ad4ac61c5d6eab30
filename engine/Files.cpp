/*
 * Creates, opens, reads and writes files with plain POSIX calls, checking what kind of thing lies
 * at a path before its content is used. Openers inspect the descriptor they already hold, so a
 * path swapped afterwards changes nothing, while the folder functions and securePrivateFile have
 * only the path and work with lstat or stat. Both whole-file readers end in readAll, which takes
 * over the descriptor and closes it. Failures surface as std::runtime_error with the path in the
 * message.
 */
#include "engine/Files.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

// All group and other permission bits; a mode that has one of them set is looser than owner-only.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

std::runtime_error linkRefused(const std::string& path) {
    return std::runtime_error(path + " is a link; files of the save folder are never opened through a link "
                                     "(remove it and start again)");
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

} // namespace

void makePrivateFolder(const std::string& path) {
    std::error_code ec;
    fs::path folder(path);
    // An error here goes unread: if a parent is still missing, the mkdir below fails and reports
    // it.
    if (folder.has_parent_path() && !folder.parent_path().empty())
        fs::create_directories(folder.parent_path(), ec);
    // EEXIST is no failure yet, since the stat that follows decides whether the existing entry is
    // a folder.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create the folder " + path + ": " + std::strerror(errno));
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("cannot create the folder " + path + ": " +
                                 (errno ? std::strerror(errno) : "something else is in its place"));
    // Only a folder of our own, and never a shared one such as /tmp (sticky).
    if ((st.st_mode & kOthersBits) && st.st_uid == ::geteuid() && !(st.st_mode & S_ISVTX))
        ::chmod(path.c_str(), st.st_mode & ~kOthersBits & 07777);
}

void makePrivateSubfolder(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, whereas the stat in makePrivateFolder would follow it and
    // accept a link to a folder.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        if (S_ISLNK(st.st_mode)) throw linkRefused(path);
        throw std::runtime_error("cannot create the folder " + path + ": it is " + kindOf(st.st_mode));
    }
    makePrivateFolder(path);
    // Whatever was put in its place meanwhile is looked at once more.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (S_ISLNK(st.st_mode)) throw linkRefused(path);
        throw std::runtime_error("cannot create the folder " + path);
    }
}

int openPrivateFile(const std::string& path, int flags) {
    // O_NONBLOCK: opening a FIFO planted in the file's place must not wait for a writer.
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        // Saved first, because the lstat below may overwrite errno.
        int err = errno;
        struct stat st {};
        // With O_CREAT and O_EXCL a link in the way fails as EEXIST rather than ELOOP, so the path
        // is looked at again to name the link in the message.
        if (err == ELOOP || (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))) throw linkRefused(path);
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("cannot open " + path + ": it is " + kindOf(st.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Drops only the group and other bits: 0644 becomes 0600, and 0600 is left alone.
    if (st.st_mode & kOthersBits) ::fchmod(fd, st.st_mode & ~kOthersBits & 07777);
    return fd;
}

void writeNewPrivateFile(const std::string& path, const std::string& bytes) {
    // O_EXCL makes the open fail when the name is already taken, so the loop below always starts
    // on an empty file.
    int fd = openPrivateFile(path, O_WRONLY | O_CREAT | O_EXCL);
    // One write may take fewer bytes than asked, so the loop resumes at `done` until all are out;
    // empty `bytes` skips it and leaves an empty file.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk instead of
            // looping forever.
            int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(err));
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

namespace {

// Owns `fd` from here on and closes it on each way out, errors included. `head` is the start of
// every error message, so both callers keep their own wording.
std::string readAll(int fd, std::size_t maxBytes, const std::string& head) {
    std::string text;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            throw std::runtime_error(head + std::strerror(err));
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same bound.
        if (text.size() > maxBytes) {
            ::close(fd);
            throw std::runtime_error(head + "it holds more than the " + std::to_string(maxBytes) +
                                     " bytes it may hold");
        }
    }
    ::close(fd);
    return text;
}

} // namespace

std::string readPrivateFile(const std::string& path, std::size_t maxBytes) {
    return readAll(openPrivateFile(path, O_RDONLY), maxBytes, "cannot read " + path + ": ");
}

// Works by path and leaves no descriptor open, since the library opens the file itself later. A
// missing file is no error when `create` is false.
void securePrivateFile(const std::string& path, bool create) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
        if (!create) return;
        // Exclusively: whatever appeared meanwhile is looked at again below.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            // The new file is empty and was created with no group or other bits, so the checks
            // below have nothing left to do.
            return;
        }
        if (errno != EEXIST) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
        // Refills `st`, which the failed first lstat left unusable, so that the checks below judge
        // the entry that won the race.
        if (::lstat(path.c_str(), &st) != 0)
            throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
    if (S_ISLNK(st.st_mode)) throw linkRefused(path);
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error("cannot open " + path + ": it is " + kindOf(st.st_mode));
    if (st.st_mode & kOthersBits) ::chmod(path.c_str(), st.st_mode & ~kOthersBits & 07777);
}

// Unlike openPrivateFile, this follows links and leaves the file's permissions as they are.
std::string readRegularFile(const std::string& path, std::size_t maxBytes, const std::string& what) {
    std::string head = "cannot read " + what + " " + path + ": ";
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw std::runtime_error(head + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error(head + "it is " + kindOf(st.st_mode) + ", not a file");
    }
    // Refuses an oversized file before reading any of it; readAll applies the limit again to the
    // bytes that really arrive.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        throw std::runtime_error(head + "it holds " + std::to_string(st.st_size) + " bytes, more than the " +
                                 std::to_string(maxBytes) + " bytes it may hold");
    }
    return readAll(fd, maxBytes, head);
}

std::string fileTimestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Only picks a name and creates or moves nothing. If X.damaged-20270101-090300 is taken, the next
// try ends in -2, then -3.
std::string damagedCopyName(const std::string& path) {
    std::error_code ec;
    std::string aside = path + ".damaged-" + fileTimestamp();
    // The stamp is taken anew each round, and an error from exists() counts as a free name, which
    // ends the loop.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path + ".damaged-" + fileTimestamp() + "-" + std::to_string(n);
    return aside;
}

} // namespace eng
