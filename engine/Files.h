// Files of the save folder, and files read whole. The save folder and its files are for their
// owner alone (0700 and 0600, tightened when found looser); a file there is never opened through
// a link, since a link planted there would send a write, a truncation or a read elsewhere. A file
// read whole must be a regular file of a bounded size: a FIFO would hang the reader, a device
// such as /dev/zero would never end.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Creates the folder and its parents when missing. The folder itself is created 0700; an
// existing one of ours that others may read or enter is tightened to 0700. Throws
// std::runtime_error naming the folder.
void makePrivateFolder(const std::string& path);

// A folder inside the save folder (shares/, backups/): made and tightened as makePrivateFolder
// does, but a link in its place is refused, never followed. Throws std::runtime_error.
void makePrivateSubfolder(const std::string& path);

// Opens a file of the save folder with open(2) `flags` (O_RDWR, O_CREAT, O_APPEND, O_EXCL, …):
// never through a link, only a regular file, created 0600 and tightened to 0600 when looser.
// Returns the descriptor; throws std::runtime_error naming the file (a link is named as such).
int openPrivateFile(const std::string& path, int flags);

// Creates a new file of the save folder exclusively (an existing file or link in its place is an
// error, never overwritten or followed) and writes `bytes` to it. Throws std::runtime_error.
void writeNewPrivateFile(const std::string& path, const std::string& bytes);

// The whole of a file of the save folder, opened as openPrivateFile does, of at most maxBytes.
std::string readPrivateFile(const std::string& path, std::size_t maxBytes);

// For a file another library opens by name (SQLite): refuses a link or a file that is not a
// regular one, tightens a looser file to 0600, and when `create` creates a missing one, empty,
// 0600. Throws std::runtime_error naming the file.
void securePrivateFile(const std::string& path, bool create);

// The whole text of a regular file of at most maxBytes. A folder, a FIFO, a device or a larger
// file is refused with an error that names `what` and the path ("cannot read settings file X:
// it is a folder"). The path may be a link: it is the caller's own choice.
std::string readRegularFile(const std::string& path, std::size_t maxBytes, const std::string& what);

// The local time as it goes into file names: "20270101-090300".
std::string fileTimestamp();
// Where a damaged file is kept aside: "PATH.damaged-STAMP", with "-2", "-3", … added while a
// file of that name exists.
std::string damagedCopyName(const std::string& path);

} // namespace eng
