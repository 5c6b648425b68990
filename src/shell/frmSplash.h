// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The splash window shown during start-up. Its close box does nothing: only
// the program takes it away (Unload).

#include <QWidget>

class QLabel;
class QCloseEvent;
class QShowEvent;

class frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Closes the splash for good (the close box cannot).
    void Unload();
    // Stands for `seconds` of the clock (WaitSeconds), handling window events
    // and pausing between readings of the clock rather than spinning.
    void Stand(double seconds);
    // Stands until it has shown for `seconds` in all: the time since it was
    // shown (the program built its main window meanwhile) counts.
    void StandUntil(double seconds);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Picture1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* lblRevision;
    bool unloading_ = false;
    // The clock's reading when the splash was shown; negative before.
    double shownAt_ = -1;
};
