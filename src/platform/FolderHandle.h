// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A folder below a data folder (the calibration or the station data
// directory), opened one name at a time from the data folder down through
// descriptors, none of the names a link: a link planted anywhere below the
// data folder cannot send a read or a write elsewhere, not even one swapped
// in after a check. The data folder itself may be a link (a share mounted
// elsewhere). Files are then made, read, renamed and removed relative to the
// open folder, every step through platform/FileOps.h and checked.
//
// The history of the data files is kept this way (history/HistoryStore.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

// An exclusive lock on a file of a folder, held until the object goes.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    friend class FolderHandle;
    int fd_ = -1;
};

// What ReadDataFile found at a path.
enum class DataFileKind { Missing, Link, File };

// Reads the data file `path` without following a link in its place and
// reaching its folder as the replacement does (platform/DataFolders.h: no
// folder link that leads outside the data folders): Missing when nothing
// has that name, Link when the name is a link (nothing is read through it),
// File with its bytes. A file that cannot be read (no rights, no regular
// file, too large) fails with the reason.
Result ReadDataFile(std::string_view path, DataFileKind& kind, std::string& bytes);

class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens `root`, then each of `below` in turn inside the one before. Each
    // must be a plain file name of a real folder (no link, no "..");
    // `create` makes the missing ones. Fails naming the folder and why.
    static Result Open(std::string_view root, const std::vector<std::string>& below, bool create,
                       FolderHandle& out);

    bool IsOpen() const { return fd_ >= 0; }
    // The folder's path, for messages.
    const std::string& Path() const { return path_; }

    // The names of the folder's entries ("." and ".." left out), in no
    // particular order.
    std::vector<std::string> Names() const;

    // Reads the regular file `name` of the folder (a link, a pipe or a device
    // is refused; at most kMaxFileBytes).
    Result Read(std::string_view name, std::string& bytes) const;

    // Whether `name` is a regular file (not a link) of `size` bytes.
    bool HasFile(std::string_view name, long long size) const;

    // Writes `bytes` as the file `name`: a new temporary file of our own
    // naming, written until every byte is written, fsynced, closed and
    // renamed over `name`; every step checked, the temporary file removed on
    // a failure. The rename is made durable by Sync().
    Result Write(std::string_view name, std::string_view bytes) const;

    // Removes the file `name` (not a folder).
    Result Remove(std::string_view name) const;

    // Syncs the folder's entries (the renames) to disk.
    Result Sync() const;

    // Takes an exclusive lock on the file `name` of the folder (made empty
    // when missing), waiting up to `seconds` on the platform clock while
    // another program holds it.
    Result Lock(std::string_view name, double seconds, FolderLock& lock) const;

private:
    void Close();

    int fd_ = -1;
    std::string path_;
};

}  // namespace platform
