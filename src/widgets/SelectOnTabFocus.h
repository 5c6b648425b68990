// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A list reached with Tab (or Shift+Tab) selects its current row, the first
// one when none is current, so the buttons that act on the selected entry
// work from the keyboard.

#include <QObject>

class QListWidget;

class SelectOnTabFocus : public QObject {
    Q_OBJECT

public:
    // Watches `list`; owned by it.
    explicit SelectOnTabFocus(QListWidget* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
};
