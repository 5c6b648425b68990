// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The calibration data menu: the models of the calibration data directory and
// the serial numbers of the chosen model; new data, edit, delete and the
// import of the performance-test kits' data files.
//
// Shown modally from the main window (exec()). The "Add" menu pops up at the
// pointer without blocking; its entries are the actions mnuKT500A ...
// mnuAT50H of AddMenu().

#include <QDialog>
#include <string>
#include <vector>

#include "store/CalStore.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

class frmCalibrationMain : public QDialog {
    Q_OBJECT

public:
    explicit frmCalibrationMain(QWidget* parent = nullptr);

    QMenu* AddMenu() const { return mnuAdd_; }

    // The model list's selected text ("" when none is selected) and the serial
    // list's selected text.
    std::string ModelText() const;
    std::string SerialText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshModelList();
    // Lists the chosen model's files again and shows those the search box finds.
    void RefreshSerialList();
    // Shows the entries of listing_ the search box finds, the selected one
    // kept selected when it is still shown.
    void FillSerialList();
    // Selects the first model list entry equal to `model`; the selection
    // refreshes the serial list. False when the model is not listed.
    bool SelectModel(const std::string& model);
    void UpdateEditCaption();

    void ShowAddMenu();
    void NewData(const std::string& model);
    void ImportKit(const std::string& kitModel);
    // Before a kit file replaces one that holds another serial number: the
    // user's answer (true: go on).
    bool ConfirmKitReplace(const std::string& chosen, const std::string& folder);
    void EditSelected();
    void DeleteSelected();
    // The versions of the selected serial number's file, or of any file of
    // the model with a history (a deleted one too).
    void ShowHistory();
    // The selected serial number's position in the listing that filled the
    // serial list; -1 (after telling the user) when nothing is selected.
    int SelectedIndex();

    QLabel* Label1_ = nullptr;
    QLabel* lblUnlisted_ = nullptr;  // how many files the listing passed over
    QListWidget* LstInstrment_ = nullptr;
    QLabel* lblSearch_ = nullptr;
    QLineEdit* txtSearch_ = nullptr;
    QListWidget* lstSerialNumber_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnEdit_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnHistory_ = nullptr;
    QPushButton* btnReturn_ = nullptr;
    QMenu* mnuAdd_ = nullptr;

    // The listing behind the serial list, kept whole so that Edit and Delete
    // always use the entry the user sees, whatever else listed since.
    std::vector<CalListEntry> listing_;
};
