// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Lets the user pick a step attenuator's setting and a calibration frequency
// from fixed lists. The caller sets the window title, the prompt (lblCaption)
// and both choices' texts, shows the dialog modally with exec() and reads
// cmbSetting, cmbFreq and gPointDialogResult afterwards.
//
// Ok sets gPointDialogResult to "OK", Cancel to "CANCEL"; closing the window
// any other way (close box, Escape) counts as Cancel.

#include <QDialog>

#include "editors/PointEntry.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmInputAT50H : public QDialog {
    Q_OBJECT

public:
    explicit frmInputAT50H(QWidget* parent = nullptr);

    QLabel* lblCaption;
    QComboBox* cmbSetting;  // "0" .. "120" dB in steps of 10
    QComboBox* cmbFreq;     // "1.00E05" .. "6.9925E09" Hz
    QPushButton* btnOk;
    QPushButton* btnCancel;

public slots:
    void accept() override;
    void reject() override;
};
