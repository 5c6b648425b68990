#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A key that runs an action in one widget: an event filter, so it works
// whether or not the window is the active one (a shortcut waits for that),
// and the widget does not see the key. Only the key itself counts: with Ctrl,
// Alt or Shift held it goes on to the widget (the keypad's Enter counts as
// Enter).

#include <QObject>
#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

class KeyAction final : public QObject {
public:
    // Watches `widget` (install it with widget->installEventFilter) and is
    // owned by it.
    KeyAction(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<int> keys_;
    std::function<void()> action_;
};
