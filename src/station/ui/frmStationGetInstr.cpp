// SPDX-License-Identifier: GPL-3.0-or-later

#include "station/ui/frmStationGetInstr.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/Text.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"
#include "widgets/HelpKey.h"
#include "widgets/Mnemonics.h"
#include "widgets/NameItems.h"
#include "widgets/NewButton.h"

namespace {

// The selected row of a single-selection list, or -1.
int SelectedRow(const QListWidget* list) {
    // Asks for the selection and not the current row, since a Qt list can have a current item that
    // is not selected.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

}  // namespace

frmStationGetInstr::frmStationGetInstr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStationGetInstr"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Add station instrment from calibration instrment list."));

    LstInstrment_ = new QListWidget(this);
    LstInstrment_->setObjectName(QStringLiteral("LstInstrment"));
    LstInstrment_->setAccessibleName(QStringLiteral("Models"));
    LstInstrment_->setSortingEnabled(false);
    LstInstrment_->setMinimumSize(140, 220);
    lstSerialNumber_ = new QListWidget(this);
    lstSerialNumber_->setObjectName(QStringLiteral("lstSerialNumber"));
    lstSerialNumber_->setAccessibleName(QStringLiteral("Serial numbers"));
    // Rows must stay in the order of listing_: AddClicked takes the row number as an index into
    // it, so sorting would pick another file.
    lstSerialNumber_->setSortingEnabled(false);
    lstSerialNumber_->setMinimumSize(180, 220);
    btnAdd_ = NewButton(this, "btnAdd", "Add");
    btnCancel_ = NewButton(this, "btnCancel", "Cancel");

    auto* layout = new QGridLayout(this);
    layout->addWidget(LstInstrment_, 0, 0);
    layout->addWidget(lstSerialNumber_, 0, 1);
    layout->addWidget(btnAdd_, 1, 0, Qt::AlignRight);
    layout->addWidget(btnCancel_, 1, 1, Qt::AlignLeft);

    // A model is chosen when its entry becomes selected (mouse or keys);
    // clicking it again lists its files again.
    connect(LstInstrment_, &QListWidget::itemSelectionChanged, this,
            &frmStationGetInstr::ListSerials);
    // A click that also changes the selection runs ListSerials twice. The second run simply
    // rebuilds the same list.
    connect(LstInstrment_, &QListWidget::itemClicked, this, &frmStationGetInstr::ListSerials);
    connect(btnAdd_, &QPushButton::clicked, this, &frmStationGetInstr::AddClicked);
    connect(btnCancel_, &QPushButton::clicked, this, &frmStationGetInstr::reject);

    std::vector<std::string> names;
    ListSubFolders(gCalibrationDir, names);
    for (const std::string& name : names) {
        if (name != "*") {
            AddNameItem(LstInstrment_, name);
        }
    }
    AddHelpKey(this, "Station list and station instrument editor");
    AssignMnemonics(this);
}

void frmStationGetInstr::ListSerials() {
    const int row = SelectedRow(LstInstrment_);
    // With nothing selected, the serial numbers and listing_ stay as the last chosen model left
    // them.
    if (row < 0) {
        return;
    }
    const std::string model = ItemName(LstInstrment_->item(row));
    listedFolder_ = ModelFolderPath(gCalibrationDir, model);
    listing_ = ListCalFiles(listedFolder_);
    // The global gets its own copy, while SelectedEntry reads only listing_, so later changes to
    // gCalList do not alter the choice made here.
    gCalList = listing_;
    // Clearing also drops the selected serial number, so after each listing the user has to pick
    // one again before Add works.
    lstSerialNumber_->clear();
    for (const CalListEntry& entry : listing_) {
        // Entries with an empty serial number get a row too; skipping them would shift later rows
        // against listing_.
        lstSerialNumber_->addItem(platform::FromFileText(entry.SerialNumber));
    }
}

void frmStationGetInstr::AddClicked() {
    const int model = SelectedRow(LstInstrment_);
    const int serial = SelectedRow(lstSerialNumber_);
    // An entry with an empty serial number is no choice either.
    if (model < 0 || serial < 0 || lstSerialNumber_->item(serial)->text().isEmpty() ||
        static_cast<size_t>(serial) >= listing_.size()) {
        messages::Inform(this, "Model number or serial number is no selected.");
        return;
    }
    // The selected row itself: with two equal serial numbers the file the
    // user chose is the one used.
    iSelItem = serial;
    // Comes after iSelItem is set, so the choice is in place when the dialog closes.
    accept();
}

// Qt also calls this for the Escape key and the window's close button, so those record a cancelled
// choice just as the Cancel button does.
void frmStationGetInstr::reject() {
    iSelItem = kCancelledChoice;
    QDialog::reject();
}

const CalListEntry* frmStationGetInstr::SelectedEntry() const {
    // With three entries, 0 to 2 give an entry and any other value gives null. The pointer leads
    // into listing_, so it must not be used after ListSerials fills that anew or the dialog is
    // destroyed.
    if (iSelItem < 0 || static_cast<size_t>(iSelItem) >= listing_.size()) {
        return nullptr;
    }
    return &listing_[static_cast<size_t>(iSelItem)];
}
