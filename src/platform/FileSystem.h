// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Files and folders of the host. Names and paths are 8-bit texts in the host's
// encoding; file contents are bytes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

struct DirEntry {
    std::string name;
    bool isFolder = false;  // a folder, or a link to one
    bool isFile = false;    // a regular file, or a link to one (no pipe, device, socket)
    bool isLink = false;    // the entry itself is a link
};

// No file the program reads (calibration, settings, kit, station files) is
// anywhere near this size; a larger one is refused without reading it.
inline constexpr long long kMaxFileBytes = 16LL * 1024 * 1024;

// The entries of a folder ("." and ".." left out) in the order an NTFS volume
// lists them: by name, ignoring letter case (ties by the exact name), so every
// host shows the same lists. A missing or unreadable folder gives no entries.
// The kinds come from the listing itself where the file system gives them.
// Temporary files of a replacement in progress (or left by a crash) are not
// listed (see IsOwnTempFileName).
std::vector<DirEntry> ListFolder(std::string_view folder);

// Whether a folder holds anything ("." and ".." aside); reads no further
// than its first entry.
bool FolderHasEntries(std::string_view folder);

bool IsFolder(std::string_view path);
bool IsFile(std::string_view path);  // a regular file, or a link to one
// Whether anything of any kind has this name (a link counts, even one that
// names nothing).
bool PathExists(std::string_view path);
// Whether the name itself is a symbolic link (whatever it leads to).
bool IsLink(std::string_view path);

// Creates one folder; its parent must exist.
Result MakeFolder(std::string_view path);

// Copies a file byte for byte, replacing the target only once the copy is
// complete; a failed copy leaves an existing target as it was.
Result CopyFileReplacing(std::string_view from, std::string_view to);

// Reads a whole file. Only a regular file is opened: the path is checked
// before opening, opened without blocking and checked again on the open
// descriptor, so a named pipe or a device cannot hang or flood the program.
// A file above kMaxFileBytes is refused with a message naming it, before
// anything is read or allocated.
Result ReadFileBytes(std::string_view path, std::string& bytes);

// An entry a folder reading passed over, and why, as the end of a sentence
// "<name> was passed over: <reason>": "no read permission", "it is a named
// pipe", "it is a link to a device", "it is a link that leads nowhere", "it is
// larger than 16 MB (17000000 bytes)", "it cannot be opened (<system text>)".
struct PassedOver {
    std::string name;
    std::string reason;
};

// Lists `folder` as ListFolder does and hands the start of every regular
// file whose entry `wanted` accepts to `take`, in listing order: its first
// `limit` bytes at least, where it has them (all of a file of up to a page),
// and whether that is the whole file. The files get the checks of
// ReadFileBytes, the listing's kind standing for the check before opening;
// a file that is no link is opened without following one, and its one read
// stands for the size check unless it fills the page. An entry `wanted`
// accepts that is no folder but cannot be read (no regular file, no rights,
// too large) is passed over, and added to `passed` with the reason when it
// is given. `entries`, when given, gets the number of entries of the folder
// before the first is handed over (room for a list of them). The bytes are
// valid during the call only.
void ReadFolderFileStarts(
    std::string_view folder, size_t limit, const std::function<bool(const DirEntry&)>& wanted,
    const std::function<void(const DirEntry&, std::string_view bytes, bool whole)>& take,
    std::vector<PassedOver>* passed = nullptr, size_t* entries = nullptr);

// Why a file cannot be read, as PassedOver gives it ("no read permission",
// "it is a named pipe", ...); empty when it is a regular file within
// kMaxFileBytes that can be opened for reading.
std::string UnreadableReason(std::string_view path);

// The size of a file in bytes; -1 when the path names no file.
long long FileSizeOf(std::string_view path);

// When a regular file (or the file a link names) was last modified, in
// nanoseconds since the epoch; -1 when the path names no regular file.
long long FileModifiedNs(std::string_view path);

// Moves a file or folder to the desktop trash (recycle bin), without asking.
Result MoveToTrash(std::string_view path);

// Case-insensitive comparison in the NTFS listing order (ASCII letters folded).
bool NtfsNameLess(std::string_view a, std::string_view b);

}  // namespace platform
