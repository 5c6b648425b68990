// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A real, tiny tmpfs mounted on a folder for the length of a test, to fill a
// file system for real. Mounting needs root (or CAP_SYS_ADMIN); where it is
// refused, `error()` says why and the test skips.

#include <string>

namespace testsupport {

class TinyTmpfs {
public:
    // Mounts a tmpfs of `size` ("64k") on the existing folder `path`.
    TinyTmpfs(std::string path, const std::string& size);
    ~TinyTmpfs();
    TinyTmpfs(const TinyTmpfs&) = delete;
    TinyTmpfs& operator=(const TinyTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

    // Writes a file named `name` until the file system has no room left;
    // false when the writes stop for another reason.
    bool Fill(const std::string& name) const;

private:
    std::string path_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace testsupport
