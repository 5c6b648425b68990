// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TempDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace testsupport {

namespace {

// Makes `path` and the folders above it that are missing.
void MakeFolders(const std::string& path) {
    // The search starts at index 1 to pass over the leading slash of an absolute path: for
    // "/tmp/a/b" the loop makes "/tmp" and "/tmp/a", and the call after it makes "/tmp/a/b".
    // Results are ignored because mkdir also fails for a folder that already exists.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    ::mkdir(path.c_str(), 0755);
}

// Callback for nftw. FTW_DP marks a folder whose contents were already visited, so rmdir finds it
// empty; other entries, links included, are unlinked. A failed removal returns -1, which ends the
// walk.
int RemoveEntry(const char* path, const struct stat*, int kind, struct FTW*) {
    return kind == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

}  // namespace

TempDir::TempDir() {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    // Removed here, by bytes: Qt would skip names that are not valid in the
    // host's encoding.
    dir_.setAutoRemove(false);
    path_ = QFile::encodeName(dir_.path()).toStdString();
}

// FTW_DEPTH visits contents before their folder, as RemoveEntry needs, and FTW_PHYS keeps the walk
// from following links, so a link goes but its target stays. 16 limits the descriptors the walk
// holds open.
TempDir::~TempDir() {
    ::nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::operator/(const std::string& name) const {
    return path_ + "/" + name;
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    const std::string full = *this / name;
    MakeFolders(full.substr(0, full.find_last_of('/')));
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot write " + name);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so each round goes on from what is already
        // done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + name);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

void TempDir::MakeFolder(const std::string& name) const {
    MakeFolders(*this / name);
}

std::string ReadBytes(const std::string& path) {
    // A folder can be opened this way too, but its first read fails, so it also gives "".
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "";
    }
    std::string data;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string CrLf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::vector<std::string> AllNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir promises no order, so sorting makes listings comparable between runs.
    std::sort(names.begin(), names.end());
    return names;
}

bool AnyFileHolds(const std::string& folder, const std::string& bytes) {
    for (const std::string& name : AllNames(folder)) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        // lstat reports a link as itself, neither folder nor regular file, so links match nothing
        // and cannot lead the recursion in circles.
        if (::lstat(path.c_str(), &info) != 0) {
            continue;
        }
        if ((S_ISDIR(info.st_mode) && AnyFileHolds(path, bytes)) ||
            (S_ISREG(info.st_mode) && ReadBytes(path) == bytes)) {
            return true;
        }
    }
    return false;
}

bool Exists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link whose target is gone counts as missing.
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace testsupport
