// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain system calls on files, without the program's own layers: the floors
// the store, history and due list benchmarks measure against, and the
// set-up writes that need no safety of their own.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// The floor of every replacement: the bytes to a temporary file beside the
// target, fsync, close, rename over the target, fsync of the folder.
inline void PlainReplace(const std::string& folder, const std::string& target,
                         const std::string& bytes) {
    const std::string temp = target + ".floor";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        std::abort();
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        std::abort();
    }
    ::close(dir);
}

// The floor of reading the headers of a folder's files: readdir, then
// openat, one read of the first 1024 bytes and close of every file (the
// header of a calibration file, a station record whole); the bytes read.
inline size_t PlainHeaderRead(const std::string& folder) {
    char buffer[1024];
    size_t total = 0;
    DIR* dir = ::opendir(folder.c_str());
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        total += n > 0 ? static_cast<size_t>(n) : 0;
        ::close(fd);
    }
    ::closedir(dir);
    return total;
}

// The same for every folder in turn.
inline void PlainHeaderReads(const std::vector<std::string>& folders) {
    size_t total = 0;
    for (const std::string& folder : folders) {
        total += PlainHeaderRead(folder);
    }
    benchmark::DoNotOptimize(total);
}

// Set-up: the bytes to `path`, not synced; a failure ends the run.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(fd) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

}  // namespace bench
