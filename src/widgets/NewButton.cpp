// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/NewButton.h"

#include <QPushButton>
#include <QString>

// Makes a push button and turns off auto-default, which Qt otherwise switches on for buttons
// inside a dialog.
QPushButton* NewButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}
