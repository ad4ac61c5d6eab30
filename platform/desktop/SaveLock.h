// One game per save folder.
//
// The game, and every `zarvok run` script, holds an exclusive lock on `zarvok.lock` in its save
// folder for as long as it runs. Two processes writing one folder would lose data (the preference
// journal's compaction replaces the file the other one is appending to), so the second opener
// stops before it touches anything.
//
// The lock is a flock() on an open file: the kernel drops it when the process ends in any way,
// a SIGKILL included, so a crashed game never leaves its folder locked. The file itself stays in
// the folder and is never removed (removing it would let two openers lock two different files).
// It holds the holder's process id, for the message the next opener shows.
//
// flock() locks belong to the open file, not to the process: a second SaveLock on the same
// folder inside one process is refused as well. The descriptor is close-on-exec, so programs the
// game starts (a browser for a share address) never inherit the lock.
//
// Tools that only read (`zarvok prefs dump`, `zarvok check-data`) take no lock.
#pragma once

#include <stdexcept>
#include <string>

// Another process (or another opener in this one) holds the save folder.
class SaveFolderInUse : public std::runtime_error {
  public:
    SaveFolderInUse(std::string folder, long holderPid);
    const std::string& folder() const { return folder_; }
    // The holder's process id as it wrote it into the lock file; 0 when unknown.
    long holderPid() const { return holderPid_; }

  private:
    std::string folder_;
    long holderPid_;
};

class SaveLock {
  public:
    static constexpr const char* kFileName = "zarvok.lock";
    // The exit status of a process that finds its save folder in use.
    static constexpr int kExitInUse = 2;

    // Creates `folder` when missing and takes its lock. Throws SaveFolderInUse when another
    // opener holds it, std::runtime_error when the lock file cannot be created or locked.
    explicit SaveLock(const std::string& folder);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    const std::string& folder() const { return folder_; }
    const std::string& path() const { return path_; }

  private:
    std::string folder_, path_;
    int fd_ = -1;
};
