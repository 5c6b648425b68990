// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DataFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/FileOps.h"

namespace platform {

// Decides whether a path belongs to the configured data folders and opens the folder that holds an
// entry without being led outside them. One half judges by spelling: the configured texts are
// trimmed and compared with the path as prefixes. The other half asks the file system.
// EntryPlace::Open uses the spelling to choose between a plain open and a step-by-step descent,
// and during the descent hands a followed link's descriptor to FolderIsInDataFolders. The
// configured names are shared state, read afresh on each call, so a change takes effect with the
// next one.
DataFolderNames gDataFolders;

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// An O_PATH descriptor can start further *At calls and be given to fstat, but read and fsync
// refuse it; that is why callers are told whether a folder is readable.
constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// More folders above one than any real tree has: a walk up stops here.
constexpr int kMaxDepth = 4096;

std::string Why(int error) {
    return std::generic_category().message(error);
}

// A folder text without its trailing separators ("/" stays "/").
std::string_view Trimmed(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return folder;
}

// The views point into the strings of gDataFolders, so they must be used before either text
// changes.
std::vector<std::string_view> Roots() {
    std::vector<std::string_view> roots;
    for (const std::string* folder : {&gDataFolders.calibration, &gDataFolders.station}) {
        if (!folder->empty()) {
            roots.push_back(Trimmed(*folder));
        }
    }
    return roots;
}

// The length of the data folder that `path` is spelled inside (the longest,
// when one lies in the other); 0 when none.
size_t RootLength(std::string_view path) {
    size_t best = 0;
    for (std::string_view root : Roots()) {
        // The separator after the root is checked so that "/data/calx/f" does not count as inside
        // "/data/cal". At least one character must follow it, so "/data/cal/" itself gives 0 here.
        // The root "/" ends in its own separator and needs its own test.
        const bool inside = root == "/" ? path.size() > 1 && path[0] == '/'
                                        : path.size() > root.size() + 1 &&
                                              path.substr(0, root.size()) == root &&
                                              path[root.size()] == '/';
        if (inside && root.size() > best) {
            best = root.size();
        }
    }
    return best;
}

// Opens a folder readable, or for path use only where it may not be read.
int OpenFolderAt(FileOps& ops, int at, const char* name, int extra, bool& readable) {
    // `readable` reports this first attempt only: it stays false when the path-only open below
    // succeeds.
    int fd = ops.OpenAt(at, name, kFolderFlags | extra, 0);
    readable = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        fd = ops.OpenAt(at, name, kPathFlags | extra, 0);
    }
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// Goes by text alone. The equality test covers the data folder itself, with or without trailing
// separators, for which RootLength gives 0.
bool IsInDataFolders(std::string_view path) {
    for (std::string_view root : Roots()) {
        if (Trimmed(path) == root) {
            return true;
        }
    }
    return RootLength(path) > 0;
}

EntryPlace::~EntryPlace() {
    if (folder_ >= 0) {
        CurrentFileOps().Close(folder_);
    }
}

Result EntryPlace::Open(std::string_view pathView, std::string_view verb, std::string_view undone) {
    FileOps& ops = CurrentFileOps();
    const std::string path(pathView);
    // An object may be opened again. Resetting to -1 keeps the destructor from closing the old
    // descriptor a second time when a later step fails.
    if (folder_ >= 0) {
        ops.Close(folder_);
        folder_ = -1;
    }
    auto missing = [&](int error) {
        return Result::Fail("Cannot " + std::string(verb) + " " + path + ": " +
                            (error == ENOENT || error == ENOTDIR
                                 ? std::string("the folder does not exist.")
                                 : Why(error)));
    };
    const size_t slash = path.find_last_of('/');
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    // The last name is handed on as an entry of the open folder, so it must be a real name: "."
    // and ".." would name the folder itself or its parent.
    if (name_.empty() || name_ == "." || name_ == "..") {
        return Result::Fail("Cannot " + std::string(verb) + " " + path + ": no file name given.");
    }
    const size_t root = RootLength(path);
    inData_ = root > 0;
    if (!inData_) {
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : path.substr(0, slash);
        folder_ = OpenFolderAt(ops, AT_FDCWD, folder.c_str(), 0, readable_);
        return folder_ >= 0 ? Result::Ok() : missing(errno);
    }

    // The data folder itself may be a link; below it, every folder is opened
    // from the one before it without following a link, unless the link
    // leads inside the data folders.
    const std::string top = path.substr(0, root);
    int fd = OpenFolderAt(ops, AT_FDCWD, top.c_str(), 0, readable_);
    if (fd < 0) {
        return missing(errno);
    }
    // For "/data/cal/PW20A/SN12345" with the root "/data/cal", root is 9, at starts at 10 and
    // slash is 15, so the loop opens just "PW20A" and leaves "SN12345" as the name. With the root
    // "/" the separator is already counted, so nothing is skipped.
    size_t at = root + (path[root] == '/' ? 1 : 0);
    while (at < slash) {
        size_t end = path.find('/', at);
        if (end == std::string::npos || end > slash) {
            end = slash;
        }
        const std::string part = path.substr(at, end - at);
        const std::string reached = path.substr(0, end);
        at = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        // Refused even where it would lead back inside, as in "/data/cal/a/../f", because the
        // descent only ever goes down from the folder it holds.
        if (part == "..") {
            ops.Close(fd);
            return Result::Fail(path + " lies outside the data folders, so it was not " +
                                std::string(undone) + ".");
        }
        int next = OpenFolderAt(ops, fd, part.c_str(), O_NOFOLLOW, readable_);
        // Either error can mean that O_NOFOLLOW met a link, but ENOTDIR also comes from a plain
        // file, so the entry is looked at before anything is followed.
        if (next < 0 && (errno == ENOTDIR || errno == ELOOP)) {
            const int error = errno;
            struct stat info {};
            if (ops.StatAt(fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode)) {
                next = OpenFolderAt(ops, fd, part.c_str(), 0, readable_);
                // The check is made on the descriptor already opened, so the folder that is judged
                // is the very one the descent goes on from.
                if (next >= 0 && !FolderIsInDataFolders(next)) {
                    ops.Close(next);
                    ops.Close(fd);
                    return Result::Fail(reached +
                                        " is a link to a folder outside the data folders, so " +
                                        path + " was not " + std::string(undone) + ".");
                }
            } else {
                errno = error;
            }
        }
        // Saved before Close, which may change errno.
        const int error = errno;
        ops.Close(fd);
        if (next < 0) {
            return missing(error);
        }
        fd = next;
    }
    folder_ = fd;
    return Result::Ok();
}

// Compares device and inode numbers instead of names, so links and differing spellings do not
// matter. `fd` stays open and remains the caller's; only the parents opened here are closed.
bool FolderIsInDataFolders(int fd) {
    FileOps& ops = CurrentFileOps();
    std::vector<struct stat> roots;
    for (std::string_view root : Roots()) {
        struct stat info {};
        if (ops.Stat(std::string(root).c_str(), &info) == 0) {
            roots.push_back(info);
        }
    }
    if (roots.empty()) {
        return false;
    }
    int current = fd;
    bool inside = false;
    struct stat here {};
    bool known = ops.Fstat(current, &here) == 0;
    // With the data folder "/data/cal" and fd on "/data/cal/a/b", the rounds compare b, a and then
    // cal, which matches.
    for (int depth = 0; known && depth < kMaxDepth; ++depth) {
        bool found = false;
        for (const struct stat& root : roots) {
            found = found || SameFile(here, root);
        }
        if (found) {
            inside = true;
            break;
        }
        const int parent = ops.OpenAt(current, "..", kPathFlags, 0);
        struct stat above {};
        known = parent >= 0 && ops.Fstat(parent, &above) == 0;
        if (current != fd) {
            ops.Close(current);
        }
        current = parent;
        // At the root of the tree ".." is the folder itself, so an unchanged identity ends the
        // walk.
        if (!known || SameFile(above, here)) {
            break;  // the top of the tree, outside every data folder
        }
        here = above;
    }
    if (current >= 0 && current != fd) {
        ops.Close(current);
    }
    return inside;
}

// Both sides are resolved by realpath, so a data folder that is itself a link still matches. A
// link that leads nowhere cannot be resolved and gives false.
bool LinkLeadsIntoDataFolders(const std::string& linkPath) {
    char* real = ::realpath(linkPath.c_str(), nullptr);
    if (real == nullptr) {
        return false;
    }
    const std::string target(real);
    std::free(real);
    for (std::string_view root : Roots()) {
        char* realRoot = ::realpath(std::string(root).c_str(), nullptr);
        if (realRoot == nullptr) {
            continue;
        }
        const std::string r(realRoot);
        std::free(realRoot);
        // The separator test keeps "/mnt/share2/f" from matching "/mnt/share".
        if (target == r || r == "/" ||
            (target.size() > r.size() && target.compare(0, r.size(), r) == 0 &&
             target[r.size()] == '/')) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
