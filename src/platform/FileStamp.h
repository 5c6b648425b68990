// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a file was when it was read: whether it was there, its size, its
// modification time and a hash of its bytes. Compared with a later stamp it
// tells whether someone else has written the file since.

#include <cstdint>
#include <string_view>

namespace platform {

struct FileStamp {
    bool exists = false;
    long long size = -1;
    long long modifiedNs = 0;  // nanoseconds since the epoch
    std::uint64_t hash = 0;    // of the bytes; compared within one run only
};

// The stamp of the regular file at `path`; `exists` is false when the path
// names no regular file or the file cannot be read.
FileStamp StampFile(std::string_view path);

// True when `later` shows other contents than `earlier`: the file appeared,
// went away, or holds other bytes. A file written again with the same bytes
// (only its time changed) has lost nothing and counts as the same.
bool ContentsDiffer(const FileStamp& earlier, const FileStamp& later);

}  // namespace platform
