// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Folder test. The folder picker is in app/ui/BrowseForFolder.h.

#include <string_view>

// True only for an existing folder (a file's path gives false); a trailing
// separator makes no difference.
bool FolderExists(std::string_view path);
