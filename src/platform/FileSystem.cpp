// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <system_error>

#include "platform/DataFolders.h"
#include "platform/FileOps.h"
#include "platform/Path.h"
#include "platform/QtPath.h"
#include "platform/TextFile.h"

namespace platform {
namespace {

constexpr auto& Q = ToQPath;

char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Why(int error) {
    return std::generic_category().message(error);
}

bool IsDots(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

Result NotARegularFile(const std::string& path, mode_t mode) {
    if (S_ISDIR(mode)) {
        return Result::Fail(path + " is a folder, not a file.");
    }
    const char* what = S_ISFIFO(mode)                   ? "a named pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "no regular file";
    return Result::Fail(path + " is " + what + ", not a file, so it was not read.");
}

Result TooLarge(const std::string& path, long long size) {
    return Result::Fail("The file " + path + " is too large to be read (" + std::to_string(size) +
                        " bytes; no file of the program is larger than " +
                        std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB).");
}

// Opens `path` for reading when it is a regular file of sane size, checked
// again on the open descriptor (the name may have been replaced meanwhile).
// Non-blocking, so not even a pipe slipped in between can hang the open.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

Result OpenRegularFile(FileOps& ops, const std::string& path, int& fd, struct stat& info,
                       int folderFd = -1, const char* name = nullptr, int* openError = nullptr) {
    fd = name != nullptr ? ops.OpenAt(folderFd, name, kReadFlags, 0)
                         : ops.Open(path.c_str(), kReadFlags, 0);
    if (fd < 0) {
        const int error = errno;
        if (openError != nullptr) {
            *openError = error;
        }
        return Result::Fail("Cannot open " + path + ": " + Why(error));
    }
    Result r = Result::Ok();
    if (ops.Fstat(fd, &info) != 0) {
        r = Result::Fail("Cannot read " + path + ": " + Why(errno));
    } else if (!S_ISREG(info.st_mode)) {
        r = NotARegularFile(path, info.st_mode);
    } else if (info.st_size > kMaxFileBytes) {
        r = TooLarge(path, static_cast<long long>(info.st_size));
    }
    if (!r) {
        ops.Close(fd);
        fd = -1;
    }
    return r;
}

// Reads up to `limit` bytes of the open file whose size is `size` into
// `buffer` (resized to what was read), then closes it.
Result ReadOpenFile(FileOps& ops, int fd, const std::string& path, long long size, size_t limit,
                    std::string& buffer, bool& whole) {
    const size_t want = std::min(static_cast<size_t>(size), limit);
    buffer.resize(want);
    size_t got = 0;
    Result r = Result::Ok();
    while (got < want) {
        const ssize_t n = ops.Read(fd, buffer.data() + got, want - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            r = Result::Fail("Cannot read " + path + ": " + Why(errno));
            break;
        }
        if (n == 0) {
            break;  // the file got shorter since it was opened
        }
        got += static_cast<size_t>(n);
    }
    ops.Close(fd);
    buffer.resize(got);
    whole = got < want || want == static_cast<size_t>(size);
    return r;
}

// What the listing reads of a file at first: a page, which holds the whole
// of most files of the program and the header of every one.
constexpr size_t kStartBytes = 4096;

// Reads the start of the listed regular file `e` of the folder open at
// `folderFd` into `buffer` (of `room` bytes): `got` bytes, and whether that
// is the whole file. Empty
// when it was read, else why it was passed over.
std::string ReadFileStart(FileOps& ops, int folderFd, const DirEntry& e, size_t room,
                          std::string& buffer, size_t& got, bool& whole);

// What a name of an open folder is when it is no regular file, as the end of
// "... was passed over: ": "it is a named pipe", "it is a link to a device".
std::string KindReason(int folderFd, const char* name) {
    struct stat own {};
    const bool link =
        ::fstatat(folderFd, name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
    struct stat info {};
    if (::fstatat(folderFd, name, &info, 0) != 0) {
        const int error = errno;
        if (link && (error == ENOENT || error == ENOTDIR)) {
            return "it is a link that leads nowhere";
        }
        return "it cannot be looked at (" + Why(error) + ")";
    }
    const char* what = S_ISFIFO(info.st_mode)                           ? "a named pipe"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISSOCK(info.st_mode)                         ? "a socket"
                       : S_ISDIR(info.st_mode)                          ? "a folder"
                       : S_ISREG(info.st_mode)                          ? "a file"
                                                                        : "no regular file";
    return std::string(link ? "it is a link to " : "it is ") + what;
}

// Why a regular file of an open folder could not be opened for reading.
std::string OpenReason(int folderFd, const char* name, int openError) {
    if (openError == EACCES || openError == EPERM) {
        return "no read permission";
    }
    struct stat info {};
    if (::fstatat(folderFd, name, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
        return KindReason(folderFd, name);
    }
    if (info.st_size > kMaxFileBytes) {
        return "it is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB (" +
               std::to_string(static_cast<long long>(info.st_size)) + " bytes)";
    }
    if (openError != 0) {
        return "it cannot be opened (" + Why(openError) + ")";
    }
    return "it cannot be read";
}

std::string ReadFileStart(FileOps& ops, int folderFd, const DirEntry& e, size_t room,
                          std::string& buffer, size_t& got, bool& whole) {
    // The listing said "regular file": a name that is no link is opened
    // without following one, so a link swapped in meanwhile is not read.
    const int fd =
        ops.OpenAt(folderFd, e.name.c_str(), kReadFlags | (e.isLink ? 0 : O_NOFOLLOW), 0);
    if (fd < 0) {
        const int error = errno;
        // A link in the place of the file listed is passed over as one.
        return error == ELOOP ? KindReason(folderFd, e.name.c_str())
                              : OpenReason(folderFd, e.name.c_str(), error);
    }
    ssize_t n;
    do {
        n = ops.Read(fd, buffer.data(), room);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        ops.Close(fd);
        return error == EISDIR
                   ? KindReason(folderFd, e.name.c_str())
                   : "it cannot be read (Cannot read " + e.name + ": " + Why(error) + ")";
    }
    got = static_cast<size_t>(n);
    // A short read of a regular file is its end: the file is whole and no
    // larger than this, and its kind is the listing's. A read that fills
    // the page, nothing read at all, and a link are looked at on the open
    // descriptor: size, and whether a pipe or a device came in its place.
    if (got == room || got == 0 || e.isLink) {
        struct stat info {};
        std::string why;
        if (ops.Fstat(fd, &info) != 0) {
            why = "it cannot be read (Cannot read " + e.name + ": " + Why(errno) + ")";
        } else if (!S_ISREG(info.st_mode)) {
            why = KindReason(folderFd, e.name.c_str());
        } else if (info.st_size > kMaxFileBytes) {
            why = OpenReason(folderFd, e.name.c_str(), 0);
        }
        if (!why.empty()) {
            ops.Close(fd);
            return why;
        }
        whole = got < room || static_cast<size_t>(info.st_size) == got;
    } else {
        whole = true;
    }
    ops.Close(fd);
    return "";
}

// The kind of the entry `name` of the folder open at `folderFd` in readdir's
// terms (DT_DIR, DT_REG, DT_LNK with AT_SYMLINK_NOFOLLOW, else DT_UNKNOWN).
unsigned char KindOf(int folderFd, const char* name, int flags) {
    struct stat info {};
    if (::fstatat(folderFd, name, &info, flags) != 0) {
        return DT_UNKNOWN;
    }
    return S_ISDIR(info.st_mode)   ? DT_DIR
           : S_ISREG(info.st_mode) ? DT_REG
           : S_ISLNK(info.st_mode) ? DT_LNK
                                   : DT_UNKNOWN;
}

// The entries in NTFS listing order (NtfsNameLess): by their names with the
// letters folded, ties by the exact name. Each name is folded once, and its
// first eight folded bytes compared as one number (they decide between most
// names), the rest only where those are the same.
std::vector<DirEntry> SortedForListing(std::vector<DirEntry> entries) {
    const size_t n = entries.size();
    std::vector<std::string> keys(n);
    struct Order {
        std::uint64_t prefix;
        size_t index;
    };
    std::vector<Order> order(n);
    for (size_t i = 0; i < n; ++i) {
        std::string& key = keys[i];
        key = entries[i].name;
        std::uint64_t prefix = 0;
        for (size_t k = 0; k < key.size(); ++k) {
            key[k] = Fold(key[k]);
            if (k < 8) {
                prefix |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[k]))
                          << (8 * (7 - k));
            }
        }
        order[i] = {prefix, i};
    }
    std::sort(order.begin(), order.end(), [&](const Order& a, const Order& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const int folded = keys[a.index].compare(keys[b.index]);
        return folded != 0 ? folded < 0 : entries[a.index].name < entries[b.index].name;
    });
    std::vector<DirEntry> sorted;
    sorted.reserve(n);
    for (const Order& o : order) {
        sorted.push_back(std::move(entries[o.index]));
    }
    return sorted;
}

// The entries of the open folder `folder`, in listing order. A link inside
// the data folders that leads outside them is left out; when `outside` is
// given it is kept as neither file nor folder instead, and when it leads to
// a file or folder its name is added there.
std::vector<DirEntry> ReadEntries(DIR* dir, const std::string& folder,
                                  std::set<std::string>* outside = nullptr) {
    std::vector<DirEntry> out;
    const bool inData = IsInDataFolders(folder);
    while (const dirent* e = ::readdir(dir)) {
        if (IsDots(e->d_name)) {
            continue;
        }
        // Our own temporary files are half-written replacements: no listing
        // of the program shows one, even when a crash left it behind. The
        // next replacement in the folder sees whether it is stale.
        if (IsOwnTempFileName(e->d_name)) {
            NoteOwnTempFile(folder, e->d_name);
            continue;
        }
        // The kind comes from the listing; the file system is asked only
        // where the listing does not say.
        unsigned char type = e->d_type != DT_UNKNOWN
                                 ? e->d_type
                                 : KindOf(::dirfd(dir), e->d_name, AT_SYMLINK_NOFOLLOW);
        const bool linked = type == DT_LNK;
        if (type == DT_LNK) {
            // A link counts as what it points to; inside the data folders
            // only a link that leads inside them is listed.
            type = KindOf(::dirfd(dir), e->d_name, 0);
            if (inData && !LinkLeadsIntoDataFolders(JoinPath(folder, e->d_name))) {
                if (outside == nullptr) {
                    continue;
                }
                // A link to a device or to nowhere says so; a file or folder
                // outside is named as being outside.
                if (type == DT_REG || type == DT_DIR) {
                    outside->insert(e->d_name);
                }
                type = DT_UNKNOWN;
            }
        }
        DirEntry entry{e->d_name};
        entry.isLink = e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN && linked);
        entry.isFolder = type == DT_DIR;
        entry.isFile = type == DT_REG;
        out.push_back(std::move(entry));
    }
    return SortedForListing(std::move(out));
}

}  // namespace

bool NtfsNameLess(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char fa = Fold(a[i]);
        const char fb = Fold(b[i]);
        if (fa != fb) {
            return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

std::vector<DirEntry> ListFolder(std::string_view folder) {
    const std::string path(folder);
    DIR* dir = path.empty() ? nullptr : ::opendir(path.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::vector<DirEntry> out = ReadEntries(dir, path);
    ::closedir(dir);
    return out;
}

void ReadFolderFileStarts(
    std::string_view folder, size_t limit, const std::function<bool(const DirEntry&)>& wanted,
    const std::function<void(const DirEntry&, std::string_view bytes, bool whole)>& take,
    std::vector<PassedOver>* passed, size_t* entries) {
    const std::string path(folder);
    DIR* dir = path.empty() ? nullptr : ::opendir(path.c_str());
    if (dir == nullptr) {
        return;
    }
    FileOps& ops = CurrentFileOps();
    const size_t room = std::max(limit, kStartBytes);
    std::string buffer(room, '\0');
    std::set<std::string> outside;
    const std::vector<DirEntry> listed = ReadEntries(dir, path, &outside);
    if (entries != nullptr) {
        *entries = listed.size();
    }
    for (const DirEntry& e : listed) {
        if (e.isFolder || !wanted(e)) {
            continue;
        }
        if (!e.isFile) {
            if (passed != nullptr) {
                passed->push_back({e.name, outside.count(e.name) != 0
                                               ? "it is a link that leads outside the data folders"
                                               : KindReason(::dirfd(dir), e.name.c_str())});
            }
            continue;
        }
        bool whole = false;
        size_t got = 0;
        if (const std::string why = ReadFileStart(ops, ::dirfd(dir), e, room, buffer, got, whole);
            !why.empty()) {
            if (passed != nullptr) {
                passed->push_back({e.name, why});
            }
            continue;
        }
        take(e, std::string_view(buffer.data(), got), whole);
    }
    ::closedir(dir);
}

bool FolderHasEntries(std::string_view folder) {
    const std::string path(folder);
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsDots(e->d_name)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool IsFolder(std::string_view path) {
    struct stat info {};
    return !path.empty() && ::stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(std::string_view path) {
    struct stat info {};
    return !path.empty() && ::stat(std::string(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PathExists(std::string_view path) {
    struct stat info {};
    return !path.empty() && ::lstat(std::string(path).c_str(), &info) == 0;
}

bool IsLink(std::string_view path) {
    struct stat info {};
    return !path.empty() && ::lstat(std::string(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

Result MakeFolder(std::string_view path) {
    // A trailing separator names the same folder ("/data/st/" is "/data/st"),
    // as it does for IsFolder; only the root keeps its one separator.
    std::string_view folder = path;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == kPathSeparator)) {
        folder.remove_suffix(1);
    }
    if (folder.empty()) {
        return Result::Fail("No folder name given.");
    }
    const QString qpath = Q(folder);
    const QFileInfo info(qpath);
    if (!info.absoluteDir().exists()) {
        return Result::Fail("The parent folder of " + std::string(path) + " does not exist.");
    }
    if (!QDir().mkdir(qpath)) {
        return Result::Fail("Cannot create the folder " + std::string(path) + ".");
    }
    return Result::Ok();
}

Result ReadFileBytes(std::string_view pathView, std::string& bytes) {
    FileOps& ops = CurrentFileOps();
    const std::string path(pathView);
    struct stat info {};
    if (ops.Stat(path.c_str(), &info) != 0) {
        return Result::Fail("Cannot open " + path + ": " + Why(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return NotARegularFile(path, info.st_mode);
    }
    if (info.st_size > kMaxFileBytes) {
        return TooLarge(path, static_cast<long long>(info.st_size));
    }
    int fd = -1;
    if (Result r = OpenRegularFile(ops, path, fd, info); !r) {
        return r;
    }
    bool whole = false;
    std::string buffer;
    Result r = ReadOpenFile(ops, fd, path, static_cast<long long>(info.st_size),
                            static_cast<size_t>(kMaxFileBytes), buffer, whole);
    if (r) {
        bytes = std::move(buffer);
    }
    return r;
}

std::string UnreadableReason(std::string_view pathView) {
    const std::string path(pathView);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return "its folder cannot be opened (" + Why(errno) + ")";
    }
    std::string reason;
    FileOps& ops = CurrentFileOps();
    int fd = -1;
    struct stat info {};
    int openError = 0;
    if (!OpenRegularFile(ops, path, fd, info, folderFd, name.c_str(), &openError)) {
        reason = OpenReason(folderFd, name.c_str(), openError);
    } else {
        ops.Close(fd);
    }
    ::close(folderFd);
    return reason;
}

long long FileSizeOf(std::string_view path) {
    struct stat info {};
    if (path.empty() || ::stat(std::string(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<long long>(info.st_size);
}

long long FileModifiedNs(std::string_view path) {
    struct stat info {};
    if (path.empty() || CurrentFileOps().Stat(std::string(path).c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
           static_cast<long long>(info.st_mtim.tv_nsec);
}

Result CopyFileReplacing(std::string_view from, std::string_view to) {
    std::string bytes;
    if (Result r = ReadFileBytes(from, bytes); !r) {
        return r;
    }
    return ReplaceFileContents(to, bytes);
}

}  // namespace platform
