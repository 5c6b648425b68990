// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The instruments of one station: the station's record files in a list, one
// record at a time in a column of labelled fields, instruments added from the
// calibration data (frmStationGetInstr), deleted one by one or all at once,
// the shown record saved, and the station folder's index written on Return.
//
// The caller sets stStationName and shows the window modally (exec()); the
// window reads the station when it is first shown (or when Load() is called).
//
// The record fields are the control array txtData (object names "txtData(0)",
// "txtData(2)" ... "txtData(12)"; 1 and 7 are not used) with their labels
// "Label(0)" ... "Label(11)", the serial chooser cmbSerial, the address type
// list cmbAddressType, the month list cmbCalMonth and the day and year
// spinners UpDown3 and UpDown1.

#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "station/StationRecord.h"
#include "store/CalStore.h"
#include "store/SaveGuard.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class UpDownSpinner;

class frmStationModelList : public QDialog {
    Q_OBJECT

public:
    explicit frmStationModelList(QWidget* parent = nullptr);

    // The station's name; set before the window is shown.
    std::string stStationName;

    // The load step: caption, station label, station folder, instrument list.
    void Load();

    const std::string& StationFolder() const { return StationFolder_; }
    bool TrackChanges() const { return TrackChanges_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Data(int index) const { return txtData_.at(index); }
    void RefreshInstrumentList();
    // Lists the calibration files of `model` (its folder under the
    // calibration data directory) into the serial chooser.
    void FillSerialList(const std::string& model);
    void FillSerialListFrom(std::vector<CalListEntry> listing);
    void SerialChosen(int k);
    void InstrumentClicked();
    // Shows the record file `fileName` of the station; false (the fields
    // cleared, the reason shown) when it cannot be read.
    bool LoadRecordFile(const std::string& fileName);
    // Shows `record` under the model number `model`.
    void ShowRecord(const InstrumentRecord& record, const QString& model);
    // Every field empty, the address type "NONE", the month "JAN".
    void ClearFields();
    void FieldChanged();

    InstrumentRecord FieldsRecord() const;
    // The refusal of the first field (in window order) holding a character
    // the record file cannot hold; "" when every field fits.
    std::string Latin1Refusal() const;
    // The record file a save of `model` writes: the file the fields came
    // from when it is a record file of that model (whichever bytes name
    // it), else the model's file in the host's encoding.
    std::string TargetFileName(const std::string& model) const;
    void ForgetShownRecord();
    // Whether the record file `fileName` may be replaced: asks when someone
    // else has written, removed or made it since this window read it, and
    // when it is another record of the station than the one shown.
    bool MayReplace(const std::string& fileName);
    // The record save with its messages; true when the record was written.
    bool SaveRecord();
    void AddInstrument();
    void DeleteInstrument();
    void ClearInstrumentList();
    void ReturnClicked();
    // Writes the station folder's index; a failure is shown with its reason.
    void WriteIndex();
    // The versions of the record shown (or of another record or the index
    // of the station, a deleted one too), and their restore.
    void ShowVersions();
    void SelectAddressType(const std::string& type);
    void SelectMonth(const std::string& month);
    std::vector<std::string> ListedInstruments() const;

    std::map<int, QLineEdit*> txtData_;
    std::vector<QLabel*> Label_;
    QComboBox* cmbSerial_ = nullptr;
    QComboBox* cmbAddressType_ = nullptr;
    QComboBox* cmbCalMonth_ = nullptr;
    UpDownSpinner* UpDown3_ = nullptr;
    UpDownSpinner* UpDown1_ = nullptr;
    QLabel* lbStation_ = nullptr;
    QLabel* Label2_ = nullptr;
    QListWidget* LstInstrment_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnClear_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnVersions_ = nullptr;
    QPushButton* btnReturn_ = nullptr;

    std::string StationFolder_;
    bool TrackChanges_ = false;
    bool loaded_ = false;
    // Records shown by a change of the instrument list's selection, in all
    // and before the last mouse press on it: a click whose press changed the
    // selection has shown its record already.
    unsigned shownBySelection_ = 0;
    unsigned shownBeforePress_ = 0;
    // The listing behind the serial chooser, kept so that a serial choice
    // uses the entry the user sees.
    std::vector<CalListEntry> serialListing_;
    // The record file the fields came from and what it was when read (an
    // added instrument: its file as the instrument list showed it, absent);
    // a save into it asks when the file is no longer that.
    store::LoadedFile shownRecord_;
    // The name (bytes) of that file in the station folder; empty when the
    // fields came from no file.
    std::string shownFile_;
};
