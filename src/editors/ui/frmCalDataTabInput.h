#pragma once
// The tabbed calibration editor: the header of a set of standards in fields
// and its pages of calibration data, one tab each, shown one at a time in one
// grid. For the standard capacitor sets CS300A and CS300C (a serial number per
// page; the CS300C's 10 uF capacitor switched on and off with a check box) and
// the standard resistor set RS400A.
//
//   frmCalDataTabInput form;
//   form.SetupDat(kNewCalData, "CS300C");   // or a gCalList index
//
// The data object holds every page except the one in the grid as the user
// left it: a page is stored into it when its tab is left and loaded from it
// when its tab is shown. OK stores the page in the grid and saves them all.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "store/CalStore.h"
#include "store/SaveGuard.h"

class QCheckBox;
class QComboBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabBar;
class CalHeaderPanel;
class CellEditor;
class TableGrid;

namespace caldata {
struct ModelInfo;
}

class frmCalDataTabInput : public QDialog {
    Q_OBJECT

public:
    explicit frmCalDataTabInput(QWidget* parent = nullptr);
    ~frmCalDataTabInput() override;

    // iInstrCount: kNewCalData (CalStore.h) for new data, otherwise an index
    // into gCalList (or `listing`) whose file is read over the model's
    // defaults. stModelNumber: "CS300A", "CS300C" or "RS400A". Loads, fills,
    // shows modally and returns after the window has closed.
    void SetupDat(int iInstrCount, const std::string& stModelNumber);
    void SetupDat(int iInstrCount, const std::string& stModelNumber,
                  const std::vector<CalListEntry>& listing);

    // SetupDat without the modal show. False when the data cannot be opened
    // (the user has been told); the window is then not to be shown.
    bool PrepareDat(int iInstrCount, const std::string& stModelNumber);
    bool PrepareDat(int iInstrCount, const std::string& stModelNumber,
                    const std::vector<CalListEntry>& listing);

    cifCaldata* CalData() const { return caldata_.get(); }
    TableGrid* Grid() const { return grid_; }
    QTabBar* Tabs() const { return tTab_; }
    // The page whose table the grid shows (0 after opening).
    int CurrentPage() const { return currentPage_; }
    // True once OK has saved the data.
    bool Saved() const { return saved_; }

protected:
    // Keeps the window's size for the next opening.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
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
    // Whether the page serial box holds a text the page may take; refuses
    // (with a message) a character the 8-bit files cannot hold and the two
    // texts by which the CS300C switches its option, and puts the page's
    // serial back into the box.
    bool PageSerialAccepted();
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

    std::unique_ptr<cifCaldata> caldata_;
    // The file opened and what it was when it was read.
    store::LoadedFile loaded_;
    const caldata::ModelInfo* model_ = nullptr;
    std::int16_t currentPage_ = 0;
    bool saved_ = false;

    CalHeaderPanel* header_ = nullptr;
    QTabBar* tTab_ = nullptr;
    QLineEdit* lblTabSerial_ = nullptr;
    QLineEdit* txtTabSerial_ = nullptr;
    QCheckBox* chkCheck_ = nullptr;
    TableGrid* grid_ = nullptr;
    QLineEdit* txtCell_ = nullptr;
    QComboBox* txtCellCmb_ = nullptr;
    CellEditor* cellEditor_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};
