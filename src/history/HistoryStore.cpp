// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/HistoryStore.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <utility>

#include "common/Text.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/Path.h"
#include "platform/Sha256.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "store/Globals.h"

namespace history {
namespace {

// Keeps the earlier bytes of a data file before it is replaced or removed, and lists and reads
// those versions back. Each data file has its own history folder, holding old contents under their
// SHA-256 and a small text entry for each recorded change. A write passes through Keep, which
// locks that folder, stores the bytes and then the entry, and only then lets the replacement run.
// The lock lives in Pending until the replacement is over, and a failed one takes its entry back.
// Reading takes no lock: ListVersions orders the entries by time and compares neighbouring hashes
// to tell finished writes from interrupted ones.
constexpr const char* kTopFolder = ".top";
constexpr const char* kLockName = ".lock";
constexpr std::string_view kEntrySuffix = ".entry";
constexpr std::string_view kEntryFirstLine = "VANTREL HISTORY 1";
constexpr std::string_view kEntryLastLine = "END";
// How long a save waits for another program saving the same file.
constexpr double kLockWaitSeconds = 10.0;

// Files directly under the root have an empty folder name, which cannot be a path component, so
// they share a folder of their own. Its leading dot also keeps it out of FoldersWithHistory.
std::string FolderKey(const FileRef& ref) {
    return ref.folder.empty() ? std::string(kTopFolder) : ref.folder;
}

std::vector<std::string> HistoryPath(const FileRef& ref) {
    return {kHistoryFolder, FolderKey(ref), ref.name};
}

// Splits off the last component, ignoring trailing separators. With '/' as the separator,
// "/data/cal/" gives "/data" and the name "cal", "/cal" gives "/", and a bare "cal" gives ".". The
// loop stops at one character so that a lone root separator is not trimmed away.
std::string ParentOf(const std::string& path, std::string* name = nullptr) {
    size_t end = path.size();
    while (end > 1 && path[end - 1] == platform::kPathSeparator) {
        --end;
    }
    const size_t slash = path.find_last_of(platform::kPathSeparator, end - 1);
    if (name != nullptr) {
        *name = slash == std::string::npos ? path.substr(0, end)
                                           : path.substr(slash + 1, end - slash - 1);
    }
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string(1, platform::kPathSeparator) : path.substr(0, slash);
}

// A value recorded in an entry: one line, no control characters.
std::string OneLine(std::string text) {
    for (char& c : text) {
        // The cast matters where char is signed: bytes of 128 and above would be negative there,
        // and the letters of a UTF-8 name would turn into question marks. A line break left in a
        // value would start a new line that ParseEntry could take for a field.
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            c = '?';
        }
    }
    return text;
}

// The random tag keeps two entries of the same nanosecond from sharing a name. The generator is
// seeded once, at the first call, and then runs on for the life of the program.
std::string EntryName(long long ns) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(ns)};
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    std::string tag(8, ' ');
    for (char& c : tag) {
        c = kLetters[pick(random)];
    }
    // "20240501T123456.123456789Z": names sort as the times do.
    std::string when = UtcText(ns, true);
    when.erase(std::remove(when.begin(), when.end(), '-'), when.end());
    when.erase(std::remove(when.begin(), when.end(), ':'), when.end());
    return when + "-" + tag + std::string(kEntrySuffix);
}

// The lines are those ParseEntry reads back, apart from FILE, which it passes over. A missing side
// is written as "-" because an empty hash means that there was no file, and ParseHash turns the
// dash back into an empty string.
std::string EntryText(const FileRef& ref, const Entry& e) {
    std::vector<std::string> lines = {
        std::string(kEntryFirstLine),
        "WHEN: " + e.when,
        "WHO: " + OneLine(e.who),
        "HOST: " + OneLine(e.host),
        "ACTION: " + e.action,
        "PROGRAM: " + e.program,
        "FILE: " + OneLine(ref.Shown()),
        "OLD: " + (e.oldHash.empty() ? std::string("-") : e.oldHash),
        "OLD-SIZE: " + std::to_string(e.oldSize),
        "NEW: " + (e.newHash.empty() ? std::string("-") : e.newHash),
        "NEW-SIZE: " + std::to_string(e.newSize),
        std::string(kEntryLastLine),
    };
    return platform::JoinCrLf(lines);
}

bool ParseNumber(std::string_view text, long long& out) {
    // The limit of 18 characters rules out overflow: eighteen nines are still below the largest
    // long long, about 9.2e18.
    if (text.empty() || text.size() > 18) {
        return false;
    }
    bool negative = false;
    if (text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = negative ? -value : value;
    return !text.empty();
}

bool ParseHash(std::string_view text, std::string& out) {
    if (text == "-") {
        out.clear();
        return true;
    }
    if (!platform::IsSha256Hex(text)) {
        return false;
    }
    out = std::string(text);
    return true;
}

// Nanoseconds since 1970 of "2024-05-01T12:34:56.123456789Z".
bool ParseUtc(std::string_view text, long long& ns) {
    auto digits = [&](size_t at, size_t n, int& out) {
        if (at + n > text.size()) {
            return false;
        }
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Twenty characters is the shortest form, "2024-05-01T12:34:56Z". Testing the size first makes
    // the fixed positions below valid to index.
    if (text.size() < 20 || !digits(0, 4, y) || text[4] != '-' || !digits(5, 2, mo) ||
        text[7] != '-' || !digits(8, 2, d) || text[10] != 'T' || !digits(11, 2, h) ||
        text[13] != ':' || !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, s)) {
        return false;
    }
    long long fraction = 0;
    size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int scale = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && scale < 9) {
            fraction = fraction * 10 + (text[at] - '0');
            ++at;
            ++scale;
        }
        // Scales the digits read to nanoseconds: ".5" gives 5 after one digit, and eight more
        // steps make it 500000000. A tenth digit is not consumed above, so the check for the
        // closing Z then rejects the text.
        for (; scale < 9; ++scale) {
            fraction *= 10;
        }
    }
    if (at + 1 != text.size() || text[at] != 'Z') {
        return false;
    }
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    if (!date.ok()) {
        return false;
    }
    const auto seconds =
        sys_days(date).time_since_epoch() + hours(h) + minutes(mi) + std::chrono::seconds(s);
    ns = duration_cast<nanoseconds>(seconds).count() + fraction;
    return true;
}

// Reads an entry; false for a text that is not a whole entry (a crash in the
// middle of writing one leaves a temporary file, never a half entry, but a
// damaged file is passed over all the same).
bool ParseEntry(std::string_view text, Entry& e) {
    // Fields may stand in any order and unknown keys are skipped. The time and both hashes must
    // parse and the last line must be reached, otherwise the entry is refused. Sizes are read
    // without a check, so a bad size alone does not discard an entry.
    platform::TextItemView lines(text);
    if (lines.ReadRawLine() != kEntryFirstLine) {
        return false;
    }
    bool ended = false;
    bool when = false, old = false, neu = false;
    while (!lines.AtEnd()) {
        const std::string_view line = lines.ReadRawLine();
        if (line == kEntryLastLine) {
            ended = true;
            break;
        }
        // Splits at the first ": " only, so a value may itself contain that pair of characters.
        const size_t colon = line.find(": ");
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 2);
        if (key == "WHEN") {
            when = ParseUtc(value, e.whenNs);
            e.when = UtcText(e.whenNs);
        } else if (key == "WHO") {
            e.who = std::string(value);
        } else if (key == "HOST") {
            e.host = std::string(value);
        } else if (key == "ACTION") {
            e.action = std::string(value);
        } else if (key == "PROGRAM") {
            e.program = std::string(value);
        } else if (key == "OLD") {
            old = ParseHash(value, e.oldHash);
        } else if (key == "NEW") {
            neu = ParseHash(value, e.newHash);
        } else if (key == "OLD-SIZE") {
            ParseNumber(value, e.oldSize);
        } else if (key == "NEW-SIZE") {
            ParseNumber(value, e.newSize);
        }
    }
    return ended && when && old && neu;
}

// The message promises that the file was not changed, so this may be used only for failures that
// come before the replacement or removal runs.
platform::Result HistoryFailure(const FileRef& ref, const platform::Result& why) {
    return platform::Result::Fail("The earlier version of " + ref.Path() +
                                  " could not be kept in the history, so the file was not "
                                  "changed.\r\n" +
                                  why.message);
}

// Whether the data file exists, and its bytes when it does. Nothing is read
// through a link in its place (`link` says there is one).
platform::Result ReadCurrent(const FileRef& ref, std::optional<std::string>& bytes,
                             bool* link = nullptr) {
    // A missing file and a link both succeed with `bytes` empty; a caller that must tell them
    // apart has to pass `link`. An existing file of zero length gives an engaged but empty string.
    bytes.reset();
    platform::DataFileKind kind = platform::DataFileKind::Missing;
    std::string read;
    if (platform::Result r = platform::ReadDataFile(ref.Path(), kind, read); !r) {
        return r;
    }
    if (link != nullptr) {
        *link = kind == platform::DataFileKind::Link;
    }
    if (kind == platform::DataFileKind::File) {
        bytes = std::move(read);
    }
    return platform::Result::Ok();
}

// One version being kept: its folder, the file's lock and the entry written,
// until the replacement it stands for has been made (or not).
struct Pending {
    FileRef ref;
    platform::FolderHandle folder;
    // Declared after the folder, so it is destroyed first: the lock is released while the folder
    // handle still exists.
    platform::FolderLock lock;
    std::string entryId;  // empty: nothing was kept (no old file, no change)

    // Takes the entry back after a failed replacement.
    void Abandon() {
        // Only the entry is removed. The stored bytes stay, since other entries may name the same
        // hash. The id is cleared afterwards, so a second call does nothing.
        if (!entryId.empty() && folder.Remove(entryId)) {
            static_cast<void>(folder.Sync());
        }
        entryId.clear();
    }
};

// Keeps the old bytes of `ref` before it becomes `newBytes` (nothing: removed).
platform::Result Keep(const FileRef& ref, const std::optional<std::string_view>& newBytes,
                      Action action, Pending& out) {
    out.ref = ref;
    // This look comes before the lock is taken, so it only serves to avoid making a folder for
    // nothing. The state that counts is read again below, under the lock.
    if (!newBytes) {
        // A removal of nothing, or of a link someone put there, keeps nothing
        // and makes no history folder.
        std::optional<std::string> there;
        bool link = false;
        if (platform::Result r = ReadCurrent(ref, there, &link); !r) {
            return HistoryFailure(ref, r);
        }
        if (!there) {
            return platform::Result::Ok();
        }
    }
    if (platform::Result r =
            platform::FolderHandle::Open(ref.root, HistoryPath(ref), true, out.folder);
        !r) {
        return HistoryFailure(ref, r);
    }
    // The lock goes into `out`, not into a local, so it outlives this function. It has to cover
    // the caller's replacement too, or another program could change the file between the reading
    // of the old bytes and their replacement.
    if (platform::Result r = out.folder.Lock(kLockName, kLockWaitSeconds, out.lock); !r) {
        return HistoryFailure(ref, r);
    }
    // Read under the lock: what is really replaced, whoever wrote it last.
    std::optional<std::string> old;
    bool link = false;
    if (platform::Result r = ReadCurrent(ref, old, &link); !r) {
        return HistoryFailure(ref, r);
    }
    if (link) {
        // Nothing of ours: a link someone put there. A removal takes the
        // link alone and keeps nothing; nothing replaces a link.
        if (!newBytes) {
            return platform::Result::Ok();
        }
        return platform::Result::Fail(ref.Path() + " is a link, so it was not replaced.");
    }
    // Nothing to record: a file removed that was not there, or the same
    // bytes again. A file made anew keeps no bytes, but its entry says the
    // file came back (after a delete, a restore of the deleted version must
    // not look like a delete that never happened).
    if ((!old && !newBytes) || (old && newBytes && *newBytes == *old)) {
        return platform::Result::Ok();
    }
    Entry e;
    e.whenNs = platform::CurrentClock().UtcNanoseconds();
    // The fraction is kept because ParseEntry rebuilds whenNs from this text. Without it, entries
    // written within one second would no longer sort by their true order.
    e.when = UtcText(e.whenNs, true);
    e.who = platform::LoginName();
    e.host = platform::HostName();
    e.action = ActionName(action);
    e.program = VersionString();
    if (old) {
        e.oldHash = platform::Sha256Hex(*old);
        e.oldSize = static_cast<long long>(old->size());
    }
    if (newBytes) {
        e.newHash = platform::Sha256Hex(*newBytes);
        e.newSize = static_cast<long long>(newBytes->size());
    }
    // The bytes go in before the entry that names them, so a failure between the two leaves unused
    // bytes rather than an entry that points at nothing. Equal contents share one file: going from
    // A to B, back to A and on to C stores A once.
    if (old && !out.folder.HasFile(e.oldHash, e.oldSize)) {
        if (platform::Result r = out.folder.Write(e.oldHash, *old); !r) {
            return HistoryFailure(ref, r);
        }
    }
    const std::string id = EntryName(e.whenNs);
    if (platform::Result r = out.folder.Write(id, EntryText(ref, e)); !r) {
        return HistoryFailure(ref, r);
    }
    // Set before the sync so that Abandon can find the entry and remove it when the sync fails.
    out.entryId = id;
    if (platform::Result r = out.folder.Sync(); !r) {
        out.Abandon();
        return HistoryFailure(ref, r);
    }
    return platform::Result::Ok();
}

struct LoadedEntries {
    std::vector<Entry> entries;  // oldest first
    platform::FolderHandle folder;
};

// Every whole entry of a file's history, oldest first; no folder: none.
void LoadEntries(const FileRef& ref, LoadedEntries& out) {
    // A folder that cannot be opened counts as an empty history, so callers cannot tell the two
    // apart from the result.
    if (!platform::FolderHandle::Open(ref.root, HistoryPath(ref), false, out.folder)) {
        return;
    }
    for (const std::string& name : out.folder.Names()) {
        // Passes over dot names, such as the lock file, and the stored contents, whose names are
        // bare hashes without the suffix. A name that is nothing but the suffix is skipped as
        // well.
        if (name.size() <= kEntrySuffix.size() || name[0] == '.' ||
            name.compare(name.size() - kEntrySuffix.size(), kEntrySuffix.size(), kEntrySuffix) !=
                0) {
            continue;
        }
        std::string text;
        Entry e;
        if (out.folder.Read(name, text) && ParseEntry(text, e)) {
            e.id = name;
            out.entries.push_back(std::move(e));
        }
    }
    std::sort(out.entries.begin(), out.entries.end(), [](const Entry& a, const Entry& b) {
        // Equal times are ordered by file name, so that each listing gives the same order and with
        // it the same version numbers.
        return a.whenNs != b.whenNs ? a.whenNs < b.whenNs : a.id < b.id;
    });
}

}  // namespace

// These words are written into the entries on disk. A value outside the enumeration falls through
// to "save".
const char* ActionName(Action action) {
    switch (action) {
        case Action::Save:
            return "save";
        case Action::Import:
            return "import";
        case Action::Delete:
            return "delete";
        case Action::Restore:
            return "restore";
    }
    return "save";
}

std::string FileRef::Path() const {
    return folder.empty() ? platform::JoinPath(root, name)
                          : platform::JoinPath(platform::JoinPath(root, folder), name);
}

std::string FileRef::Shown() const {
    return folder.empty() ? name : folder + "/" + name;
}

// Takes a full subfolder path apart into root and folder, so "/data/set" with '/' as the separator
// gives "/data" and "set". The history then lies under the parent, beside the subfolder and not
// inside it.
FileRef RefInSubfolder(const std::string& subfolder, const std::string& name) {
    FileRef ref;
    ref.root = ParentOf(subfolder, &ref.folder);
    ref.name = name;
    return ref;
}

std::string UtcText(long long ns, bool fraction) {
    using namespace std::chrono;
    const sys_time<nanoseconds> t{nanoseconds{ns}};
    // floor, unlike a plain cast, rounds towards the past, so the time of day stays positive
    // before 1970 too: -1 ns gives 1969-12-31T23:59:59.999999999Z.
    const sys_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss<nanoseconds> time{t - day};
    char buffer[64];
    const int n = std::snprintf(
        buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()));
    std::string out(buffer, static_cast<size_t>(n));
    if (fraction) {
        char frac[16];
        std::snprintf(frac, sizeof frac, ".%09lld",
                      static_cast<long long>(time.subseconds().count()));
        out += frac;
    }
    return out + "Z";
}

platform::Result ReplaceKeeping(
    const FileRef& ref, std::string_view bytes, Action action,
    const std::function<platform::Result(const std::string& path, std::string_view bytes)>&
        replace) {
    // Must live until the end of the function, because it holds the file's lock across the
    // replacement.
    Pending pending;
    // Empty `bytes` still arrive as an engaged optional, so saving an empty file is not mistaken
    // for a removal. When the content is unchanged Keep records nothing but succeeds, and the
    // replacement below runs all the same.
    if (platform::Result r = Keep(ref, bytes, action, pending); !r) {
        return r;
    }
    const platform::Result replaced =
        replace ? replace(ref.Path(), bytes) : platform::ReplaceFileContents(ref.Path(), bytes);
    if (!replaced) {
        pending.Abandon();
    }
    return replaced;
}

platform::Result RemoveKeeping(const std::vector<FileRef>& refs,
                               const std::function<platform::Result()>& remove) {
    // Every file is kept before the single call that removes them, and all their locks are held
    // until this returns. If one cannot be kept, the entries already made are taken back and
    // nothing is removed. The pointers let each Pending stay at its address while the vector
    // grows.
    std::vector<std::unique_ptr<Pending>> kept;
    for (const FileRef& ref : refs) {
        auto pending = std::make_unique<Pending>();
        if (platform::Result r = Keep(ref, std::nullopt, Action::Delete, *pending); !r) {
            for (auto& p : kept) {
                p->Abandon();
            }
            return r;
        }
        kept.push_back(std::move(pending));
    }
    platform::Result removed = remove();
    if (!removed) {
        for (auto& p : kept) {
            p->Abandon();
        }
    }
    return removed;
}

platform::Result ListVersions(const FileRef& ref, std::vector<Version>& newestFirst) {
    newestFirst.clear();
    LoadedEntries loaded;
    LoadEntries(ref, loaded);
    if (loaded.entries.empty()) {
        return platform::Result::Ok();
    }
    std::optional<std::string> current;
    if (platform::Result r = ReadCurrent(ref, current); !r) {
        return r;
    }
    // A missing file gives an empty hash, the same form a deletion records as its new hash, so a
    // finished deletion compares correctly below.
    const std::string currentHash = current ? platform::Sha256Hex(*current) : std::string();
    const std::vector<Entry>& entries = loaded.entries;
    int number = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // What the file held after this write: what the next write found, or
        // what it holds now. When that is still the old bytes (and the write
        // meant a change), the write never happened: a crash between its entry
        // and the replacement. It is not listed.
        const std::string& after = i + 1 < entries.size() ? entries[i + 1].oldHash : currentHash;
        // Say the entries read none to A, A to B and B to C, and the file now holds B. The first
        // finds A after it and keeps no bytes, so it is skipped below. The second finds B after it
        // and is listed as version 1 with the bytes A. The third still finds B, its own old hash,
        // so that write never took place.
        if (after == e.oldHash && e.newHash != e.oldHash) {
            continue;
        }
        if (e.oldHash.empty()) {
            continue;
        }
        Version v;
        // Skipped entries use up no number. Numbers are counted anew at each call, from 1 for the
        // oldest version, and are not stored in the entries.
        v.number = ++number;
        v.entry = e;
        v.hash = e.oldHash;
        v.size = e.oldSize;
        // The bytes may be gone although the entry remains. Such a version is still listed, and
        // callers have to look at this flag before reading it.
        v.bytesKept = loaded.folder.HasFile(e.oldHash, e.oldSize);
        newestFirst.push_back(std::move(v));
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return platform::Result::Ok();
}

platform::Result ReadVersionBytes(const FileRef& ref, const std::string& hash, std::string& bytes) {
    // The hash is used as a file name in the history folder, so text of any other form is refused
    // before it can become part of a path.
    if (!platform::IsSha256Hex(hash)) {
        return platform::Result::Fail("\"" + hash + "\" names no version.");
    }
    platform::FolderHandle folder;
    if (platform::Result r =
            platform::FolderHandle::Open(ref.root, HistoryPath(ref), false, folder);
        !r) {
        return platform::Result::Fail("No history of " + ref.Path() + " was found.\r\n" +
                                      r.message);
    }
    std::string read;
    if (platform::Result r = folder.Read(hash, read); !r) {
        return r;
    }
    // The name states what the content must hash to, which makes damage detectable without a
    // separate checksum. `bytes` is assigned only once this has passed.
    if (platform::Sha256Hex(read) != hash) {
        return platform::Result::Fail("The kept version " +
                                      platform::JoinPath(folder.Path(), hash) +
                                      " is damaged (its bytes no longer match their hash).");
    }
    bytes = std::move(read);
    return platform::Result::Ok();
}

std::optional<std::string> PreviousVersionBytes(const FileRef& ref, std::string_view shownBytes,
                                                std::optional<Version>* version) {
    if (version != nullptr) {
        version->reset();
    }
    std::optional<std::string> current;
    // If the file on disk already differs from what is shown, its content is the one to compare
    // with, and `version` stays empty because those bytes come from no history entry.
    if (ReadCurrent(ref, current) && current && *current != shownBytes) {
        return current;
    }
    std::vector<Version> versions;
    if (!ListVersions(ref, versions) || versions.empty()) {
        return std::nullopt;  // no version to tell from the bytes shown
    }
    const std::string shownHash = platform::Sha256Hex(shownBytes);
    // Runs from the newest version back and takes the first whose content differs from the bytes
    // shown and can still be read, so a damaged or missing version falls back to an older one.
    for (const Version& v : versions) {
        std::string bytes;
        if (v.hash != shownHash && v.bytesKept && ReadVersionBytes(ref, v.hash, bytes)) {
            if (version != nullptr) {
                *version = v;
            }
            return bytes;
        }
    }
    return std::nullopt;
}

// An empty `folder` asks for the files directly under the root. A name here means only that a
// history folder exists: Keep makes it before it knows whether there is anything to record, so
// ListVersions may still return no version.
std::vector<std::string> FilesWithHistory(const std::string& root, const std::string& folder) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::ListFolder(platform::JoinPath(
             platform::JoinPath(root, kHistoryFolder), folder.empty() ? kTopFolder : folder))) {
        if (entry.isFolder && !entry.name.empty() && entry.name[0] != '.') {
            names.push_back(entry.name);
        }
    }
    return names;
}

// The history of files directly under the root is not reported here, since its folder starts with
// a dot; it is reached through FilesWithHistory with an empty folder name.
std::vector<std::string> FoldersWithHistory(const std::string& root) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry :
         platform::ListFolder(platform::JoinPath(root, kHistoryFolder))) {
        if (entry.isFolder && !entry.name.empty() && entry.name[0] != '.') {
            names.push_back(entry.name);
        }
    }
    return names;
}

}  // namespace history
