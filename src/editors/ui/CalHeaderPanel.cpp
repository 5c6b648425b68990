// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/CalHeaderPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <limits>
#include <tuple>

#include "caldata/cifCaldata.h"
#include "common/Dates.h"
#include "common/Text.h"
#include "platform/ui/Text.h"
#include "store/FieldRules.h"
#include "store/ui/Messages.h"
#include "widgets/Contrast.h"
#include "widgets/UpDownSpinner.h"

QString EditorTitle(const QString& model, const QString& serial) {
    return QStringLiteral("Editing calibraition data (") + model + QStringLiteral(" - ") + serial +
           QStringLiteral(")");
}

namespace {

constexpr DateRange kEditorDates{1904, 2037, 1, 31, false};

QLineEdit* NewBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // A file may hold longer texts than Qt's default limit of 32767
    // characters; the box must show them whole, or OK saves them cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

bool CheckWhole(QWidget* owner, const std::optional<std::int16_t>& value, const char* what) {
    if (value) {
        return true;
    }
    messages::Inform(owner, std::string(what) + " must be a whole number");
    return false;
}

// Refuses a box holding a character the 8-bit files cannot store.
bool CheckLatin1(QWidget* owner, const QLineEdit* box, const char* field) {
    const std::string refusal = store::Latin1Refusal(field, box->text().toStdString());
    if (refusal.empty()) {
        return true;
    }
    messages::Inform(owner, refusal);
    return false;
}

// Refuses a box holding a line break or another control character, unless
// it holds the text the file gave (a tab after the colon of a line written
// by hand comes back as it was; a locked serial number could not be changed).
bool CheckOneLine(QWidget* owner, const QLineEdit* box, const char* field, const QString& shown) {
    const QString text = box->text();
    const std::string refusal =
        text == shown ? std::string() : store::ControlCharacterRefusal(field, text.toStdString());
    if (refusal.empty()) {
        return true;
    }
    messages::Inform(owner, refusal);
    return false;
}

bool CheckDate(QWidget* owner, const DateFields& date, const char* which) {
    const std::string refusal =
        store::DateRefusal(which, date.Year().value_or(0), date.Month(), date.Day().value_or(0));
    if (refusal.empty()) {
        return true;
    }
    messages::Inform(owner, refusal);
    return false;
}

}  // namespace

CalHeaderPanel::CalHeaderPanel(QWidget* parent) : QWidget(parent) {
    txtModel = NewBox(this, "txtModel");
    txtModel->setReadOnly(true);
    txtSerial = NewBox(this, "txtSerial");
    txtCalNo = NewBox(this, "txtCalNo");
    txtComment = NewBox(this, "txtComment");
    cal = DateFields::Create(
        this, {"txtCalYear", "cmbCalMonth", "txtCalDay", "udCalYear", "udCalDay"}, kEditorDates);
    due = DateFields::Create(
        this, {"txtDueYear", "cmbDueMonth", "txtDueDay", "udDueYear", "udDueDay"}, kEditorDates);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each box has its label as buddy: the label's mnemonic reaches it and
    // a screen reader names it by the label.
    const auto labelled = [this](const char* name, const char* text, QWidget* box) {
        QLabel* label = NewLabel(this, name, text);
        label->setBuddy(box);
        return label;
    };
    layout->addWidget(labelled("lblModel", "Model Number", txtModel), 0, 0);
    layout->addWidget(txtModel, 0, 1);
    layout->addWidget(labelled("lblSerial", "Serial Number", txtSerial), 1, 0);
    layout->addWidget(txtSerial, 1, 1);
    layout->addWidget(labelled("lblCalNo", "Calibration Number", txtCalNo), 2, 0);
    layout->addWidget(txtCalNo, 2, 1);
    layout->addWidget(labelled("lblCalDate", "Calibration Date", cal.year), 3, 0);
    layout->addLayout(cal.NewRow(), 3, 1);
    layout->addWidget(labelled("lblDueDate", "Calibration Due Date ", due.year), 4, 0);
    layout->addLayout(due.NewRow(), 4, 1);
    layout->addWidget(labelled("lblComment", "Comment", txtComment), 5, 0);
    layout->addWidget(txtComment, 5, 1);
    cal.SetAccessibleNames(QStringLiteral("Calibration Date"));
    due.SetAccessibleNames(QStringLiteral("Calibration Due Date"));
    layout->setColumnStretch(1, 1);

    // Tab goes top to bottom, left to right; the model number cannot be
    // changed and takes the focus only from a click (to copy it).
    txtModel->setFocusPolicy(Qt::ClickFocus);
    QWidget* const order[] = {txtSerial, txtCalNo,  cal.year, cal.month, cal.day,
                              due.year,  due.month, due.day,  txtComment};
    for (size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    connect(txtSerial, &QLineEdit::textChanged, this, [this] { emit TitleChanged(Title()); });
}

void CalHeaderPanel::InitDateControls() {
    for (const DateFields* d : {&cal, &due}) {
        FillMonthChooser(d->month, d->emptyMonth);
        d->udYear->SetRange(kEditorDates.firstYear, kEditorDates.lastYear);
        d->udDay->SetRange(kEditorDates.firstDay, kEditorDates.lastDay);
        d->udDay->SetPosition(1);
    }
    cal.udYear->SetPosition(2000);
    due.udYear->SetPosition(2001);
}

void CalHeaderPanel::ShowFields(const std::string& model, const std::string& serial,
                                const cifCaldata& calData) {
    txtModel->setText(platform::FromFileText(model));
    txtSerial->setText(platform::FromFileText(serial));
    txtCalNo->setText(platform::FromFileText(calData.CalibrationNumber()));
    std::int16_t iYear = 0;
    std::int16_t iDay = 0;
    std::string stMonth;
    calData.GetCalDate(iYear, stMonth, iDay);
    cal.Show(iYear, stMonth, iDay);
    calData.GetDueDate(iYear, stMonth, iDay);
    due.Show(iYear, stMonth, iDay);
    txtComment->setText(platform::FromFileText(calData.Comment()));
    shownTexts_ = {txtSerial->text(), txtCalNo->text(), txtComment->text()};
    shownCal_ = Shown(cal);
    shownDue_ = Shown(due);
}

CalHeaderPanel::ShownDate CalHeaderPanel::Shown(const DateFields& date) {
    return {date.year->text(), date.month->currentText(), date.day->text()};
}

void CalHeaderPanel::LockSerial() {
    // The colour of a button behind it, under whatever palette comes.
    FollowPalette(txtSerial, [](QPalette& own, const QPalette& inherited) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            own.setColor(group, QPalette::Base, inherited.color(group, QPalette::Button));
        }
    });
    txtSerial->setReadOnly(true);
    txtSerial->setFocusPolicy(Qt::ClickFocus);
}

QString CalHeaderPanel::Title() const {
    return EditorTitle(txtModel->text(), txtSerial->text());
}

std::string CalHeaderPanel::Model() const {
    return platform::ToFileText(txtModel->text());
}

std::string CalHeaderPanel::Serial() const {
    // The file gives the serial number back without blanks at either end, so
    // the file is named and written from it that way too: editing the file
    // again then replaces it instead of writing a second one.
    return TrimBlanks(platform::ToFileText(txtSerial->text()));
}

bool CalHeaderPanel::CheckForSave(QWidget* owner) const {
    // Blanks alone are no serial number: the listing would show it empty.
    if (TrimBlanks(Serial()).empty()) {
        messages::Inform(owner, "Please input serial number");
        return false;
    }
    // The files hold 8-bit text: a character outside Latin-1 would be saved
    // as "?" without a word. Boxes in the order they stand on the window.
    const std::pair<const QLineEdit*, const char*> texts[] = {
        {txtSerial, "Serial Number"},
        {txtCalNo, "Calibration Number"},
        {cal.year, "year of the Calibration Date"},
        {cal.day, "day of the Calibration Date"},
        {due.year, "year of the Calibration Due Date"},
        {due.day, "day of the Calibration Due Date"},
        {txtComment, "Comment"},
    };
    for (const auto& [box, field] : texts) {
        if (!CheckLatin1(owner, box, field)) {
            return false;
        }
    }
    if (const std::string refusal = store::SerialFileNameRefusal(Serial()); !refusal.empty()) {
        messages::Inform(owner, refusal);
        return false;
    }
    // A paste brings line breaks into a box; written into a header line they
    // would split it, and the rest would be read as a line of its own.
    const std::tuple<const QLineEdit*, const char*, const QString&> oneLine[] = {
        {txtSerial, "Serial Number", shownTexts_[0]},
        {txtCalNo, "Calibration Number", shownTexts_[1]},
        {txtComment, "Comment", shownTexts_[2]},
    };
    for (const auto& [box, field, shown] : oneLine) {
        if (!CheckOneLine(owner, box, field, shown)) {
            return false;
        }
    }
    return CheckWhole(owner, cal.Year(), "The year of the Calibration Date") &&
           CheckWhole(owner, cal.Day(), "The day of the Calibration Date") &&
           CheckWhole(owner, due.Year(), "The year of the Calibration Due Date") &&
           CheckWhole(owner, due.Day(), "The day of the Calibration Due Date") &&
           (Shown(cal) == shownCal_ || CheckDate(owner, cal, "Calibration Date")) &&
           (Shown(due) == shownDue_ || CheckDate(owner, due, "Calibration Due Date"));
}

void CalHeaderPanel::StoreInto(cifCaldata& calData) const {
    calData.SetModelNumber(Model());
    calData.SetSerialNumber(Serial());
    calData.SetCalibrationNumber(platform::ToFileText(txtCalNo->text()));
    calData.SetComment(platform::ToFileText(txtComment->text()));
    calData.SetCalDate(cal.Year().value_or(0), cal.Month(), cal.Day().value_or(0));
    calData.SetDueDate(due.Year().value_or(0), due.Month(), due.Day().value_or(0));
}
