// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The folder picker.

#include <string>

class QWidget;

// Lets the user pick a folder, with `prompt` as the picker's title; `current`
// is not preselected.
// Returns the chosen folder's path, or "" when the user cancels.
std::string BrowseForFolder(QWidget* owner, const std::string& current, const std::string& prompt);
