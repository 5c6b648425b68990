// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/FileIOCommon.h"

#include "platform/FileSystem.h"

// An empty path is answered false here, before the platform is asked.
bool FolderExists(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    return platform::IsFolder(path);
}
