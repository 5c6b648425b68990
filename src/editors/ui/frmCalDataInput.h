#pragma once
// The single-table calibration editor: the header of one standard's
// calibration data in fields and its table in a grid, for the power sensors
// PW10A, PW10D, PW20A, PW30A and the step attenuators AT50G, AT50H.
//
//   frmCalDataInput form;
//   form.SetupDat(kNewCalData, "PW20A");
//   form.SetupDat(index, "PW20A", listing);   // an entry of the caller's listing
//
// SetupDat shows the window modally and returns once it is closed; whether
// the user saved is visible only in the calibration data store.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "store/CalStore.h"
#include "store/SaveGuard.h"

namespace caldata {
struct ModelInfo;
}
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TableGrid;
class CalHeaderPanel;
class CellEditor;

class frmCalDataInput : public QDialog {
    Q_OBJECT

public:
    explicit frmCalDataInput(QWidget* parent = nullptr);
    ~frmCalDataInput() override;

    // iInstrCount: kNewCalData (CalStore.h) for new data, otherwise an index
    // into gCalList whose file is opened. stModelNumber: "PW10A", "PW10D",
    // "PW20A", "PW30A", "AT50G" or "AT50H". Loads, fills, shows modally and
    // returns after the window has closed.
    void SetupDat(int iInstrCount, const std::string& stModelNumber);
    // The same with an index into the listing the caller showed.
    void SetupDat(int iInstrCount, const std::string& stModelNumber,
                  const std::vector<CalListEntry>& listing);

    // The loading and filling of SetupDat without the modal show. False when
    // the data cannot be opened (the user has been told); the window is then
    // not to be shown.
    bool PrepareDat(int iInstrCount, const std::string& stModelNumber);
    bool PrepareDat(int iInstrCount, const std::string& stModelNumber,
                    const std::vector<CalListEntry>& listing);

    // The data object of the open window (nullptr before PrepareDat).
    cifCaldata* CalData() const { return caldata_.get(); }
    TableGrid* Grid() const { return grid_; }
    CalHeaderPanel* Header() const { return header_; }

    // True once OK has saved the data.
    bool Saved() const { return saved_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Closing by any way remembers the window's size for the next editor.
    void done(int result) override;

private:
    void AddPoint();
    void DeletePoint();
    void AcceptOk();
    void CancelEdit();
    void AddSensorPoint(const caldata::ModelInfo& model);
    void AddAttenuatorPoint(const caldata::ModelInfo& model);
    // From the model table, for the model in txtModel.
    int FirstEditableColumn() const;
    // Selects grid row `row` (a point just added) and scrolls it into view.
    void ShowNewPoint(int row);

    std::unique_ptr<cifCaldata> caldata_;
    // The file opened and what it was when it was read.
    store::LoadedFile loaded_;
    CalHeaderPanel* header_ = nullptr;
    QLabel* lblCalData_ = nullptr;
    TableGrid* grid_ = nullptr;
    QLineEdit* txtCell_ = nullptr;
    CellEditor* cellEditor_ = nullptr;
    QPushButton* btnAddPoint_ = nullptr;
    QPushButton* btnDeletePoint_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    bool saved_ = false;
};
