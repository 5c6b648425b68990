// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The size each kind of editor window was left at while the program runs: the
// next editor of that kind opens at it. Invalid until one has closed.

#include <QSize>

enum class EditorWindow { SingleTable, Tabbed };

QSize& RememberedEditorSize(EditorWindow editor);
