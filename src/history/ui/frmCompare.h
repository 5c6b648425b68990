// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Two versions of a calibration file side by side, point by point: each
// value's earlier and later text, the difference, En where both sides give
// an uncertainty (En > 1 marked), and for power sensors and attenuators the
// limit the user sets (a difference beyond it marked). Points only one side
// has are listed as added or removed. Header fields that differ are listed
// above the table.

#include <QDialog>
#include <string>

#include "history/Compare.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

class frmCompare : public QDialog {
    Q_OBJECT

public:
    // `earlierName` and `laterName` say what each side is ("version 3,
    // replaced 2024-05-01 14:03 by alice", "this window").
    frmCompare(QWidget* parent, std::string model, std::string earlier, std::string later,
               const std::string& earlierName, const std::string& laterName);

    // False (the user has been told why) when the files cannot be compared.
    bool Compared() const { return compared_; }
    const history::Comparison& Result() const { return result_; }
    QTableWidget* Table() const { return tblPoints_; }

private:
    void Recompute();

    std::string model_;
    std::string earlier_;
    std::string later_;
    history::Comparison result_;
    history::CompareLimits limits_;
    bool compared_ = false;

    QLabel* lblSides_ = nullptr;
    QLabel* lblHeader_ = nullptr;
    QLabel* lblLimit_ = nullptr;
    QDoubleSpinBox* spnLimit_ = nullptr;
    QTableWidget* tblPoints_ = nullptr;
    QLabel* lblSummary_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};
