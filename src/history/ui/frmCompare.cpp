// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/ui/frmCompare.h"

#include <QBrush>
#include <QColor>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <utility>

#include "caldata/Models.h"
#include "common/Text.h"
#include "platform/ui/Text.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"
#include "widgets/Mnemonics.h"
#include "widgets/NewButton.h"

namespace {

// Shows how two versions of a calibration file differ, one table row per compared value, coloured
// where it is marked, added or removed. The constructor takes both sides as bytes, picks the unit
// and range of the limit from the model's kind, and ends by running Recompute(), which passes the
// bytes and limits_ to history::CompareCalFiles and draws result_. Changing the limit writes it
// into limits_ and runs Recompute() again. A failed comparison leaves compared_ false, so the
// caller has to ask Compared() before opening the window.
enum Column { kPage, kPoint, kQuantity, kEarlier, kLater, kDifference, kEn, kLimit, kMark, kCols };

// Six significant digits, with a plus sign on request: 0.0123456789 gives "+0.0123457" with
// `sign`. A negative zero equals 0 and is swapped for a plain one, so the text is "+0" or "0" and
// not "-0".
QString Number(double value, bool sign) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, sign ? "%+.6g" : "%.6g", value == 0 ? 0.0 : value);
    return QString::fromLatin1(buffer);
}

// Joins the cells of a point that one side lacks into one text. Empty cells at the end are
// dropped, while those in the middle stay so that the later cells keep their place: {"50 ", "",
// "1.2", ""} gives "50 |  | 1.2".
QString Cells(const std::vector<std::string>& cells) {
    QStringList parts;
    for (const std::string& c : cells) {
        parts << platform::FromFileText(TrimBlanks(c));
    }
    while (!parts.isEmpty() && parts.back().isEmpty()) {
        parts.removeLast();
    }
    return parts.join(QStringLiteral(" | "));
}

// Row backgrounds: red for a marked value, green for an added point, grey for a removed one.
// Unmarked values of points on both sides keep the table's own background.
const QColor kMarked(255, 205, 205);
const QColor kAdded(215, 240, 215);
const QColor kRemoved(225, 225, 225);

}  // namespace

// Recompute() at the end writes to lblHeader_, tblPoints_ and lblSummary_, so these must exist by
// then. It can also show a warning while the window itself is not yet open.
frmCompare::frmCompare(QWidget* parent, std::string model, std::string earlier, std::string later,
                       const std::string& earlierName, const std::string& laterName)
    : QDialog(parent),
      model_(std::move(model)),
      earlier_(std::move(earlier)),
      later_(std::move(later)) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Compare - ") + platform::FromFileText(model_) +
                   QStringLiteral(" - ") + QString::fromLatin1(kAppTitle));

    lblSides_ = new QLabel(this);
    lblSides_->setObjectName(QStringLiteral("lblSides"));
    lblSides_->setText(QStringLiteral("Earlier: ") + platform::FromFileText(earlierName) +
                       QStringLiteral("\nLater: ") + platform::FromFileText(laterName));
    lblHeader_ = new QLabel(this);
    lblHeader_->setObjectName(QStringLiteral("lblHeader"));
    lblHeader_->setWordWrap(true);

    // An unknown model gives null here; it is then treated as neither a sensor nor an attenuator,
    // which hides the limit and leaves the En column visible.
    const caldata::ModelInfo* info = caldata::FindModel(model_);
    const bool sensor = info != nullptr && info->kind == caldata::ModelKind::PowerSensor;
    const bool attenuator = info != nullptr && info->kind == caldata::ModelKind::Attenuator;
    lblLimit_ = new QLabel(sensor       ? QStringLiteral("Limit [% points]:")
                           : attenuator ? QStringLiteral("Limit [dB]:")
                                        : QString(),
                           this);
    lblLimit_->setObjectName(QStringLiteral("lblLimit"));
    spnLimit_ = new QDoubleSpinBox(this);
    spnLimit_->setObjectName(QStringLiteral("spnLimit"));
    // The decimals come before the range and the value because QDoubleSpinBox rounds both to the
    // decimals in force: with its default of two, the lower bound 0.001 would become 0.
    spnLimit_->setDecimals(sensor ? 2 : 3);
    spnLimit_->setRange(sensor ? 0.01 : 0.001, sensor ? 100.0 : 10.0);
    spnLimit_->setSingleStep(sensor ? 0.1 : 0.01);
    // Starts from the default in limits_ and is set before valueChanged is connected, so filling
    // the box does not start a comparison.
    spnLimit_->setValue(sensor ? limits_.calFactorPoints : limits_.attenuationDb);
    lblLimit_->setVisible(sensor || attenuator);
    spnLimit_->setVisible(sensor || attenuator);
    lblLimit_->setBuddy(spnLimit_);

    tblPoints_ = new QTableWidget(0, kCols, this);
    tblPoints_->setObjectName(QStringLiteral("tblPoints"));
    tblPoints_->setAccessibleName(QStringLiteral("Points compared"));
    // The headings follow the order of the Column enum; the last one, for kMark, is left blank. A
    // new column needs its place in the enum, here and in both lists given to add() in
    // Recompute().
    tblPoints_->setHorizontalHeaderLabels(
        {QStringLiteral("Page"), QStringLiteral("Point"), QStringLiteral("Quantity"),
         QStringLiteral("Earlier"), QStringLiteral("Later"), QStringLiteral("Difference"),
         QStringLiteral("En"), QStringLiteral("Limit"), QString()});
    tblPoints_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPoints_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPoints_->verticalHeader()->hide();
    // Hidden columns are still filled, so the column numbers are the same for every model. En and
    // Limit take turns: sensors and attenuators show the limit, other kinds show En.
    tblPoints_->setColumnHidden(kPage, info == nullptr || info->pageCount <= 1);
    tblPoints_->setColumnHidden(kEn, sensor || attenuator);
    tblPoints_->setColumnHidden(kLimit, !(sensor || attenuator));
    tblPoints_->setMinimumSize(760, 360);

    lblSummary_ = new QLabel(this);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    btnClose_ = NewButton(this, "btnClose", "Close");

    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(lblLimit_);
    limitRow->addWidget(spnLimit_);
    limitRow->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSummary_, 1);
    bottom->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSides_);
    layout->addWidget(lblHeader_);
    layout->addLayout(limitRow);
    layout->addWidget(tblPoints_, 1);
    layout->addLayout(bottom);

    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    // The lambda outlives the constructor, so it holds its own copy of `sensor` to choose the
    // limit that the box edits. The limit has to be stored before Recompute() reads limits_.
    connect(spnLimit_, &QDoubleSpinBox::valueChanged, this, [this, sensor](double value) {
        (sensor ? limits_.calFactorPoints : limits_.attenuationDb) = value;
        Recompute();
    });
    Recompute();
    AssignMnemonics(this);
}

// Compares again from the stored bytes and redraws the header text, the table and the summary.
// Nothing is carried over from the last run, so it may be called as often as a limit changes.
void frmCompare::Recompute() {
    const platform::Result r = history::CompareCalFiles(model_, earlier_, later_, limits_, result_);
    // Set before the early return, because the constructor cannot return a failure and Compared()
    // is how the caller learns of it. On failure the labels and the table are left as they were.
    compared_ = r.ok;
    if (!r) {
        messages::Warn(this, "The two versions cannot be compared.", r);
        return;
    }
    QStringList header;
    for (const history::HeaderChange& h : result_.header) {
        header << QString::fromLatin1(h.field.c_str()) + QStringLiteral(": ") +
                      platform::FromFileText(h.earlier) + QStringLiteral(" \u2192 ") +
                      platform::FromFileText(h.later);
    }
    lblHeader_->setText(header.isEmpty() ? QStringLiteral("The header fields are the same.")
                                         : header.join(QLatin1Char('\n')));

    // Dropping the rows also deletes their items, which the table owns; without this a changed
    // limit would append a second set of rows.
    tblPoints_->setRowCount(0);
    // Appends one row. `texts` must hold kCols entries in the order of Column, since it is indexed
    // without a check; a null `colour` leaves the background alone.
    auto add = [this](const std::vector<QString>& texts, const QColor* colour) {
        const int row = tblPoints_->rowCount();
        tblPoints_->insertRow(row);
        for (int c = 0; c < kCols; ++c) {
            auto* item = new QTableWidgetItem(texts[static_cast<size_t>(c)]);
            if (colour != nullptr) {
                item->setBackground(QBrush(*colour));
            }
            tblPoints_->setItem(row, c, item);
        }
    };
    for (const history::ComparedPoint& p : result_.points) {
        // Pages count from 0 in the result and from 1 on screen: page 0 without a name is shown as
        // "1".
        const QString page =
            platform::FromFileText(p.pageName.empty() ? std::to_string(p.page + 1) : p.pageName);
        const QString point = platform::FromFileText(p.point);
        // A point on one side has nothing to subtract, so it takes a single row with its cells
        // joined on the side that has it, and "added" or "removed" as its mark.
        if (p.state != history::PointState::Both) {
            const bool added = p.state == history::PointState::Added;
            add({page, point, QString(), added ? QString() : Cells(p.earlierCells),
                 added ? Cells(p.laterCells) : QString(), QString(), QString(), QString(),
                 added ? QStringLiteral("added") : QStringLiteral("removed")},
                added ? &kAdded : &kRemoved);
            continue;
        }
        // A point on both sides gives one row per value, with page and point repeated in each.
        for (const history::ComparedValue& v : p.values) {
            QString difference;
            // Values that are not numbers are compared as trimmed text: "A " against "A" leaves
            // the cell empty, "A" against "B" shows "changed".
            if (v.numeric) {
                difference = Number(v.difference, true);
                if (!v.unit.empty()) {
                    difference += QLatin1Char(' ') + platform::FromFileText(v.unit);
                }
            } else if (TrimBlanks(v.earlier) != TrimBlanks(v.later)) {
                difference = QStringLiteral("changed");
            }
            QString mark;
            // The comparison has already decided what is marked; here only the reason is worded. A
            // value that carries an En was marked by it, otherwise the user's limit was exceeded.
            if (v.marked) {
                mark = v.en ? QStringLiteral("En > 1") : QStringLiteral("beyond the limit");
            }
            add({page, point, platform::FromFileText(v.quantity),
                 platform::FromFileText(TrimBlanks(v.earlier)),
                 platform::FromFileText(TrimBlanks(v.later)), difference,
                 v.en ? Number(*v.en, false) : QString(),
                 v.limit ? Number(*v.limit, false) : QString(), mark},
                v.marked ? &kMarked : nullptr);
        }
    }
    tblPoints_->resizeColumnsToContents();
    // The counts come from result_ and not from the table's rows, which hold one line per value.
    lblSummary_->setText(QString::number(result_.marked) + QStringLiteral(" point(s) marked, ") +
                         QString::number(result_.changed) + QStringLiteral(" changed, ") +
                         QString::number(result_.added) + QStringLiteral(" added, ") +
                         QString::number(result_.removed) + QStringLiteral(" removed."));
}
