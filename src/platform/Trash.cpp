// SPDX-License-Identifier: GPL-3.0-or-later
// The freedesktop trash: a file goes into the "files" folder of a trash with
// its description (".trashinfo") in the "info" folder beside it, the
// description written first and completely, so a desktop can always put the
// file back. The home trash takes files of the home's volume; a file of
// another volume goes to the trash at the top of that volume (".Trash/<uid>"
// when an administrator made ".Trash" for it, else ".Trash-<uid>").

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/QtPath.h"
#include "platform/TextFile.h"

namespace platform {
namespace {

std::string Why(int error) {
    return std::generic_category().message(error);
}

// A folder descriptor, closed when it goes.
class Folder {
public:
    Folder() = default;
    explicit Folder(int fd) : fd_(fd) {}
    ~Folder() { Reset(-1); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    void Reset(int fd) {
        if (fd_ >= 0) {
            CurrentFileOps().Close(fd_);
        }
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder `name` of the folder open at `at` (AT_FDCWD: a path),
// making it (for this user only) when it is missing; never through a link,
// never a file in its place.
int OpenOwnFolder(FileOps& ops, int at, const std::string& name) {
    int fd = ops.OpenAt(at, name.c_str(), kFolderFlags, 0);
    if (fd < 0 && errno == ENOENT && ops.MkdirAt(at, name.c_str(), 0700) == 0) {
        fd = ops.OpenAt(at, name.c_str(), kFolderFlags, 0);
    }
    return fd;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

// The device of `path`, or of the nearest folder above it that exists (the
// home trash may not be made yet).
bool DeviceOf(std::string path, dev_t& device) {
    struct stat info {};
    for (int up = 0; up < 4096 && !path.empty(); ++up) {
        if (CurrentFileOps().Lstat(path.c_str(), &info) == 0) {
            device = info.st_dev;
            return true;
        }
        if (path == "/" || path == ".") {
            break;
        }
        path = ParentOf(path);
    }
    return false;
}

// The top folder of the volume that holds the real folder `folder`: the
// last folder above it on the same device.
std::string TopOfVolume(const std::string& folder, dev_t device) {
    std::string top = folder;
    while (top != "/") {
        const std::string parent = ParentOf(top);
        struct stat info {};
        if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device) {
            break;
        }
        top = parent;
    }
    return top;
}

// The "files" and "info" folders of the trash a file of `realFolder` goes
// to; `top` is the volume's top folder for a trash there (paths in its
// descriptions are relative to it), empty for the home trash.
struct TrashFolders {
    Folder files;
    Folder info;
    std::string infoPath;
    std::string top;
};

Result OpenTrash(const std::string& realFolder, dev_t device, TrashFolders& trash) {
    FileOps& ops = CurrentFileOps();
    // The home trash lives in the user's data folder, which a fresh account
    // may not have yet; it is made there, never anywhere else.
    const std::string dataHome =
        FromQPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    dev_t homeDevice = 0;
    if (!dataHome.empty() && (!DeviceOf(dataHome, homeDevice) || homeDevice == device)) {
        QDir().mkpath(ToQPath(dataHome));
        const std::string homeTrash = JoinPath(dataHome, "Trash");
        Folder root(OpenOwnFolder(ops, AT_FDCWD, homeTrash));
        if (root.get() >= 0) {
            trash.files.Reset(OpenOwnFolder(ops, root.get(), "files"));
            trash.info.Reset(OpenOwnFolder(ops, root.get(), "info"));
        }
        if (trash.files.get() < 0 || trash.info.get() < 0) {
            return Result::Fail("the trash folder " + homeTrash + " cannot be made.");
        }
        trash.infoPath = JoinPath(homeTrash, "info");
        return Result::Ok();
    }

    trash.top = TopOfVolume(realFolder, device);
    Folder top(ops.OpenAt(AT_FDCWD, trash.top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (top.get() < 0) {
        return Result::Fail("the top folder " + trash.top + " of its volume cannot be opened.");
    }
    const std::string uid = std::to_string(::geteuid());
    std::string trashPath;
    Folder root;
    // ".Trash" made by an administrator for every user: a real folder with
    // the sticky bit, each user's trash in it.
    struct stat shared {};
    if (ops.StatAt(top.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0) {
        Folder sharedFolder(ops.OpenAt(top.get(), ".Trash", kFolderFlags, 0));
        if (sharedFolder.get() >= 0) {
            root.Reset(OpenOwnFolder(ops, sharedFolder.get(), uid));
            trashPath = JoinPath(JoinPath(trash.top, ".Trash"), uid);
        }
    }
    if (root.get() < 0) {
        root.Reset(OpenOwnFolder(ops, top.get(), ".Trash-" + uid));
        trashPath = JoinPath(trash.top, ".Trash-" + uid);
    }
    struct stat own {};
    if (root.get() < 0 || ops.Fstat(root.get(), &own) != 0 || own.st_uid != ::geteuid()) {
        return Result::Fail("the volume of " + realFolder + " has no trash this user may use.");
    }
    trash.files.Reset(OpenOwnFolder(ops, root.get(), "files"));
    trash.info.Reset(OpenOwnFolder(ops, root.get(), "info"));
    if (trash.files.get() < 0 || trash.info.get() < 0) {
        return Result::Fail("the trash folder " + trashPath + " cannot be made.");
    }
    trash.infoPath = JoinPath(trashPath, "info");
    return Result::Ok();
}

// A path as a trash description writes it: bytes outside the unreserved
// characters and "/" as %XX.
std::string Escaped(const std::string& path) {
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += ch;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Now in local time, as a description gives it: "2024-05-17T14:03:09".
std::string DeletionDate() {
    Clock& clock = CurrentClock();
    const CalendarDate today = clock.Today();
    const auto seconds = static_cast<long>(clock.SecondsSinceMidnight());
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02ld:%02ld:%02ld", today.year, today.month,
                  today.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// Syncs an open folder's entries; a file system that cannot is no failure.
void SyncFolder(int fd) {
    static_cast<void>(CurrentFileOps().Fsync(fd));
}

}  // namespace

Result MoveToTrash(std::string_view pathView) {
    FileOps& ops = CurrentFileOps();
    const std::string path(pathView);
    const std::string failed = "Cannot move " + path + " to the trash";
    if (path.empty()) {
        return Result::Fail("No file name given.");
    }
    // Inside the data folders the entry is reached as a replacement reaches
    // its file: nothing outside them is moved through a link. A link itself
    // goes to the trash as the link it is.
    EntryPlace place;
    if (Result r = place.Open(path, "move", "moved to the trash"); !r) {
        return r;
    }
    const std::string& name = place.name();
    struct stat entry {};
    if (ops.StatAt(place.folder(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return Result::Fail(path + " does not exist.");
    }
    char* real = ::realpath(ParentOf(path).c_str(), nullptr);
    if (real == nullptr) {
        return Result::Fail(failed + ": " + Why(errno));
    }
    const std::string realFolder(real);
    std::free(real);
    struct stat folderInfo {};
    if (ops.Fstat(place.folder(), &folderInfo) != 0) {
        return Result::Fail(failed + ": " + Why(errno));
    }
    TrashFolders trash;
    if (Result r = OpenTrash(realFolder, folderInfo.st_dev, trash); !r) {
        return Result::Fail(failed + ": " + r.message);
    }

    // The description comes first, under a name no other entry of the trash
    // has (made with O_EXCL, so two deletes never take the same name).
    std::string trashed;
    std::string infoName;
    for (int n = 1; n < 10000 && infoName.empty(); ++n) {
        const std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
        struct stat taken {};
        if (ops.StatAt(trash.files.get(), candidate.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            continue;
        }
        const std::string info = candidate + ".trashinfo";
        const int fd = ops.OpenAt(trash.info.get(), info.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ops.Close(fd);
            trashed = candidate;
            infoName = info;
        } else if (errno != EEXIST) {
            return Result::Fail(failed + ": its description cannot be made in " + trash.infoPath +
                                " (" + Why(errno) + ").");
        }
    }
    if (infoName.empty()) {
        return Result::Fail(failed + ": the trash has no free name for it.");
    }
    const std::string whole = JoinPath(realFolder, name);
    const std::string described =
        trash.top.empty() || trash.top == "/" ? whole : whole.substr(trash.top.size() + 1);
    const std::string description =
        "[Trash Info]\nPath=" + Escaped(described) + "\nDeletionDate=" + DeletionDate() + "\n";
    const std::string infoPath = JoinPath(trash.infoPath, infoName);
    auto dropDescription = [&] { ops.UnlinkAt(trash.info.get(), infoName.c_str(), 0); };
    if (Result r =
            ReplaceFileAt(trash.info.get(), true, trash.infoPath, infoName, infoPath, description);
        !r) {
        dropDescription();
        return Result::Fail(failed + ": its description could not be written.\r\n" + r.message);
    }

    if (ops.RenameAt(place.folder(), name.c_str(), trash.files.get(), trashed.c_str()) != 0) {
        const int error = errno;
        dropDescription();
        return Result::Fail(failed + ": " + Why(error));
    }
    SyncFolder(trash.files.get());
    if (place.readable()) {
        SyncFolder(place.folder());
    }
    // Only a file whose whole description stands beside it has gone to the
    // trash; otherwise it comes back.
    struct stat info {};
    if (ops.StatAt(trash.info.get(), infoName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) != description.size()) {
        if (ops.RenameAt(trash.files.get(), trashed.c_str(), place.folder(), name.c_str()) != 0) {
            return Result::Fail(failed + "; it was moved to " +
                                JoinPath(ParentOf(trash.infoPath) + "/files", trashed) +
                                " without its description.");
        }
        dropDescription();
        return Result::Fail(failed + ": its description in the trash is not complete.");
    }
    return Result::Ok();
}

}  // namespace platform
