// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Picks an instrument from the calibration data for a station: a model of the
// calibration data directory, then one of its serial numbers.
//
// The caller creates the dialog, shows it modally with exec() and reads
// iSelItem afterwards: the position of the chosen serial number in the
// listing of the model last clicked (Listing(), also left in gCalList), or
// kCancelledChoice when the dialog was cancelled or closed.

#include <QDialog>
#include <string>
#include <vector>

#include "store/CalStore.h"

class QListWidget;
class QPushButton;

class frmStationGetInstr : public QDialog {
    Q_OBJECT

public:
    explicit frmStationGetInstr(QWidget* parent = nullptr);

    int iSelItem = kCancelledChoice;

    // The calibration files of the model last clicked, in listing order, and
    // the model folder they were listed from.
    const std::vector<CalListEntry>& Listing() const { return listing_; }
    const std::string& ListedFolder() const { return listedFolder_; }
    // The entry at iSelItem; nullptr when nothing was chosen.
    const CalListEntry* SelectedEntry() const;

public slots:
    void reject() override;

private:
    void ListSerials();
    void AddClicked();

    QListWidget* LstInstrment_ = nullptr;
    QListWidget* lstSerialNumber_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnCancel_ = nullptr;

    std::vector<CalListEntry> listing_;
    std::string listedFolder_;
};
