// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/EditorSize.h"

QSize& RememberedEditorSize(EditorWindow editor) {
    static QSize singleTable;
    static QSize tabbed;
    return editor == EditorWindow::Tabbed ? tabbed : singleTable;
}
