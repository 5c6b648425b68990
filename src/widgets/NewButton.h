// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The push button every window of the program makes: named for the tests and
// for the accessibility tree, never a dialog's automatic default button (a
// window's Enter key belongs to the control that has the focus).

class QPushButton;
class QWidget;

QPushButton* NewButton(QWidget* parent, const char* name, const char* text);
