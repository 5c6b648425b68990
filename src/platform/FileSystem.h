#pragma once
// Files and folders of the host. Names and paths are 8-bit texts in the host's
// encoding; file contents are bytes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

struct DirEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of a folder ("." and ".." left out) in the order an NTFS volume
// lists them: by name, ignoring letter case (ties by the exact name), so every
// host shows the same lists. A missing or unreadable folder gives no entries.
std::vector<DirEntry> ListFolder(std::string_view folder);

bool IsFolder(std::string_view path);
bool IsFile(std::string_view path);

// Creates one folder; its parent must exist.
Result MakeFolder(std::string_view path);

// Copies a file byte for byte, replacing the target only once the copy is
// complete; a failed copy leaves an existing target as it was.
Result CopyFileReplacing(std::string_view from, std::string_view to);

// Reads a whole file.
Result ReadFileBytes(std::string_view path, std::string& bytes);

// The size of a file in bytes; -1 when the path names no file.
long long FileSizeOf(std::string_view path);

// Moves a file or folder to the desktop trash (recycle bin), without asking.
Result MoveToTrash(std::string_view path);

// Case-insensitive comparison in the NTFS listing order (ASCII letters folded).
bool NtfsNameLess(std::string_view a, std::string_view b);

}  // namespace platform
