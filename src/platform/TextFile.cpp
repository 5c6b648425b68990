#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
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
    const bool madeKnown = ops.Fstat(fd, &made) == 0;
    if (madeKnown) {
        RemoveStaleTemps(ops, folder, temp, made.st_mtime);
    }
    if (exists) {
        // Keep the owner and group where we may (the group the user chose
        // for a shared folder), then the mode: changing the owner can clear
        // the set-id bits. Nothing is changed that is already the same.
        if (!madeKnown || made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
            if (ops.Fchown(fd, old.st_uid, old.st_gid) != 0) {
                ops.Fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            }
        }
        if (!madeKnown || (made.st_mode & 07777) != (old.st_mode & 07777) ||
            made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
            if (ops.Fchmod(fd, old.st_mode & 07777) != 0) {
                return abandon("its permissions could not be kept (" + Why(errno) + ").");
            }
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

std::string_view TextItemView::ReadItem() {
    return Read(true);
}

std::string_view TextItemView::ReadLine() {
    return Read(false);
}

namespace {

// Where the line starting at `from` ends: at its LF, or at the CR of a CR LF
// (a lone CR belongs to the line); the text's size when it has no end.
size_t LineEnd(std::string_view text, size_t from) {
    if (from >= text.size()) {
        return text.size();
    }
    const void* lf = std::memchr(text.data() + from, '\n', text.size() - from);
    if (lf == nullptr) {
        return text.size();
    }
    const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - text.data());
    return at > from && text[at - 1] == '\r' ? at - 1 : at;
}

// Past the line end at `at` (CR LF or LF), if there is one.
size_t SkipLineEnd(std::string_view text, size_t at) {
    if (at < text.size() && text[at] == '\r') {
        ++at;
    }
    if (at < text.size() && text[at] == '\n') {
        ++at;
    }
    return at;
}

}  // namespace

std::string_view TextItemView::ReadRawLine() {
    const size_t start = pos_;
    const size_t end = LineEnd(text_, start);
    pos_ = SkipLineEnd(text_, end);
    return text_.substr(start, end - start);
}

std::string_view TextItemView::ReadTextLine() {
    while (pos_ < text_.size() && text_[pos_] == ' ') {
        ++pos_;
    }
    return ReadRawLine();
}

std::string_view TextItemView::Read(bool stopAtComma) {
    const size_t n = text_.size();
    while (pos_ < n && text_[pos_] == ' ') {
        ++pos_;
    }
    // The end of the field starting at `from` on this line: its comma (when
    // commas count) or the line end.
    auto fieldEnd = [&](size_t from) {
        const size_t end = LineEnd(text_, from);
        if (stopAtComma) {
            const size_t comma = text_.substr(0, end).find(',', from);
            if (comma != std::string_view::npos) {
                return comma;
            }
        }
        return end;
    };
    std::string_view item;
    if (pos_ < n && text_[pos_] == '"') {
        const size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos) {
            // An unclosed quote ends with its line, not with the file.
            const size_t start = pos_ + 1;
            const size_t end = LineEnd(text_, start);
            pos_ = SkipLineEnd(text_, end);
            return text_.substr(start, end - start);
        }
        item = text_.substr(pos_ + 1, close - pos_ - 1);
        // The rest of the field after the closing quote is not part of the item.
        pos_ = fieldEnd(close + 1);
    } else {
        const size_t end = fieldEnd(pos_);
        item = text_.substr(pos_, end - pos_);
        pos_ = end;
    }
    if (pos_ < n && text_[pos_] == ',') {
        ++pos_;
    } else {
        pos_ = SkipLineEnd(text_, pos_);
    }
    return item;
}

TextItemReader::TextItemReader(std::string bytes) : text_(std::move(bytes)) {}

template <typename Read>
std::string TextItemReader::Take(Read read) {
    TextItemView view(text_, pos_);
    const std::string_view got = read(view);
    pos_ = view.Position();
    return std::string(got);
}

std::string TextItemReader::ReadItem() {
    return Take([](TextItemView& v) { return v.ReadItem(); });
}

std::string TextItemReader::ReadLine() {
    return Take([](TextItemView& v) { return v.ReadLine(); });
}

std::string TextItemReader::ReadRawLine() {
    return Take([](TextItemView& v) { return v.ReadRawLine(); });
}

std::string TextItemReader::ReadTextLine() {
    return Take([](TextItemView& v) { return v.ReadTextLine(); });
}

void TextItemReader::ReadTextLine(std::string& line) {
    TextItemView view(text_, pos_);
    line.assign(view.ReadTextLine());
    pos_ = view.Position();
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
