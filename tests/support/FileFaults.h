// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Faults of the file system, injected at the lowest layer the program uses:
// the system calls of platform/FileOps.h. A FileFault is installed for its
// lifetime and fails one chosen step of every file replacement with a chosen
// error; everything else goes to the real system.

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "platform/FileOps.h"

namespace testsupport {

enum class FileStep {
    CreateTemp,  // opening a new file (O_CREAT, by open or openat)
    Write,       // write(); see writeBudget
    Sync,        // fsync() of a file
    Close,       // close() of a file made by Open or OpenAt (the descriptor is closed all the same)
    Rename,      // rename() or renameat(); nothing is renamed
    SyncFolder,  // fsync() of a folder
};

const char* StepName(FileStep step);

class FileFault final : public platform::FileOps {
public:
    // Fails `step` with `error`. For Write, `writeBudget` bytes are written
    // for real first (the last of them by a short write, as a disk that fills
    // up does), then every write fails.
    explicit FileFault(FileStep step, int error = EIO, std::int64_t writeBudget = 0);
    ~FileFault() override;
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;

    // How many calls were failed: a test checks the fault was reached.
    int failures() const { return failures_; }

    int Open(const char* path, int flags, mode_t mode) override;
    int OpenAt(int folderFd, const char* name, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* buffer, size_t count) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int RenameAt(int fromFolderFd, const char* from, int toFolderFd, const char* to) override;

private:
    int Fail();
    int Opened(int fd, int flags);

    FileStep step_;
    int error_;
    std::int64_t budget_;
    int failures_ = 0;
    std::set<int> folders_;
    std::set<int> created_;
    platform::FileOps* previous_;
};

// Someone swaps a file or a folder for a link while the program writes: runs
// `swap` once, when the first regular file is synced (the new contents are on
// their way), then goes on to the real system. Installed for its lifetime.
class SwapWhileSyncing final : public platform::FileOps {
public:
    explicit SwapWhileSyncing(std::function<void()> swap)
        : swap_(std::move(swap)), previous_(platform::SetFileOps(this)) {}
    ~SwapWhileSyncing() override { platform::SetFileOps(previous_); }
    SwapWhileSyncing(const SwapWhileSyncing&) = delete;
    SwapWhileSyncing& operator=(const SwapWhileSyncing&) = delete;

    int Fsync(int fd) override {
        struct stat info {};
        if (!swapped_ && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            swapped_ = true;
            swap_();
        }
        return FileOps::Fsync(fd);
    }
    // A test checks the swap was reached.
    bool swapped() const { return swapped_; }

private:
    std::function<void()> swap_;
    bool swapped_ = false;
    platform::FileOps* previous_;
};

// Writes at most `chunk` bytes per call, as pipes, signals and network file
// systems may; installed for its lifetime.
class ShortWrites final : public platform::FileOps {
public:
    explicit ShortWrites(size_t chunk);
    ~ShortWrites() override;
    ShortWrites(const ShortWrites&) = delete;
    ShortWrites& operator=(const ShortWrites&) = delete;

    ssize_t Write(int fd, const void* buffer, size_t count) override;
    long calls() const { return calls_; }

private:
    size_t chunk_;
    long calls_ = 0;
    platform::FileOps* previous_;
};

}  // namespace testsupport
