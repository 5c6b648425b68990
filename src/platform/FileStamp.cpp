#include "platform/FileStamp.h"

#include <sys/stat.h>

#include <string>

#include "platform/FileSystem.h"

namespace platform {
namespace {

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

FileStamp StampFile(std::string_view path) {
    FileStamp stamp;
    const std::string p(path);
    struct stat info {};
    if (::stat(p.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return stamp;
    }
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = static_cast<long long>(bytes.size());
    stamp.modifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                       static_cast<long long>(info.st_mtim.tv_nsec);
    stamp.hash = Fnv1a(bytes);
    return stamp;
}

bool ContentsDiffer(const FileStamp& earlier, const FileStamp& later) {
    if (earlier.exists != later.exists) {
        return true;
    }
    return earlier.exists && (earlier.size != later.size || earlier.hash != later.hash);
}

}  // namespace platform
