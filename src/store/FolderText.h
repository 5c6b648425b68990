// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How a folder typed into the main window is read: "~" and "~/..." are the
// home folder, and a relative name is taken inside the home folder, not in
// whatever folder the program was started from.

#include <string>

// The absolute folder that `typed` names, with `home` as the user's home
// folder. An absolute path is returned as typed (blanks included: the main
// window tests and creates folders as typed). An empty text stays empty. On
// Windows every text is returned as typed.
std::string ResolveFolderText(const std::string& typed, const std::string& home);
