// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One date of an editor: year box, month chooser, day box and the spinners of
// the year and the day. Picking a month limits the day to the days of that
// month in the year of the box.
//
//   DateFields cal = DateFields::Create(this, {"txtCalYear", "cmbCalMonth",
//       "txtCalDay", "udCalYear", "udCalDay"}, DateRange{1904, 2037, 1, 31});
//   layout->addLayout(cal.NewRow(), 3, 1);
//   cal.Show(2005, "JAN", 12);

#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QString;
class QHBoxLayout;
class QLineEdit;
class QWidget;
class UpDownSpinner;

// The month chooser's entries, "JAN" to "DEC", after an empty entry when
// `emptyFirst`. The chooser is emptied first.
void FillMonthChooser(QComboBox* chooser, bool emptyFirst = false);
// Selects `month` when it is one of the entries. Any other text (also an
// empty one) selects the empty entry when there is one and otherwise leaves
// the chooser without a choice; either way it then reads back "".
void SetMonthText(QComboBox* chooser, const std::string& month);

// The ranges of a date's spinners, and whether its month chooser offers an
// empty entry first.
struct DateRange {
    int firstYear = 1904;
    int lastYear = 2037;
    int firstDay = 1;
    int lastDay = 31;
    bool emptyMonth = false;
};

// The object names of a date's controls.
struct DateNames {
    const char* year;
    const char* month;
    const char* day;
    const char* udYear;
    const char* udDay;
};

struct DateFields {
    QLineEdit* year = nullptr;
    QComboBox* month = nullptr;
    QLineEdit* day = nullptr;
    UpDownSpinner* udYear = nullptr;
    UpDownSpinner* udDay = nullptr;
    bool emptyMonth = false;

    // The controls as children of `parent`, the month chooser filled, the
    // spinners with the ranges given. Picking a month runs MonthPicked.
    static DateFields Create(QWidget* parent, const DateNames& names, const DateRange& range);
    // The controls in one row: year and its spinner, month, day and its
    // spinner.
    QHBoxLayout* NewRow() const;

    // Names the year box, the month chooser and the day box for screen
    // readers: "<date> year", "<date> month", "<date> day".
    void SetAccessibleNames(const QString& date) const;

    // Runs when the user picks a month.
    void MonthPicked() const;
    void Show(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) const;
    // The whole numbers in the year and day boxes (nothing when a box holds
    // none) and the month text ("" when none is chosen).
    std::optional<std::int16_t> Year() const;
    std::optional<std::int16_t> Day() const;
    std::string Month() const;
};
