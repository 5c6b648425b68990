#include "platform/NameTrash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/FileOps.h"
#include "platform/Path.h"
#include "platform/QtPath.h"

namespace platform {
namespace {

std::string Why(int error) {
    return std::generic_category().message(error);
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path's bytes as a trash description gives them: letters, digits,
// "-._~" and "/" as they are, every other byte as "%XX".
std::string PercentEncoded(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~' || b == '/') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

// "2027-01-03T07:21:23", local time, from the platform clock.
std::string DeletionDate() {
    Clock& clock = CurrentClock();
    const CalendarDate today = clock.Today();
    const auto seconds = static_cast<int>(clock.SecondsSinceMidnight());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", today.year, today.month,
                  today.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// A real folder of this user (no link), made when missing.
bool EnsureOwnFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT && ::mkdir(path.c_str(), 0700) == 0;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// The top of the volume `folder` lies on (an absolute, resolved path).
std::string VolumeTop(std::string folder) {
    struct stat here {};
    if (::stat(folder.c_str(), &here) != 0) {
        return "/";
    }
    while (folder != "/") {
        const std::string parent = ParentOf(folder);
        struct stat above {};
        if (::stat(parent.c_str(), &above) != 0 || above.st_dev != here.st_dev) {
            break;
        }
        folder = parent;
    }
    return folder;
}

// Writes `text` whole into the open `fd` and syncs it.
int WriteSynced(FileOps& ops, int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ops.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        done += static_cast<size_t>(n);
    }
    return ops.Fsync(fd) != 0 ? errno : 0;
}

}  // namespace

bool QtCarriesPath(const std::string& path) {
    return FromQPath(ToQPath(path)) == path;
}

Result MoveToTrashByName(const std::string& path, const std::string& homeTrash) {
    const std::string failed = "Cannot move " + path + " to the trash";
    // The entry is reached from its open folder, so inside the data folders
    // no link leads the move outside them.
    EntryPlace place;
    if (Result opened = place.Open(path, "move", "moved to the trash"); !opened) {
        return opened;
    }
    char* resolved = ::realpath(ParentOf(path).c_str(), nullptr);
    if (resolved == nullptr) {
        return Result::Fail(failed + ": " + Why(errno) + ".");
    }
    const std::string folder = resolved;
    std::free(resolved);
    const std::string original = JoinPath(folder, BaseName(path));

    // The trash of the volume the entry lies on: a rename cannot leave it.
    struct stat entryVolume {};
    struct stat homeVolume {};
    std::string trash = homeTrash;
    std::string described = original;  // the home trash keeps absolute paths
    if (::fstat(place.folder(), &entryVolume) != 0 || ::stat(homeTrash.c_str(), &homeVolume) != 0) {
        return Result::Fail(failed + ": " + Why(errno) + ".");
    }
    if (entryVolume.st_dev != homeVolume.st_dev) {
        const std::string top = VolumeTop(folder);
        trash = JoinPath(top, ".Trash-" + std::to_string(::getuid()));
        if (!EnsureOwnFolder(trash) || !EnsureOwnFolder(JoinPath(trash, "files")) ||
            !EnsureOwnFolder(JoinPath(trash, "info"))) {
            return Result::Fail(failed + ": the trash folder " + trash + " cannot be made.");
        }
        // A volume's trash names its entries relative to the volume's top.
        described = top == "/" ? original.substr(1) : original.substr(top.size() + 1);
    }
    const std::string files = JoinPath(trash, "files");
    const std::string info = JoinPath(trash, "info");

    // A name free in both folders, reserved by creating its description.
    FileOps& ops = CurrentFileOps();
    const std::string name = BaseName(path);
    std::string entry;
    std::string infoPath;
    int fd = -1;
    for (int n = 1; fd < 0 && n < 10000; ++n) {
        entry = n == 1 ? name : name + "." + std::to_string(n);
        struct stat taken {};
        if (ops.Lstat(JoinPath(files, entry).c_str(), &taken) == 0) {
            continue;
        }
        infoPath = JoinPath(info, entry + ".trashinfo");
        fd = ops.Open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            return Result::Fail(failed + ": cannot write " + infoPath + ": " + Why(errno) + ".");
        }
    }
    if (fd < 0) {
        return Result::Fail(failed + ": no free name in " + files + ".");
    }
    const std::string text = "[Trash Info]\nPath=" + PercentEncoded(described) +
                             "\nDeletionDate=" + DeletionDate() + "\n";
    int error = WriteSynced(ops, fd, text);
    if (ops.Close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        ops.Unlink(infoPath.c_str());
        return Result::Fail(failed + ": cannot write " + infoPath + ": " + Why(error) + ".");
    }
    if (ops.RenameAt(place.folder(), place.name().c_str(), AT_FDCWD,
                     JoinPath(files, entry).c_str()) != 0) {
        const int why = errno;
        ops.Unlink(infoPath.c_str());
        return Result::Fail(failed + ": " + Why(why) + ".");
    }
    return Result::Ok();
}

}  // namespace platform
