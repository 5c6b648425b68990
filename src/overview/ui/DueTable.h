// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The due overview's table: a model over the due rows themselves (no item
// per cell, so 50,000 files cost one row each) and the sort and filter proxy
// the view shows. The filter compares against one lower-case text per row,
// made once when the rows come in; sorting compares the rows' own keys (days
// left as numbers), not texts made for each comparison.

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <string>
#include <vector>

#include "overview/DueList.h"

class DueTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        ColModel,
        ColSerial,
        ColCalDate,
        ColDueDate,
        ColDaysLeft,
        ColStatus,
        ColStations,
        ColSource,
        ColProblem,
        ColCount
    };
    // The index of the row in Rows(), for every cell.
    static constexpr int kRowRole = Qt::UserRole + 1;

    explicit DueTableModel(QObject* parent = nullptr);

    // The rows and, for each, the text the filter looks in (FilterText; made
    // here when the count does not match).
    void SetRows(std::vector<DueRow> rows, std::vector<std::string> filterTexts);
    const std::vector<DueRow>& Rows() const { return rows_; }
    // Sets the statuses again for another "due within" number of days.
    void ApplyWithin(int withinDays);

    // What the filter looks in: every column's text, lower case, UTF-8.
    static std::string FilterText(const DueRow& row);
    // A typed filter text as FilterText gives texts: lower case, UTF-8.
    static std::string Needle(const QString& typed);
    static QString CellText(const DueRow& row, int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // For the proxy: whether row `row` holds `needle` (as Needle gives it;
    // empty matches all) and, with `problemsOnly`, has a problem.
    bool Accepts(int row, const std::string& needle, bool problemsOnly) const;
    // For the proxy: row a before row b in `column`.
    bool Less(int column, int a, int b) const;

private:
    const QString& SortKey(int column, int row) const;

    std::vector<DueRow> rows_;
    std::vector<std::string> filterTexts_;
    std::vector<int> dayKeys_;
    // Lower-case cell texts per column, made when a column is first sorted.
    mutable std::vector<std::vector<QString>> sortKeys_;
};

class DueFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit DueFilterProxy(DueTableModel* model, QObject* parent = nullptr);

    void SetFilterText(const QString& text);
    void SetProblemsOnly(bool on);
    bool ProblemsOnly() const { return problemsOnly_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    DueTableModel* model_;
    std::string needle_;
    bool problemsOnly_ = false;
};
