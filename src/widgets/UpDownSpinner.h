// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An up-down spinner attached to a text box: its arrows step the number in
// the box by one within [minimum, maximum]. The buttons are named "up" and
// "down".
//
//   auto* udYear = new UpDownSpinner(txtYear, 1904, 2037, this);
//   udYear->SetPosition(2000);   // the box shows "2000"

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDownSpinner : public QWidget {
    Q_OBJECT

public:
    // The position starts at `minimum`; the box is not written until the
    // position is set.
    UpDownSpinner(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    // A maximum below the minimum is taken as the minimum; the position is
    // kept within the new range.
    void SetRange(int minimum, int maximum);
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    int Position() const { return pos_; }
    // Kept within the range; writes the box too.
    void SetPosition(int position);
    // What an arrow does: +1 (up) or -1 (down) from the number in the box
    // (from the position when the box holds no whole number), kept in range.
    void Step(int delta);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

private:
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int min_;
    int max_;
    int pos_;
};
