// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

// Forwards file calls to the operating system through one replaceable object. Callers fetch it
// with CurrentFileOps, and SetFileOps swaps the shared pointer behind it, which is never null. The
// forwarding adds no retries or checks: short reads, short writes and EINTR reach the caller as
// they are.
FileOps gHostFileOps;
FileOps* gFileOps = &gHostFileOps;

}  // namespace

int FileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

// `folderFd` may be AT_FDCWD for the working folder, and an absolute `name` ignores it. `mode`
// matters only when the flags create a file.
int FileOps::OpenAt(int folderFd, const char* name, int flags, mode_t mode) {
    return ::openat(folderFd, name, flags, mode);
}

ssize_t FileOps::Read(int fd, void* buffer, size_t count) {
    return ::read(fd, buffer, count);
}

ssize_t FileOps::Write(int fd, const void* buffer, size_t count) {
    return ::write(fd, buffer, count);
}

int FileOps::Fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::Close(int fd) {
    return ::close(fd);
}

int FileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileOps::RenameAt(int fromFolderFd, const char* from, int toFolderFd, const char* to) {
    return ::renameat(fromFolderFd, from, toFolderFd, to);
}

int FileOps::Unlink(const char* path) {
    return ::unlink(path);
}

int FileOps::UnlinkAt(int folderFd, const char* name, int flags) {
    return ::unlinkat(folderFd, name, flags);
}

int FileOps::MkdirAt(int folderFd, const char* name, mode_t mode) {
    return ::mkdirat(folderFd, name, mode);
}

int FileOps::Fstat(int fd, struct stat* info) {
    return ::fstat(fd, info);
}

// Follows a link at the end of the path, while Lstat describes the link itself.
int FileOps::Stat(const char* path, struct stat* info) {
    return ::stat(path, info);
}

int FileOps::Lstat(const char* path, struct stat* info) {
    return ::lstat(path, info);
}

int FileOps::StatAt(int folderFd, const char* name, struct stat* info, int flags) {
    return ::fstatat(folderFd, name, info, flags);
}

int FileOps::AccessAt(int folderFd, const char* name, int mode, int flags) {
    return ::faccessat(folderFd, name, mode, flags);
}

int FileOps::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileOps::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

FileOps& CurrentFileOps() {
    return *gFileOps;
}

// The returned pointer can be passed back later to restore the earlier state, even when it is the
// host's own object.
FileOps* SetFileOps(FileOps* ops) {
    FileOps* previous = gFileOps;
    gFileOps = ops != nullptr ? ops : &gHostFileOps;
    return previous;
}

}  // namespace platform
