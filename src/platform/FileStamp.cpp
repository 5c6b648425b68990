// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FileStamp.h"

#include <functional>
#include <string>

#include "platform/FileSystem.h"

namespace platform {
namespace {

// Stamps are compared within one run of the program, so the standard
// library's hash of the bytes serves (it reads them eight at a time).
std::uint64_t HashOf(std::string_view bytes) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
}

}  // namespace

FileStamp StampFile(std::string_view path) {
    FileStamp stamp;
    const long long modified = FileModifiedNs(path);
    if (modified < 0) {
        return stamp;
    }
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = static_cast<long long>(bytes.size());
    stamp.modifiedNs = modified;
    stamp.hash = HashOf(bytes);
    return stamp;
}

bool ContentsDiffer(const FileStamp& earlier, const FileStamp& later) {
    if (earlier.exists != later.exists) {
        return true;
    }
    return earlier.exists && (earlier.size != later.size || earlier.hash != later.hash);
}

}  // namespace platform
