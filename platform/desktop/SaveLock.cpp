#include "platform/desktop/SaveLock.h"

#include "engine/Files.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string inUseText(const std::string& folder, long pid) {
    return "another Zarvok is already using the save folder " + folder +
           (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
           "; close that game first, or give this one another folder with --save-dir DIR";
}

// The process id the holder wrote; 0 when the file is empty or being rewritten.
long readHolderPid(int fd) {
    char buf[32];
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    long pid = 0;
    auto [end, ec] = std::from_chars(buf, buf + n, pid);
    if (ec != std::errc() || end == buf || pid <= 0) return 0;
    return pid;
}

int lockNow(int fd) {
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

} // namespace

SaveFolderInUse::SaveFolderInUse(std::string folder, long holderPid)
    : std::runtime_error(inUseText(folder, holderPid)), folder_(std::move(folder)), holderPid_(holderPid) {}

SaveLock::SaveLock(const std::string& folder)
    : folder_(folder), path_((fs::path(folder) / kFileName).string()) {
    eng::makePrivateFolder(folder);

    // Another opener may remove and recreate the file between our open and our lock; what counts
    // is a lock on the file that is in the folder now, so check that and try again if it moved.
    for (int attempt = 0;; ++attempt) {
        int fd = eng::openPrivateFile(path_, O_RDWR | O_CREAT);
        if (int err = lockNow(fd); err != 0) {
            long pid = err == EWOULDBLOCK ? readHolderPid(fd) : 0;
            ::close(fd);
            if (err == EWOULDBLOCK) throw SaveFolderInUse(folder_, pid);
            throw std::runtime_error("cannot lock the save folder " + folder_ + " (" + path_ +
                                     "): " + std::strerror(err));
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            break;
        }
        ::close(fd);
        if (attempt == 20)
            throw std::runtime_error("cannot lock the save folder " + folder_ + ": " + path_ +
                                     " keeps being replaced");
    }

    // For the message a refused opener shows; the lock works without it.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        ssize_t w = ::pwrite(fd_, pid.data(), pid.size(), 0);
        (void)w;
    }
}

SaveLock::~SaveLock() {
    // Closing the descriptor releases the lock; the file stays for the next opener.
    if (fd_ >= 0) ::close(fd_);
}
