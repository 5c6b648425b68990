// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <system_error>

#include "platform/DataFolders.h"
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

// Creates a new temporary file of ours in the folder open at `folderFd`
// (never an existing one, never through a link).
int CreateTemp(FileOps& ops, int folderFd, const std::string& name, std::string& tempName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = std::string(kTempPrefix) + name.substr(0, kTempNameKept) + "-" + TempTag() +
                   std::string(kTempSuffix);
        const int fd = ops.OpenAt(folderFd, tempName.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// A folder as a key of the book below: its text without trailing separators.
std::string FolderKey(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return std::string(folder);
}

// Which folders this run has looked through for stale temporary files of
// ours, and the temporary files of ours that listings met since (a young
// one stays in the book until it is old enough to go).
struct TempBook {
    std::set<std::string> swept;
    std::map<std::string, std::set<std::string>> met;
};

TempBook& Book() {
    static TempBook book;
    return book;
}

// Removes the temporary files of ours in the folder open at `folderFd` that
// are left over from saves that never finished; `now` is the modification
// time of the one just made (`keep`), so no clock of this machine is
// compared with the file server's. The folder is read the first time only;
// after that, only the names a listing met are looked at.
void RemoveStaleTemps(FileOps& ops, int folderFd, bool readable, const std::string& folderPath,
                      const std::string& keep, time_t now) {
    TempBook& book = Book();
    const std::string key = FolderKey(folderPath);
    // Whether `name` is gone (removed now, or no longer there).
    auto removeIfStale = [&](const std::string& name) {
        struct stat info {};
        if (ops.StatAt(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT;
        }
        return S_ISREG(info.st_mode) && info.st_mtime + kStaleTempSeconds <= now &&
               ops.UnlinkAt(folderFd, name.c_str(), 0) == 0;
    };
    std::set<std::string>& met = book.met[key];
    if (book.swept.insert(key).second && readable) {
        const int listFd = ops.OpenAt(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (dir == nullptr && listFd >= 0) {
            ops.Close(listFd);
        }
        while (dir != nullptr) {
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                ::closedir(dir);
                break;
            }
            if (IsOwnTempFileName(entry->d_name) && entry->d_name != keep) {
                met.insert(entry->d_name);
            }
        }
    }
    for (auto it = met.begin(); it != met.end();) {
        it = *it != keep && removeIfStale(*it) ? met.erase(it) : std::next(it);
    }
    if (met.empty()) {
        book.met.erase(key);
    }
}

// Syncs the entries of the folder open at `fd` (the rename) to disk. File
// systems that cannot sync a folder say so with EINVAL or ENOTSUP; that is
// no failure, and neither is a folder we may write but not read (it could
// not be opened for reading).
int SyncFolder(FileOps& ops, int fd, bool readable) {
    if (!readable) {
        return 0;
    }
    if (ops.Fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return errno;
    }
    return 0;
}

// Whether this user may not write the file: no write permission at all
// (a file marked read-only, which root may write but is not to), or none
// for the effective ids.
bool IsReadOnly(FileOps& ops, int folderFd, const std::string& name, const struct stat& info) {
    if ((info.st_mode & 0222) == 0) {
        return true;
    }
    return ops.AccessAt(folderFd, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

std::string IsALink(const std::string& shown) {
    return shown + " is a link, so it was not replaced.";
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

void NoteOwnTempFile(std::string_view folder, std::string_view name) {
    Book().met[FolderKey(folder)].insert(std::string(name));
}

Result ReplaceFileAt(int folderFd, bool readable, const std::string& folderPath,
                     const std::string& name, const std::string& shown, std::string_view bytes) {
    FileOps& ops = CurrentFileOps();
    auto fail = [&](const std::string& why) {
        return Result::Fail("Cannot write " + shown + ": " + why);
    };
    struct stat old {};
    bool exists = false;
    if (ops.StatAt(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(old.st_mode)) {
            return Result::Fail(IsALink(shown));
        }
        if (S_ISDIR(old.st_mode)) {
            return fail("a folder of that name exists.");
        }
        if (!S_ISREG(old.st_mode)) {
            return fail("it is not a regular file.");
        }
        if (IsReadOnly(ops, folderFd, name, old)) {
            return Result::Fail(shown + " is read-only, so it was not replaced.");
        }
        exists = true;
    } else if (errno != ENOENT) {
        return fail(Why(errno));
    }

    std::string temp;
    int fd = CreateTemp(ops, folderFd, name, temp);
    if (fd < 0) {
        return fail(Why(errno));
    }
    // Every failure from here on removes the temporary file; the old file
    // has not been touched.
    auto abandon = [&](const std::string& why) {
        if (fd >= 0) {
            ops.Close(fd);
        }
        ops.UnlinkAt(folderFd, temp.c_str(), 0);
        return Result::Fail(why);
    };

    struct stat made {};
    const bool madeKnown = ops.Fstat(fd, &made) == 0;
    if (madeKnown) {
        RemoveStaleTemps(ops, folderFd, readable, folderPath, temp, made.st_mtime);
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
                return abandon(
                    fail("its permissions could not be kept (" + Why(errno) + ").").message);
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
            return abandon(fail(Why(errno)).message);
        }
        if (n == 0) {
            return abandon(fail(Why(ENOSPC)).message);
        }
        done += static_cast<size_t>(n);
    }
    if (ops.Fsync(fd) != 0) {
        return abandon(fail(Why(errno) + " (while syncing to disk)").message);
    }
    const int closed = ops.Close(fd);
    fd = -1;
    if (closed != 0) {
        return abandon(fail(Why(errno) + " (while closing)").message);
    }
    // A link put in the file's place meanwhile is refused as one found at
    // the start; the rename would replace the link itself, never its target.
    struct stat now {};
    if (ops.StatAt(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(now.st_mode)) {
        return abandon(IsALink(shown));
    }
    if (ops.RenameAt(folderFd, temp.c_str(), folderFd, name.c_str()) != 0) {
        const int error = errno;
        ops.UnlinkAt(folderFd, temp.c_str(), 0);
        return Result::Fail("Cannot replace " + shown + ": " + Why(error));
    }
    if (const int error = SyncFolder(ops, folderFd, readable); error != 0) {
        return Result::Fail(
            "The new contents of " + shown +
            " are in place, but its folder could not be synced to disk: " + Why(error));
    }
    return Result::Ok();
}

Result ReplaceFileContents(std::string_view path, std::string_view bytes, LinkRule links) {
    const std::string shown(path);
    if (path.empty()) {
        return Result::Fail("No file name given.");
    }
    EntryPlace place;
    if (Result r = place.Open(path, "write", "replaced"); !r) {
        return r;
    }
    struct stat info {};
    if (links == LinkRule::kFollow && !place.inDataFolders() &&
        CurrentFileOps().StatAt(place.folder(), place.name().c_str(), &info, AT_SYMLINK_NOFOLLOW) ==
            0 &&
        S_ISLNK(info.st_mode)) {
        // The file the link points to is replaced; the link stays a link.
        char* real = ::realpath(shown.c_str(), nullptr);
        if (real == nullptr) {
            return Result::Fail("Cannot write " + shown + ": " + Why(errno));
        }
        const std::string target(real);
        std::free(real);
        EntryPlace pointed;
        if (Result r = pointed.Open(target, "write", "replaced"); !r) {
            return r;
        }
        return ReplaceFileAt(pointed.folder(), pointed.readable(), FolderOf(target), pointed.name(),
                             shown, bytes);
    }
    return ReplaceFileAt(place.folder(), place.readable(), FolderOf(shown), place.name(), shown,
                         bytes);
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

Result SaveTextLines(std::string_view path, const std::vector<std::string>& lines, LinkRule links) {
    return ReplaceFileContents(path, JoinCrLf(lines), links);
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

std::string_view TextItemReader::ReadTextLineView() {
    TextItemView view(text_, pos_);
    const std::string_view line = view.ReadTextLine();
    pos_ = view.Position();
    return line;
}

void TextItemReader::ReadRawLine(std::string& line) {
    TextItemView view(text_, pos_);
    line.assign(view.ReadRawLine());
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
