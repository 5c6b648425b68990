// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The history of the data files: before a calibration file, a station record
// or an index file is replaced or removed, its old bytes are kept beside the
// data, shared by everyone who uses the folder.
//
//   <data dir>/.history/<folder>/<file>/     one folder per data file:
//       <sha256>                              kept bytes, named by their SHA-256
//                                             (identical bytes are stored once)
//       <UTC time>-<tag>.entry                one small entry per replacing write
//       .lock                                 held while a version is kept and
//                                             the file replaced
//   <data dir>/.history/.top/<file>/          the same for a file at the top of
//                                             the data dir (the station list's
//                                             INDEX)
//
// <folder> is the model or station folder as it is named on disk, <file> the
// data file's name. An entry is CR LF text: when (UTC), who (login name and
// host), the action (save, import, delete, restore), the program version and
// the SHA-256 and size of the old and the new bytes. Nothing new is put into a
// model or station folder, and no listing shows ".history" (a name with a dot
// is neither a model nor a station).
//
// Keeping a version never makes a replacement less safe: the kept bytes and
// the entry are written, fsynced and their folder synced before the data file
// is replaced; when that fails the data file is not touched and the failure
// says why. A replacement that fails afterwards takes its entry back. Writers
// of the same file hold the file's lock in turn, so two programs saving at
// once each keep the bytes they really replaced. An entry left by a crash
// between the history write and the replacement is recognised (the file still
// holds the bytes the entry says were replaced) and is not listed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace history {

enum class Action { Save, Import, Delete, Restore };

// "save", "import", "delete", "restore".
const char* ActionName(Action action);

// The name of the history folder at the top of a data dir.
inline constexpr const char* kHistoryFolder = ".history";

// A data file whose history is kept: the data dir it belongs to, the model or
// station folder it lies in (empty for a file at the top of the data dir) and
// its name.
struct FileRef {
    std::string root;
    std::string folder;
    std::string name;

    // root / folder / name.
    std::string Path() const;
    // "folder/name" (or "name"), as entries and messages show it.
    std::string Shown() const;
};

// The file `name` of the folder `subfolder`, which lies directly in its data
// dir (a model or station folder: the data dir is its parent).
FileRef RefInSubfolder(const std::string& subfolder, const std::string& name);

// What an entry records of one replacing write.
struct Entry {
    std::string id;          // the entry file's name
    long long whenNs = 0;    // UTC, nanoseconds since 1970
    std::string when;        // "2024-05-01T12:34:56Z"
    std::string who;         // login name
    std::string host;        // computer name
    std::string action;      // ActionName
    std::string program;     // "A.02.61"
    std::string oldHash;     // "" when the file did not exist
    long long oldSize = -1;  // -1 when the file did not exist
    std::string newHash;     // "" when the file was removed
    long long newSize = -1;  // -1 when the file was removed
};

// One kept version: the bytes the file held until the write of `entry`
// replaced or removed them.
struct Version {
    int number = 0;  // 1 for the oldest kept version, counting up
    Entry entry;
    std::string hash;  // of the kept bytes (entry.oldHash)
    long long size = 0;
    bool bytesKept = false;  // the kept bytes are in the history
};

// Replaces the data file with `bytes` through the platform's file
// replacement (or `replace`, for tests), keeping the old bytes first. A file
// that did not exist keeps no bytes (its entry records that it was made);
// bytes equal to the old ones keep nothing (nothing changed).
platform::Result ReplaceKeeping(
    const FileRef& ref, std::string_view bytes, Action action,
    const std::function<platform::Result(const std::string& path, std::string_view bytes)>&
        replace = {});

// Keeps the last version of each file, then runs `remove` (the move to the
// trash of the files, or of the folder holding them). When `remove` fails, the
// entries are taken back. Files that do not exist keep nothing.
platform::Result RemoveKeeping(const std::vector<FileRef>& refs,
                               const std::function<platform::Result()>& remove);

// The kept versions of a file, newest first. A file without history gives
// none. Entries left by a crash before their replacement are not listed.
platform::Result ListVersions(const FileRef& ref, std::vector<Version>& newestFirst);

// The kept bytes of a version (checked against its hash).
platform::Result ReadVersionBytes(const FileRef& ref, const std::string& hash, std::string& bytes);

// The previous version of a file for what a window shows: the newest of the
// file on disk and its kept versions (newest first) whose bytes differ from
// `shownBytes`. Nothing when there is none. `version` gets the kept version
// (nothing when it is the file on disk).
std::optional<std::string> PreviousVersionBytes(const FileRef& ref, std::string_view shownBytes,
                                                std::optional<Version>* version = nullptr);

// The files of a model or station folder that have a history (their names,
// whether the file still exists or not), in listing order.
std::vector<std::string> FilesWithHistory(const std::string& root, const std::string& folder);

// The folders of a data dir that have a history (model or station folders as
// named on disk; not the top), in listing order.
std::vector<std::string> FoldersWithHistory(const std::string& root);

// "2024-05-01T12:34:56Z" for a UTC time in nanoseconds since 1970; with
// `fraction`, nine decimals of the second.
std::string UtcText(long long ns, bool fraction = false);

}  // namespace history
