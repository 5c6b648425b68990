// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The single-table calibration editor: the header of one standard's
// calibration data in fields and its table in a grid, for the power sensors
// PW10A, PW10D, PW20A, PW30A and the step attenuators AT50G, AT50H.
//
//   frmCalDataInput form;
//   form.Open("PW20A", nullptr);                // new data
//   form.Open("PW20A", &entry);                 // a file of the model's listing
//
// Open (and SetupDat, CalEditorBase.h) shows the window modally and returns
// once it is closed; whether the user saved is visible in Saved() and in the
// calibration data store.

#include <string>

#include "editors/ui/CalEditorBase.h"

namespace caldata {
struct ModelInfo;
}
class QLabel;
class QLineEdit;
class QPushButton;

class frmCalDataInput : public CalEditorBase {
    Q_OBJECT

public:
    explicit frmCalDataInput(QWidget* parent = nullptr);
    ~frmCalDataInput() override;

protected:
    // Power sensors and step attenuators.
    bool Edits(const caldata::ModelInfo& model) const override;
    void Fill() override;
    void StoreTable() override;

private:
    void AddPoint();
    void DeletePoint();
    void AcceptOk();
    void AddSensorPoint(const caldata::ModelInfo& model);
    void AddAttenuatorPoint(const caldata::ModelInfo& model);
    // From the model table, for the model edited.
    int FirstEditableColumn() const;
    // Selects grid row `row` (a point just added) and scrolls it into view.
    void ShowNewPoint(int row);
    // A point as the undo history names it: "2500.00 MHz", "10 dB, 5.00E07 Hz".
    QString PointName(int row) const;

    QLabel* lblCalData_ = nullptr;
    QLineEdit* txtCell_ = nullptr;
    QPushButton* btnAddPoint_ = nullptr;
    QPushButton* btnDeletePoint_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};
