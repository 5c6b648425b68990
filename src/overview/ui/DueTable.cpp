// SPDX-License-Identifier: GPL-3.0-or-later

#include "overview/ui/DueTable.h"

#include <QBrush>
#include <QColor>
#include <charconv>
#include <climits>
#include <utility>

namespace {

// Shows the rows of a due report as a Qt table, with a proxy that filters and sorts them. The
// model owns the rows and, by the same row numbers, caches of lower-case filter texts, day keys
// and lower-case sort texts for each column. SetRows replaces the rows and renews or empties these
// caches, and ApplyWithin renews what depends on the status. The proxy keeps the filter settings
// and asks the model's Accepts and Less with source row numbers, so filtering and sorting read the
// caches and do not go through data().
const char* const kHeadings[DueTableModel::ColCount] = {
    "Model",  "Serial number", "Calibration date", "Due date", "Days left",
    "Status", "Stations",      "Source",           "Problem"};

QString Utf8(const std::string& text) {
    // The length is passed, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Soft backgrounds that keep black text readable; the status text says the
// same in words.
QColor RowColour(DueStatus status) {
    switch (status) {
        case DueStatus::Overdue:
            return QColor(0xF4, 0xC7, 0xC3);
        case DueStatus::DueSoon:
            return QColor(0xFC, 0xE8, 0xB2);
        case DueStatus::NotRead:
            return QColor(0xE2, 0xD5, 0xF0);
        case DueStatus::Ok:
        case DueStatus::NoDueDate:
            break;
    }
    // An invalid colour, which data() tests for so that these rows keep the view's own colours.
    return {};
}

int DayKey(const DueRow& row) {
    // Files that could not be read first, rows without a due date last.
    if (row.status == DueStatus::NotRead) {
        return INT_MIN;
    }
    return row.daysLeft ? *row.daysLeft : INT_MAX;
}

}  // namespace

DueTableModel::DueTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString DueTableModel::CellText(const DueRow& r, int column) {
    switch (column) {
        case ColModel:
            return Utf8(r.model);
        case ColSerial:
            return Utf8(r.serial);
        case ColCalDate:
            return Utf8(r.calDate);
        case ColDueDate:
            return Utf8(r.dueDate);
        case ColDaysLeft:
            // A missing number stays blank, because 0 would mean due today.
            return r.daysLeft ? QString::number(*r.daysLeft) : QString();
        case ColStatus:
            return QString::fromLatin1(DueStatusText(r.status));
        case ColStations: {
            QString out;
            for (const std::string& s : r.stations) {
                if (!out.isEmpty()) {
                    out += QStringLiteral(", ");
                }
                out += Utf8(s);
            }
            return out;
        }
        case ColSource:
            return r.source == DueSource::CalibrationFile ? QStringLiteral("Calibration file")
                                                          : QStringLiteral("Station record");
        case ColProblem:
            return Utf8(r.problem);
        default:
            return {};
    }
}

// Holds the same cells as CellText, in the same order but built separately: a wording changed in
// one has to change in the other, or the filter misses what the table shows.
std::string DueTableModel::FilterText(const DueRow& r) {
    // Built as UTF-8 bytes: this runs for every row of a large store.
    constexpr char kCell = '\x1f';  // no typed text spans two cells
    std::string text;
    text.reserve(r.model.size() + r.serial.size() + r.problem.size() + 64);
    text += r.model;
    text += kCell;
    text += r.serial;
    text += kCell;
    text += r.calDate;
    text += kCell;
    text += r.dueDate;
    text += kCell;
    if (r.daysLeft) {
        // A 32-bit int needs at most 11 characters, sign included, so the conversion always fits.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, *r.daysLeft).ptr;
        text.append(digits, static_cast<size_t>(end - digits));
    }
    text += kCell;
    text += DueStatusText(r.status);
    text += kCell;
    for (size_t i = 0; i < r.stations.size(); ++i) {
        text += i > 0 ? ", " : "";
        text += r.stations[i];
    }
    text += kCell;
    text += r.source == DueSource::CalibrationFile ? "Calibration file" : "Station record";
    text += kCell;
    text += r.problem;
    bool ascii = true;
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
        }
    }
    // Lowering A to Z by hand gives what Needle would give for pure ASCII. Other letters need Qt's
    // Unicode rules, so the whole text then goes through Needle.
    return ascii ? text : Needle(Utf8(text));
}

// Typed text and row texts must be lowered alike, as Accepts compares plain bytes: "ÄB" is sought
// as "äb".
std::string DueTableModel::Needle(const QString& typed) {
    return typed.toLower().toUtf8().toStdString();
}

void DueTableModel::SetRows(std::vector<DueRow> rows, std::vector<std::string> filterTexts) {
    beginResetModel();
    rows_ = std::move(rows);
    filterTexts_ = std::move(filterTexts);
    // Ready-made texts are taken if their count matches, otherwise all are rebuilt. Only the count
    // is checked, so the caller has to pass them in row order and as FilterText makes them.
    if (filterTexts_.size() != rows_.size()) {
        filterTexts_.clear();
        for (const DueRow& r : rows_) {
            filterTexts_.push_back(FilterText(r));
        }
    }
    dayKeys_.clear();
    dayKeys_.reserve(rows_.size());
    for (const DueRow& r : rows_) {
        dayKeys_.push_back(DayKey(r));
    }
    // SortKey recognises a stale column only by its size, so a new set with the same number of
    // rows would keep the old keys if they were not dropped here.
    sortKeys_.assign(ColCount, {});
    // Comes after all caches are filled, because the proxy and views may read the model again as
    // soon as this is signalled.
    endResetModel();
}

// Only the status depends on the number of days, so the day keys and the other columns' sort texts
// stay valid.
void DueTableModel::ApplyWithin(int withinDays) {
    ::ApplyWithin(rows_, withinDays);
    // The status is in the filter's text too.
    for (size_t i = 0; i < rows_.size(); ++i) {
        filterTexts_[i] = FilterText(rows_[i]);
    }
    // An empty list makes SortKey build this column again at the next comparison.
    sortKeys_[ColStatus].clear();
    // An empty table has no last row to make an index from. The range covers all columns because
    // the status colours the whole row.
    if (!rows_.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColCount - 1));
    }
}

int DueTableModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColCount;
}

QVariant DueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= rows_.size()) {
        return {};
    }
    const DueRow& r = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return CellText(r, index.column());
        case Qt::ToolTipRole:
            if (index.column() == ColProblem && !r.problem.empty()) {
                return Utf8(r.problem);
            }
            return {};
        case Qt::BackgroundRole: {
            const QColor colour = RowColour(r.status);
            return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        case Qt::ForegroundRole:
            // Black is forced only on the coloured rows, where the light text of a dark theme
            // would be hard to read.
            return RowColour(r.status).isValid() ? QVariant(QBrush(Qt::black)) : QVariant();
        case Qt::TextAlignmentRole:
            if (index.column() == ColDaysLeft) {
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        // Asked through the proxy, this still gives the row number in the model, since the proxy
        // passes the request on to the source index.
        case kRowRole:
            return index.row();
        default:
            return {};
    }
}

QVariant DueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColCount) {
        return QString::fromLatin1(kHeadings[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The row is a source row and is not range-checked. Both conditions must hold; an empty needle
// lets every text through.
bool DueTableModel::Accepts(int row, const std::string& needle, bool problemsOnly) const {
    const auto i = static_cast<size_t>(row);
    if (problemsOnly && rows_[i].problem.empty()) {
        return false;
    }
    return needle.empty() || filterTexts_[i].find(needle) != std::string::npos;
}

const QString& DueTableModel::SortKey(int column, int row) const {
    std::vector<QString>& keys = sortKeys_[static_cast<size_t>(column)];
    // Built for the whole column at its first comparison, so a sort converts each cell once
    // instead of at every comparison.
    if (keys.size() != rows_.size()) {
        keys.clear();
        keys.reserve(rows_.size());
        for (const DueRow& r : rows_) {
            keys.push_back(CellText(r, column).toLower());
        }
    }
    return keys[static_cast<size_t>(row)];
}

bool DueTableModel::Less(int column, int a, int b) const {
    // Compared as numbers, since as text "10" would come before "9". Unread files have the
    // smallest possible key and rows without a number the largest.
    if (column == ColDaysLeft) {
        return dayKeys_[static_cast<size_t>(a)] < dayKeys_[static_cast<size_t>(b)];
    }
    // The second call cannot invalidate the first reference, because the column is already
    // complete by then. Dates written like 2006-01-12 order correctly as text.
    return SortKey(column, a) < SortKey(column, b);
}

// Keeps a typed pointer next to Qt's source model to reach Accepts and Less. It does not own the
// model, which has to outlive its use here.
DueFilterProxy::DueFilterProxy(DueTableModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
    setSourceModel(model);
}

void DueFilterProxy::SetFilterText(const QString& text) {
    const std::string needle = DueTableModel::Needle(text);
    // Compared after lowering, so a change of letter case alone does not filter all rows again.
    if (needle == needle_) {
        return;
    }
    needle_ = needle;
    // The new needle must be stored first, since this call runs filterAcceptsRow again.
    invalidateFilter();
}

void DueFilterProxy::SetProblemsOnly(bool on) {
    if (on == problemsOnly_) {
        return;
    }
    problemsOnly_ = on;
    invalidateFilter();
}

bool DueFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const {
    return model_->Accepts(sourceRow, needle_, problemsOnly_);
}

// Qt passes source model indexes here, so their rows fit the model's caches without mapping.
bool DueFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return model_->Less(left.column(), left.row(), right.row());
}
