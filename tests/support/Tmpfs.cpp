// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Tmpfs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

// The constructor does not throw when it cannot mount: it leaves mounted_ false and the reason in
// error_, for the test to ask.
TinyTmpfs::TinyTmpfs(std::string path, const std::string& size) : path_(std::move(path)) {
    if (::geteuid() != 0) {
        error_ = "mounting a tmpfs needs root";
        return;
    }
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        error_ = "cannot mount a tmpfs: " + std::generic_category().message(errno);
        return;
    }
    mounted_ = true;
}

TinyTmpfs::~TinyTmpfs() {
    // Unmounting without a mount of our own could hit one that someone else made on this path.
    // MNT_DETACH works even while files there are still open.
    if (mounted_) {
        ::umount2(path_.c_str(), MNT_DETACH);
    }
}

bool TinyTmpfs::Fill(const std::string& name) const {
    const std::string file = path_ + "/" + name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const std::vector<char> block(4096, 'f');
    int error = 0;
    // When a block no longer fits, the size is halved, 4096, 2048 and so on down to 1, so success
    // means that not even one more byte fitted.
    for (size_t chunk = block.size(); chunk > 0; chunk /= 2) {
        while (::write(fd, block.data(), chunk) > 0) {
        }
        error = errno;
        if (error != ENOSPC) {
            break;
        }
    }
    ::close(fd);
    return error == ENOSPC;
}

}  // namespace testsupport
