// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The header fields of a calibration editor with their labels, laid out in a
// grid: model, serial and calibration numbers, the calibration and due dates
// (DateFields) and the comment. The controls carry the names the program and
// its tests know them by: txtModel, txtSerial, txtCalNo, txtCalYear,
// cmbCalMonth, txtCalDay, udCalYear, udCalDay, txtDueYear, cmbDueMonth,
// txtDueDay, udDueYear, udDueDay, txtComment.

#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "widgets/DateFields.h"

class QLineEdit;
class cifCaldata;

// "Editing calibraition data (" + model + " - " + serial + ")"
QString EditorTitle(const QString& model, const QString& serial);

class CalHeaderPanel : public QWidget {
    Q_OBJECT

public:
    // Both dates with years 1904 to 2037 and days 1 to 31.
    explicit CalHeaderPanel(QWidget* parent = nullptr);

    // Month lists and the spinners' starting positions (calibration year
    // 2000, due year 2001, days 1).
    void InitDateControls();
    // txtModel and the fields from the data object; txtSerial gets `serial`.
    void ShowFields(const std::string& model, const std::string& serial, const cifCaldata& calData);
    // An existing file is edited: the serial number cannot be changed.
    void LockSerial();

    QString Title() const;
    std::string Model() const;
    // The serial number typed, without blanks at either end.
    std::string Serial() const;

    // The checks of OK before anything is stored; each refusal tells the user
    // and returns false: an empty serial number, a box holding a character
    // outside Latin-1, a serial number that gives no usable file name, year
    // and day boxes without whole numbers, a date the calendar does not have
    // (one the user changed: a date as the file or template holds it is
    // saved back as it was).
    bool CheckForSave(QWidget* owner) const;
    // Model, serial and calibration numbers, comment and both dates into the
    // data object. Only after CheckForSave.
    void StoreInto(cifCaldata& calData) const;

    QLineEdit* txtModel = nullptr;
    QLineEdit* txtSerial = nullptr;
    QLineEdit* txtCalNo = nullptr;
    QLineEdit* txtComment = nullptr;
    DateFields cal;
    DateFields due;

signals:
    void TitleChanged(const QString& title);

private:
    // A date's three boxes as ShowFields filled them.
    struct ShownDate {
        QString year;
        QString month;
        QString day;
        bool operator==(const ShownDate&) const = default;
    };
    static ShownDate Shown(const DateFields& date);
    // The serial number, calibration number and comment as ShowFields put
    // them in.
    std::array<QString, 3> shownTexts_;
    ShownDate shownCal_;
    ShownDate shownDue_;
};
