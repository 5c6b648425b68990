// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/FileFaults.h"

#include <fcntl.h>

#include <algorithm>

namespace testsupport {

const char* StepName(FileStep step) {
    switch (step) {
        case FileStep::CreateTemp:
            return "create";
        case FileStep::Write:
            return "write";
        case FileStep::Sync:
            return "fsync";
        case FileStep::Close:
            return "close";
        case FileStep::Rename:
            return "rename";
        case FileStep::SyncFolder:
            return "fsync of the folder";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so
    // compilers can warn when a new step lacks a name.
    return "?";
}

FileFault::FileFault(FileStep step, int error, std::int64_t writeBudget)
    : step_(step), error_(error), budget_(writeBudget), previous_(platform::SetFileOps(this)) {}

FileFault::~FileFault() {
    // Puts back what was installed before, so nested objects must end in the reverse order of
    // their creation.
    platform::SetFileOps(previous_);
}

int FileFault::Fail() {
    ++failures_;
    // Fails as a system call does: -1, with the reason in errno.
    errno = error_;
    return -1;
}

int FileFault::Open(const char* path, int flags, mode_t mode) {
    if (step_ == FileStep::CreateTemp && (flags & O_CREAT) != 0) {
        return Fail();
    }
    return Opened(FileOps::Open(path, flags, mode), flags);
}

int FileFault::OpenAt(int folderFd, const char* name, int flags, mode_t mode) {
    if (step_ == FileStep::CreateTemp && (flags & O_CREAT) != 0) {
        return Fail();
    }
    return Opened(FileOps::OpenAt(folderFd, name, flags, mode), flags);
}

// Remembers what a descriptor was opened for, since Fsync and Close get only its number. A folder
// is known by O_DIRECTORY alone.
int FileFault::Opened(int fd, int flags) {
    if (fd >= 0 && (flags & O_DIRECTORY) != 0) {
        folders_.insert(fd);
    }
    if (fd >= 0 && (flags & O_CREAT) != 0) {
        created_.insert(fd);
    }
    return fd;
}

ssize_t FileFault::Write(int fd, const void* buffer, size_t count) {
    if (step_ != FileStep::Write) {
        return FileOps::Write(fd, buffer, count);
    }
    // With a budget of 10, a write of 25 bytes puts down 10 and returns 10; the next call fails
    // here. The check also keeps a negative budget from becoming a huge size in the cast below.
    if (budget_ <= 0) {
        return Fail();
    }
    const size_t now = std::min(count, static_cast<size_t>(budget_));
    const ssize_t n = FileOps::Write(fd, buffer, now);
    if (n > 0) {
        budget_ -= n;
    }
    return n;
}

int FileFault::Fsync(int fd) {
    const bool folder = folders_.count(fd) != 0;
    if ((step_ == FileStep::Sync && !folder) || (step_ == FileStep::SyncFolder && folder)) {
        return Fail();
    }
    return FileOps::Fsync(fd);
}

int FileFault::Close(int fd) {
    // Forgotten before the real close, because the system may give the same number to the next
    // file opened.
    folders_.erase(fd);
    const bool wasCreated = created_.erase(fd) != 0;
    const int closed = FileOps::Close(fd);
    if (step_ == FileStep::Close && wasCreated) {
        // Comes after the real close, so no descriptor leaks and errno holds the chosen error.
        return Fail();
    }
    return closed;
}

int FileFault::Rename(const char* from, const char* to) {
    if (step_ == FileStep::Rename) {
        return Fail();
    }
    return FileOps::Rename(from, to);
}

int FileFault::RenameAt(int fromFolderFd, const char* from, int toFolderFd, const char* to) {
    if (step_ == FileStep::Rename) {
        return Fail();
    }
    return FileOps::RenameAt(fromFolderFd, from, toFolderFd, to);
}

ShortWrites::ShortWrites(size_t chunk) : chunk_(chunk), previous_(platform::SetFileOps(this)) {}

ShortWrites::~ShortWrites() {
    platform::SetFileOps(previous_);
}

ssize_t ShortWrites::Write(int fd, const void* buffer, size_t count) {
    ++calls_;
    // With a chunk of 4, a caller writing 10 bytes needs three calls: 4, 4 and 2.
    return FileOps::Write(fd, buffer, std::min(count, chunk_));
}

}  // namespace testsupport
