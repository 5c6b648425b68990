// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The tabbed calibration editor: the header of a set of standards in fields
// and its pages of calibration data, one tab each, shown one at a time in one
// grid. For the standard capacitor sets CS300A and CS300C (a serial number per
// page; the CS300C's 10 uF capacitor switched on and off with a check box) and
// the standard resistor set RS400A.
//
//   frmCalDataTabInput form;
//   form.Open("CS300C", nullptr);   // new data; or a listed entry (CalEditorBase.h)
//
// The data object holds every page except the one in the grid as the user
// left it: a page is stored into it when its tab is left and loaded from it
// when its tab is shown. OK stores the page in the grid and saves them all.

#include <cstdint>
#include <string>

#include "editors/ui/CalEditorBase.h"

class QCheckBox;
class QComboBox;
class QEvent;
class QLineEdit;
class QPushButton;
class QTabBar;

class frmCalDataTabInput : public CalEditorBase {
    Q_OBJECT

public:
    explicit frmCalDataTabInput(QWidget* parent = nullptr);
    ~frmCalDataTabInput() override;

    QTabBar* Tabs() const { return tTab_; }
    // The page whose table the grid shows (0 after opening).
    int CurrentPage() const { return currentPage_; }

protected:
    // The capacitor and resistor sets. Existing files are read over the
    // model's defaults, so pages the file lacks keep their default rows.
    bool Edits(const caldata::ModelInfo& model) const override;
    void Fill() override;
    void StoreTable() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selected tab has changed: the page left goes into the data object,
    // the page of the selected tab into the grid.
    void TabChanged();
    // Adds the tab of a page at the end, captioned with the page name.
    void AddPageTab(std::int16_t page);
    void ShowSelectedPage();
    // The grid and the page serial box into the data object's current page.
    void StoreCurrentPage();
    // Why the page may not take the page serial box's text: a character the
    // 8-bit files cannot hold, a control character the user brought in, or
    // one of the two texts by which the CS300C switches its option; "" when
    // it may.
    std::string PageSerialRefusal() const;
    // Whether the page serial box holds a text the page may take; refuses
    // one with a message and puts the page's serial back into the box.
    bool PageSerialAccepted();
    // Refuses the box's text with a message and leaves it there, selected
    // and with the focus, for the user to correct.
    void RefusePageSerial(const std::string& refusal);
    void OptionClicked();
    void AcceptOk();

    // The edit running: its cell, the cell's text and what the edit started
    // with, so that a commit that changed nothing leaves the cell as it was.
    struct EditStart {
        int page = -1;
        int row = -1;
        int col = -1;
        std::string shown;
        std::string edit;
        std::string unit;
    };
    EditStart editStart_;

    std::int16_t currentPage_ = 0;

    QTabBar* tTab_ = nullptr;
    QLineEdit* lblTabSerial_ = nullptr;
    QLineEdit* txtTabSerial_ = nullptr;
    QCheckBox* chkCheck_ = nullptr;
    QLineEdit* txtCell_ = nullptr;
    QComboBox* txtCellCmb_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};
