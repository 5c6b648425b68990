// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/FolderText.h"

#include "platform/Path.h"

std::string ResolveFolderText(const std::string& typed, const std::string& home) {
#ifdef _WIN32
    (void)home;
    return typed;
#else
    if (typed.empty() || typed.front() == '/') {
        return typed;
    }
    if (typed == "~") {
        return home;
    }
    if (typed.rfind("~/", 0) == 0) {
        return platform::JoinPath(home, typed.substr(2));
    }
    // "~name" (another user's home) is not expanded: it is a folder name like
    // any other, inside the home folder.
    return platform::JoinPath(home, typed);
#endif
}
