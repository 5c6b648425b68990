#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace platform {
namespace {

// Replacements are written to ".vantrel-<name>-<six letters>.tmp" beside the
// target. The leading dot keeps them out of every listing of the program, so
// a temporary file left by a crash is never shown as a calibration file.
constexpr std::string_view kTempPrefix = ".vantrel-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempTagLength = 6;
constexpr size_t kTempNameKept = 40;  // characters of the target's name kept
// A temporary file of ours this much older than the one just made is left
// over from a save that never finished (a crash, a power cut); younger ones
// may belong to a save running now in another program.
constexpr time_t kStaleTempSeconds = 3600;

constexpr std::string_view kTagLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string Why(int error) {
    return std::generic_category().message(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTempTagLetter(char c) {
    return kTagLetters.find(c) != std::string_view::npos;
}

std::string TempTag() {
    static std::mt19937_64 random{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32)};
    std::uniform_int_distribution<size_t> pick(0, kTagLetters.size() - 1);
    std::string tag(kTempTagLength, ' ');
    for (char& c : tag) {
        c = kTagLetters[pick(random)];
    }
    return tag;
}

// Creates a new temporary file of ours in `folder` (never an existing one).
int CreateTemp(FileOps& ops, const std::string& folder, const std::string& name,
               std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = JoinPath(folder, std::string(kTempPrefix) + name.substr(0, kTempNameKept) + "-" +
                                        TempTag() + std::string(kTempSuffix));
        const int fd = ops.Open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files of ours in `folder` that are left over from
// saves that never finished; `now` is the modification time of the one just
// made, so no clock of this machine is compared with the file server's.
void RemoveStaleTemps(FileOps& ops, const std::string& folder, const std::string& keep,
                      time_t now) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!IsOwnTempFileName(name)) {
            continue;
        }
        const std::string path = JoinPath(folder, name);
        struct stat info {};
        if (path != keep && ops.Lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_mtime + kStaleTempSeconds <= now) {
            ops.Unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

// Syncs the folder's entries (the rename) to disk. File systems that cannot
// sync a folder say so with EINVAL or ENOTSUP; that is no failure.
int SyncFolder(FileOps& ops, const std::string& folder) {
    const int fd = ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        // A folder we may write but not read cannot be opened to sync it.
        return errno == EACCES ? 0 : errno;
    }
    int error = 0;
    if (ops.Fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) {
        error = errno;
    }
    if (ops.Close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    return error;
}

}  // namespace

bool IsOwnTempFileName(std::string_view name) {
    const size_t fixed = kTempPrefix.size() + 1 + kTempTagLength + kTempSuffix.size();
    if (name.size() < fixed || name.substr(0, kTempPrefix.size()) != kTempPrefix ||
        name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) {
        return false;
    }
    const std::string_view tag =
        name.substr(name.size() - kTempSuffix.size() - kTempTagLength, kTempTagLength);
    for (char c : tag) {
        if (!IsTempTagLetter(c)) {
            return false;
        }
    }
    return name[name.size() - kTempSuffix.size() - kTempTagLength - 1] == '-';
}

Result ReplaceFileContents(std::string_view path, std::string_view bytes) {
    const std::string shown(path);
    if (path.empty()) {
        return Result::Fail("No file name given.");
    }
    FileOps& ops = CurrentFileOps();
    auto fail = [&](const std::string& why) {
        return Result::Fail("Cannot write " + shown + ": " + why);
    };

    // What is replaced: the file itself, or the file a link points to (the
    // link stays a link).
    std::string target(path);
    struct stat old {};
    bool exists = false;
    if (ops.Lstat(target.c_str(), &old) == 0) {
        if (S_ISLNK(old.st_mode)) {
            char* real = ::realpath(target.c_str(), nullptr);
            if (real == nullptr) {
                return fail(Why(errno));
            }
            target = real;
            std::free(real);
            if (ops.Lstat(target.c_str(), &old) != 0) {
                return fail(Why(errno));
            }
        }
        if (S_ISDIR(old.st_mode)) {
            return fail("a folder of that name exists.");
        }
        if (!S_ISREG(old.st_mode)) {
            return fail("it is not a regular file.");
        }
        exists = true;
    } else if (errno != ENOENT) {
        return fail(Why(errno));
    }
    const std::string folder = FolderOf(target);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
        return fail(errno == EACCES ? Why(EACCES) : std::string("the folder does not exist."));
    }

    std::string temp;
    int fd = CreateTemp(ops, folder, NameOf(target), temp);
    if (fd < 0) {
        return fail(Why(errno));
    }
    // Every failure from here on removes the temporary file; the old file
    // has not been touched.
    auto abandon = [&](const std::string& why) {
        if (fd >= 0) {
            ops.Close(fd);
        }
        ops.Unlink(temp.c_str());
        return fail(why);
    };

    struct stat made {};
    if (ops.Fstat(fd, &made) == 0) {
        RemoveStaleTemps(ops, folder, temp, made.st_mtime);
    }
    if (exists) {
        // Keep the owner and group where we may (the group the user chose
        // for a shared folder), then the mode: changing the owner can clear
        // the set-id bits.
        if (ops.Fchown(fd, old.st_uid, old.st_gid) != 0) {
            ops.Fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        if (ops.Fchmod(fd, old.st_mode & 07777) != 0) {
            return abandon("its permissions could not be kept (" + Why(errno) + ").");
        }
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon(Why(errno));
        }
        if (n == 0) {
            return abandon(Why(ENOSPC));
        }
        done += static_cast<size_t>(n);
    }
    if (ops.Fsync(fd) != 0) {
        return abandon(Why(errno) + " (while syncing to disk)");
    }
    const int closed = ops.Close(fd);
    fd = -1;
    if (closed != 0) {
        return abandon(Why(errno) + " (while closing)");
    }
    if (ops.Rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ops.Unlink(temp.c_str());
        return Result::Fail("Cannot replace " + shown + ": " + Why(error));
    }
    if (const int error = SyncFolder(ops, folder); error != 0) {
        return Result::Fail(
            "The new contents of " + shown +
            " are in place, but its folder could not be synced to disk: " + Why(error));
    }
    return Result::Ok();
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const auto& l : lines) {
        size += l.size() + 2;
    }
    std::string out;
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

Result SaveTextLines(std::string_view path, const std::vector<std::string>& lines) {
    return ReplaceFileContents(path, JoinCrLf(lines));
}

TextItemReader::TextItemReader(std::string bytes) : text_(std::move(bytes)) {}

std::string TextItemReader::ReadItem() {
    return Read(true);
}

std::string TextItemReader::ReadLine() {
    return Read(false);
}

std::string TextItemReader::ReadRawLine() {
    const size_t n = text_.size();
    const size_t start = pos_;
    // The line ends at the first LF, or at the CR just before it.
    const size_t lf = text_.find('\n', pos_);
    pos_ = lf == std::string::npos ? n : lf;
    if (pos_ > start && pos_ < n && text_[pos_ - 1] == '\r') {
        --pos_;
    }
    std::string line = text_.substr(start, pos_ - start);
    if (pos_ < n && text_[pos_] == '\r') {
        ++pos_;
    }
    if (pos_ < n && text_[pos_] == '\n') {
        ++pos_;
    }
    return line;
}

std::string TextItemReader::ReadTextLine() {
    while (pos_ < text_.size() && text_[pos_] == ' ') {
        ++pos_;
    }
    return ReadRawLine();
}

std::string TextItemReader::Read(bool stopAtComma) {
    const size_t n = text_.size();
    while (pos_ < n && text_[pos_] == ' ') {
        ++pos_;
    }
    auto atLineEnd = [&](size_t i) {
        return text_[i] == '\n' || (text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n');
    };
    auto skipLineEnd = [&]() {
        if (pos_ < n && text_[pos_] == '\r') {
            ++pos_;
        }
        if (pos_ < n && text_[pos_] == '\n') {
            ++pos_;
        }
    };
    std::string item;
    if (pos_ < n && text_[pos_] == '"') {
        const size_t close = text_.find('"', pos_ + 1);
        if (close == std::string::npos) {
            // An unclosed quote ends with its line, not with the file.
            ++pos_;
            const size_t start = pos_;
            while (pos_ < n && !atLineEnd(pos_)) {
                ++pos_;
            }
            item = text_.substr(start, pos_ - start);
            skipLineEnd();
            return item;
        }
        item = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // The rest of the field after the closing quote is not part of the item.
        while (pos_ < n && !atLineEnd(pos_) && !(stopAtComma && text_[pos_] == ',')) {
            ++pos_;
        }
    } else {
        const size_t start = pos_;
        while (pos_ < n && !atLineEnd(pos_) && !(stopAtComma && text_[pos_] == ',')) {
            ++pos_;
        }
        item = text_.substr(start, pos_ - start);
    }
    if (pos_ < n && text_[pos_] == ',') {
        ++pos_;
    } else {
        skipLineEnd();
    }
    return item;
}

Result OpenTextReader(std::string_view path, TextItemReader& reader) {
    std::string bytes;
    if (Result r = ReadFileBytes(path, bytes); !r) {
        return r;
    }
    reader = TextItemReader(std::move(bytes));
    return Result::Ok();
}

}  // namespace platform
