// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <system_error>
#include <utility>

#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace platform {
namespace {

// Works on files relative to an open folder descriptor, so a folder renamed or swapped after
// opening does not redirect later steps. FolderHandle::Open walks down from a root one name at a
// time and leaves the last descriptor in fd_, which the other members use; path_ serves only
// messages. Reads through a handle and through ReadDataFile, which reaches its folder by
// EntryPlace instead, both end in ReadOpenFile. A durable save takes two calls in order: Write,
// which renames a synced temporary file into place, then Sync for the folder entry.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// O_NONBLOCK lets the open of a named pipe return at once instead of waiting for a writer;
// ReadOpenFile then refuses it by its type. O_NOCTTY keeps a terminal from becoming the
// controlling one.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
constexpr double kLockPause = 0.05;

std::string Why(int error) {
    return std::generic_category().message(error);
}

// A slash would reach into another folder, and a zero byte would cut the name short at c_str():
// "a\0b" would open "a".
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// ".vantrel-<name>-<six letters>.tmp", the form IsOwnTempFileName knows, so
// no listing shows a temporary file a crash left behind.
std::string TempName(std::string_view name) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32)};
    // Both ends of the distribution are included, hence size() - 1.
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    std::string tag(6, ' ');
    for (char& c : tag) {
        c = kLetters[pick(random)];
    }
    // The name is cut to 40 bytes, so the result has at most 9 + 40 + 1 + 6 + 4 = 60 bytes and a
    // long target name cannot push it over the usual limit of 255.
    return ".vantrel-" + std::string(name.substr(0, 40)) + "-" + tag + ".tmp";
}

// Why a name could not be opened as a folder, in words for the user.
std::string NotAFolder(int folderFd, const std::string& name, const std::string& path, int error) {
    // The error of the failed open does not reliably tell a link from a plain file, so the entry
    // itself is looked at. The answer only words the message; the open has been refused already.
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode)) {
            return path + " is a link, so nothing was written there.";
        }
        if (!S_ISDIR(info.st_mode)) {
            return path + " is not a folder.";
        }
    }
    return "Cannot open " + path + ": " + Why(error);
}

// Syncs a folder by descriptor; file systems that cannot sync a folder say
// so with EINVAL or ENOTSUP, which is no failure.
int SyncFd(FileOps& ops, int fd) {
    if (ops.Fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return errno;
    }
    return 0;
}

// Reads the whole of the opened file `fd` (shown as `shown` in messages) and
// closes it: a regular file of at most kMaxFileBytes, or the reason it is not
// read (`notRegular` follows the name for anything else). `bytes` is set only
// when the whole file was read.
Result ReadOpenFile(FileOps& ops, int fd, const std::string& shown, const char* notRegular,
                    std::string& bytes) {
    struct stat info {};
    Result r = Result::Ok();
    // The checks are made on the descriptor, not the path, so they hold for the very file that is
    // read even if the name is replaced meanwhile.
    if (ops.Fstat(fd, &info) != 0) {
        r = Result::Fail("Cannot read " + shown + ": " + Why(errno));
    } else if (!S_ISREG(info.st_mode)) {
        r = Result::Fail(shown + notRegular);
    } else if (info.st_size > kMaxFileBytes) {
        r = Result::Fail("The file " + shown + " is too large to be read.");
    }
    if (!r) {
        ops.Close(fd);
        return r;
    }
    // The size check above bounds this allocation. Bytes added to the file after fstat are not
    // read.
    std::string buffer(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ops.Read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            r = Result::Fail("Cannot read " + shown + ": " + Why(errno));
            break;
        }
        // The file became shorter after fstat. The loop ends without an error and resize drops the
        // unused zeros, so the caller gets the bytes there were.
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ops.Close(fd);
    buffer.resize(got);
    if (r) {
        bytes = std::move(buffer);
    }
    return r;
}

}  // namespace

// Missing is set first and stays when the call fails, so `kind` means something only once the
// Result is Ok. `bytes` is changed only for File.
Result ReadDataFile(std::string_view path, DataFileKind& kind, std::string& bytes) {
    kind = DataFileKind::Missing;
    EntryPlace place;
    if (Result r = place.Open(path, "read", "read"); !r) {
        // The folder went with its file (a station deleted): nothing there.
        const std::string own(path);
        // For "/data/st/a.txt" the folder asked about is "/data/st". A path without a slash, or
        // directly below "/", has no folder that could have gone, so its error is returned as it
        // is.
        const size_t slash = own.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !PathExists(own.substr(0, slash))) {
            return Result::Ok();
        }
        return r;
    }
    FileOps& ops = CurrentFileOps();
    const std::string shown(path);
    const int fd = ops.OpenAt(place.folder(), place.name().c_str(), kReadFlags, 0);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        // ENOENT alone does not settle it: only when the name itself is also absent, looked up
        // without following a link, is the file Missing.
        if (error == ENOENT &&
            ::fstatat(place.folder(), place.name().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return Result::Ok();
        }
        if (error == ELOOP || error == ENOENT) {  // a link, perhaps one that leads nowhere
            kind = DataFileKind::Link;
            return Result::Ok();
        }
        return Result::Fail("Cannot read " + shown + ": " + Why(error));
    }
    Result r = ReadOpenFile(ops, fd, shown, " is not a regular file.", bytes);
    if (r) {
        kind = DataFileKind::File;
    }
    return r;
}

// A lock that was moved from, or never taken, has fd_ at -1 and releases nothing.
FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        CurrentFileOps().Close(fd_);
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The old descriptor moves into `gone`, whose destructor releases it at the end of this
        // block, after the new one has been taken over.
        FolderLock gone(std::move(*this));
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    Close();
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

void FolderHandle::Close() {
    if (fd_ >= 0) {
        CurrentFileOps().Close(fd_);
        fd_ = -1;
    }
}

Result FolderHandle::Open(std::string_view root, const std::vector<std::string>& below, bool create,
                          FolderHandle& out) {
    FileOps& ops = CurrentFileOps();
    // Whatever `out` had open is closed before anything is tried, so after a failure it is not
    // open.
    out.Close();
    std::string path(root);
    // The data folder itself may be a link.
    int fd = ops.Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return Result::Fail("Cannot open the folder " + path + ": " + Why(errno));
    }
    // One descriptor is held between rounds: each child is opened relative to its parent, then
    // replaces it. For root "/d" and names "a", "b", the path grows from "/d" to "/d/a" to
    // "/d/a/b".
    for (const std::string& name : below) {
        const std::string next = JoinPath(path, name);
        if (!IsPlainName(name)) {
            ops.Close(fd);
            return Result::Fail("\"" + name + "\" cannot name a folder of " + path + ".");
        }
        int child = ops.OpenAt(fd, name.c_str(), kFolderFlags, 0);
        if (child < 0 && errno == ENOENT && create) {
            // EEXIST is accepted because another program may have made the folder since the failed
            // open. The second open below still applies kFolderFlags, so a link or a file that
            // took the name is refused.
            if (ops.MkdirAt(fd, name.c_str(), 0777) != 0 && errno != EEXIST) {
                const int error = errno;
                ops.Close(fd);
                return Result::Fail("Cannot make the folder " + next + ": " + Why(error));
            }
            // The new folder's name is on disk before anything goes into it.
            if (const int error = SyncFd(ops, fd); error != 0) {
                ops.Close(fd);
                return Result::Fail("Cannot sync the folder " + path + ": " + Why(error));
            }
            child = ops.OpenAt(fd, name.c_str(), kFolderFlags, 0);
        }
        if (child < 0) {
            // The error is saved first, since later calls may change errno, and `fd` is closed
            // only after NotAFolder has looked up the name in it.
            const int error = errno;
            std::string why = error == ENOENT ? "The folder " + next + " does not exist."
                                              : NotAFolder(fd, name, next, error);
            ops.Close(fd);
            return Result::Fail(std::move(why));
        }
        ops.Close(fd);
        fd = child;
        path = next;
    }
    out.fd_ = fd;
    out.path_ = std::move(path);
    return Result::Ok();
}

// A folder that cannot be opened or listed gives an empty list, just as an empty one does; callers
// cannot tell them apart here.
std::vector<std::string> FolderHandle::Names() const {
    std::vector<std::string> names;
    if (fd_ < 0) {
        return names;
    }
    // A descriptor of its own, so every listing starts at the first entry.
    const int own = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) {
        return names;
    }
    // On success `dir` owns the descriptor and closedir closes it; on failure it is still ours to
    // close.
    DIR* dir = ::fdopendir(own);
    if (dir == nullptr) {
        ::close(own);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

Result FolderHandle::Read(std::string_view name, std::string& bytes) const {
    FileOps& ops = CurrentFileOps();
    const std::string shown = JoinPath(path_, name);
    const std::string own(name);
    const int fd = ops.OpenAt(fd_, own.c_str(), kReadFlags, 0);
    if (fd < 0) {
        return Result::Fail("Cannot open " + shown + ": " + Why(errno));
    }
    return ReadOpenFile(ops, fd, shown, " is not a regular file, so it was not read.", bytes);
}

// Looks only at type and size without opening the file, so equal size says nothing about equal
// contents.
bool FolderHandle::HasFile(std::string_view name, long long size) const {
    struct stat info {};
    const std::string own(name);
    return fd_ >= 0 && ::fstatat(fd_, own.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode) && static_cast<long long>(info.st_size) == size;
}

// Readers of `name` see either the old file or the complete new one, because the name is touched
// only by the final rename. The temporary file lies in the same folder, which keeps that rename
// within one file system.
Result FolderHandle::Write(std::string_view name, std::string_view bytes) const {
    FileOps& ops = CurrentFileOps();
    const std::string shown = JoinPath(path_, name);
    auto fail = [&](const std::string& why) {
        return Result::Fail("Cannot write " + shown + ": " + why);
    };
    if (fd_ < 0 || !IsPlainName(name)) {
        return fail("no such file name.");
    }
    std::string temp;
    int fd = -1;
    // O_EXCL guarantees a file nobody else has open under that name; a name already taken leads to
    // a new random one, up to 100 times. Any other error would only repeat, so it ends the call.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempName(name);
        fd = ops.OpenAt(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);
        if (fd < 0 && errno != EEXIST) {
            return fail(Why(errno));
        }
    }
    if (fd < 0) {
        return fail(Why(EEXIST));
    }
    // Callers pass the text of errno as the argument, so it is formed before Close and UnlinkAt
    // can change errno.
    auto abandon = [&](const std::string& why) {
        if (fd >= 0) {
            ops.Close(fd);
        }
        ops.UnlinkAt(fd_, temp.c_str(), 0);
        return fail(why);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return abandon(Why(errno));
        }
        // A write of nothing sets no errno and would loop forever, so it is reported as a full
        // disk.
        if (n == 0) {
            return abandon(Why(ENOSPC));
        }
        done += static_cast<size_t>(n);
    }
    // The contents must be on disk before the rename; otherwise a crash could leave `name`
    // pointing at a file whose bytes were never stored.
    if (ops.Fsync(fd) != 0) {
        return abandon(Why(errno) + " (while syncing to disk)");
    }
    // Some file systems report a failed write only at close. `fd` is cleared before the result is
    // checked, so abandon does not close the descriptor twice.
    const int closed = ops.Close(fd);
    fd = -1;
    if (closed != 0) {
        return abandon(Why(errno) + " (while closing)");
    }
    const std::string own(name);
    if (ops.RenameAt(fd_, temp.c_str(), fd_, own.c_str()) != 0) {
        const int error = errno;
        ops.UnlinkAt(fd_, temp.c_str(), 0);
        return fail(Why(error));
    }
    return Result::Ok();
}

// A link is removed itself, not what it leads to. As with Write, the change is durable only after
// Sync.
Result FolderHandle::Remove(std::string_view name) const {
    const std::string own(name);
    if (fd_ < 0 || !IsPlainName(name) || CurrentFileOps().UnlinkAt(fd_, own.c_str(), 0) != 0) {
        return Result::Fail("Cannot remove " + JoinPath(path_, name) + ": " + Why(errno));
    }
    return Result::Ok();
}

Result FolderHandle::Sync() const {
    if (fd_ < 0) {
        return Result::Fail("No folder is open.");
    }
    if (const int error = SyncFd(CurrentFileOps(), fd_); error != 0) {
        return Result::Fail("Cannot sync the folder " + path_ + " to disk: " + Why(error));
    }
    return Result::Ok();
}

// The file only carries the lock and is left in place on release. Deleting it could let two
// programs lock different files under one name.
Result FolderHandle::Lock(std::string_view name, double seconds, FolderLock& lock) const {
    FileOps& ops = CurrentFileOps();
    const std::string own(name);
    const std::string shown = JoinPath(path_, name);
    if (fd_ < 0 || !IsPlainName(name)) {
        return Result::Fail("Cannot lock " + shown + ": no such file name.");
    }
    const int fd = ops.OpenAt(fd_, own.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return Result::Fail("Cannot lock " + shown + ": " + Why(errno));
    }
    double waited = 0;
    // LOCK_NB makes each try return at once, so the wait stays bounded. `waited` adds up the
    // pauses rather than measuring time: with `seconds` 0.1 there are tries at 0, 0.05 and 0.1,
    // and with 0 just one.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
            // A file system without locks: the saves of one program still
            // follow each other, and each keeps its own version.
            break;
        }
        if (error != EWOULDBLOCK || waited >= seconds) {
            ops.Close(fd);
            return Result::Fail(error == EWOULDBLOCK
                                    ? shown + " is held by another program saving the same file."
                                    : "Cannot lock " + shown + ": " + Why(error));
        }
        CurrentClock().Pause(kLockPause);
        waited += kLockPause;
    }
    // Releases what `lock` held before, but only now that the new lock is taken; a failed call
    // leaves it as it was. A caller already holding this same file would therefore wait against
    // itself.
    lock = FolderLock();
    lock.fd_ = fd;
    return Result::Ok();
}

}  // namespace platform
