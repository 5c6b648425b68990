// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The system calls through which the program reads and replaces its files.
// Everything in the platform layer that opens, reads, writes, syncs, closes,
// renames or removes a file goes through CurrentFileOps() (folder listings
// do not; the names of a folder are read with readdir), so a test can
// install its own FileOps that fails one chosen call the way a full disk, a
// failing device or a refused rename would. Each call behaves exactly like
// the POSIX call of the same name: -1 with errno set on failure.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int OpenAt(int folderFd, const char* name, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, size_t count);
    virtual ssize_t Write(int fd, const void* buffer, size_t count);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int RenameAt(int fromFolderFd, const char* from, int toFolderFd, const char* to);
    virtual int Unlink(const char* path);
    virtual int UnlinkAt(int folderFd, const char* name, int flags);
    virtual int MkdirAt(int folderFd, const char* name, mode_t mode);
    virtual int Fstat(int fd, struct stat* info);
    virtual int Stat(const char* path, struct stat* info);
    virtual int Lstat(const char* path, struct stat* info);
    virtual int StatAt(int folderFd, const char* name, struct stat* info, int flags);
    // faccessat(); flags as there (AT_EACCESS: the effective ids).
    virtual int AccessAt(int folderFd, const char* name, int mode, int flags);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
};

// The calls in use: the host's unless a test installed others.
FileOps& CurrentFileOps();

// Installs `ops` (not owned) until replaced and returns the ones it replaces;
// nullptr restores the host's.
FileOps* SetFileOps(FileOps* ops);

}  // namespace platform
