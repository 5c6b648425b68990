// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/HelpKey.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <string>

#include "store/WindowHelp.h"
#include "store/ui/Messages.h"

// Opens the window's help text from a shortcut owned by the window; the handler keeps the name as
// a std::string, so the caller's pointer need not last.
void AddHelpKey(QWidget* owner, const char* window) {
    auto* key = new QShortcut(QKeySequence::HelpContents, owner);
    key->setContext(Qt::WindowShortcut);
    const std::string name(window);
    QObject::connect(key, &QShortcut::activated, owner,
                     [owner, name] { messages::Inform(owner, WindowHelpText(name)); });
}
