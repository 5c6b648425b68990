// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/DateFields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QObject>

#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"
#include "platform/ui/Text.h"
#include "store/HeaderRules.h"
#include "widgets/Twips.h"
#include "widgets/UpDownSpinner.h"

// Builds one date's controls and keeps the day within the month picked. Create makes the widgets
// as children of the parent, so the struct holds bare pointers and its copies act on the same
// controls. A user's pick runs MonthPicked, which reads the year and month back from the controls
// and gives the day spinner a new range. Show writes the controls without going through that path.
void FillMonthChooser(QComboBox* chooser, bool emptyFirst) {
    chooser->clear();
    if (emptyFirst) {
        chooser->addItem(QString());
    }
    for (std::int16_t m = 1; m <= 12; ++m) {
        chooser->addItem(QString::fromLatin1(GetMonthName(m).c_str()));
    }
}

void SetMonthText(QComboBox* chooser, const std::string& month) {
    // findText gives -1 when nothing matches, and setCurrentIndex(-1) clears the choice, so the
    // second search needs no check of its own.
    int index =
        month.empty() ? -1 : chooser->findText(platform::FromFileText(month), Qt::MatchExactly);
    if (index < 0) {
        index = chooser->findText(QString(), Qt::MatchExactly);
    }
    chooser->setCurrentIndex(index);
}

namespace {

QLineEdit* NewBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

DateFields DateFields::Create(QWidget* parent, const DateNames& names, const DateRange& range) {
    DateFields d;
    d.emptyMonth = range.emptyMonth;
    d.year = NewBox(parent, names.year);
    d.month = new QComboBox(parent);
    d.month->setObjectName(QString::fromLatin1(names.month));
    d.month->setEditable(false);
    FillMonthChooser(d.month, range.emptyMonth);
    d.day = NewBox(parent, names.day);
    // Each spinner takes its text box when it is constructed, so the boxes have to exist first.
    d.udYear = new UpDownSpinner(d.year, range.firstYear, range.lastYear, parent);
    d.udYear->setObjectName(QString::fromLatin1(names.udYear));
    d.udDay = new UpDownSpinner(d.day, range.firstDay, range.lastDay, parent);
    d.udDay->setObjectName(QString::fromLatin1(names.udDay));
    d.year->setFixedWidth(TwipsToPixels(720));
    d.day->setFixedWidth(TwipsToPixels(480));
    d.month->setFixedWidth(TwipsToPixels(960));
    // The handler outlives this function, so it holds its own copy of the pointers. The copy is
    // taken once every control is assigned, because MonthPicked uses the boxes and the day
    // spinner.
    const DateFields copy = d;
    // QComboBox::activated comes from a user's choice only; SetMonthText, which sets the index in
    // code, does not run MonthPicked.
    QObject::connect(d.month, &QComboBox::activated, parent, [copy] { copy.MonthPicked(); });
    return d;
}

void DateFields::SetAccessibleNames(const QString& date) const {
    year->setAccessibleName(date + QStringLiteral(" year"));
    month->setAccessibleName(date + QStringLiteral(" month"));
    day->setAccessibleName(date + QStringLiteral(" day"));
}

QHBoxLayout* DateFields::NewRow() const {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(year);
    row->addWidget(udYear);
    row->addSpacing(6);
    row->addWidget(month);
    row->addSpacing(6);
    row->addWidget(day);
    row->addWidget(udDay);
    row->addStretch(1);
    return row;
}

void DateFields::MonthPicked() const {
    const std::int16_t iYear = RoundToInt16(NumericValue(platform::ToFileText(year->text())));
    const int days = GetDaysInMonth(iYear, GetMonthNumber(Month()));
    // Without a usable day count the spinner's range and the day stay as they were.
    if (days < 1) {
        return;
    }
    // SetRange moves only the spinner's stored position, so the text in the box is checked
    // separately. With 31 in the box and a month of 30 days picked, the box becomes 30; a longer
    // month raises the limit again.
    udDay->SetRange(udDay->Minimum(), days);
    if (NumericValue(platform::ToFileText(day->text())) > days) {
        udDay->SetPosition(days);
        day->setText(QString::number(days));
    }
}

// The spinners' positions are not set here; their arrows start from the number in the box, so they
// go on from the value shown.
void DateFields::Show(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) const {
    year->setText(QString::number(iYear));
    SetMonthText(month, stMonth);
    day->setText(QString::number(iDay));
}

std::optional<std::int16_t> DateFields::Year() const {
    return store::WholeNumber(platform::ToFileText(year->text()));
}

std::optional<std::int16_t> DateFields::Day() const {
    return store::WholeNumber(platform::ToFileText(day->text()));
}

std::string DateFields::Month() const {
    return platform::ToFileText(month->currentText());
}
