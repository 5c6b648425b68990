#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// F1 in a window shows its short help (store/WindowHelp.h) in a message box.

class QWidget;

// `window` is the window's name in the README's list of windows ("Single-table
// editor").
void AddHelpKey(QWidget* owner, const char* window);
