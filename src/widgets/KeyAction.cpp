// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/KeyAction.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <utility>

// Runs one action in place of chosen key presses. The constructor only stores the keys and the
// action; nothing is caught until the caller installs the object as an event filter.
KeyAction::KeyAction(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action)
    : QObject(widget), keys_(keys), action_(std::move(action)) {}

bool KeyAction::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && std::find(keys_.begin(), keys_.end(), key->key()) != keys_.end()) {
            // A held key repeats as further KeyPress events, so the action runs again for each.
            action_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
