// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Asks for one value and its unit (a calibration frequency), or, with the
// unit chooser hidden, for one text. The caller sets the window title, the
// prompt (lblCaption) and the unit's text, shows the dialog modally with
// exec() and reads txtText and cmbUnit afterwards.
//
// Ok hides the dialog with what was typed. Closing it any other way (the
// window's close box, Escape) empties txtText: the caller sees no entry.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmInput : public QDialog {
    Q_OBJECT

public:
    explicit frmInput(QWidget* parent = nullptr);

    QLabel* lblCaption;
    QLineEdit* txtText;
    QComboBox* cmbUnit;  // "GHz", "MHz", "KHz"
    QPushButton* btnOk;

public slots:
    void reject() override;
};
