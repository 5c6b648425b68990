#pragma once
// The due overview's table: a model over the due rows themselves (no item
// per cell, so 50,000 files cost one row each) and the sort and filter proxy
// the view shows. The filter compares against one lower-case text per row,
// made once when the rows come in; sorting compares the rows' own keys (days
// left as numbers), not texts made for each comparison.

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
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

    // The rows and, for each, the text the filter looks in (FilterText).
    void SetRows(std::vector<DueRow> rows, std::vector<QString> filterTexts);
    const std::vector<DueRow>& Rows() const { return rows_; }
    // Sets the statuses again for another "due within" number of days.
    void ApplyWithin(int withinDays);

    // What the filter looks in: every column's text, lower case.
    static QString FilterText(const DueRow& row);
    static QString CellText(const DueRow& row, int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // For the proxy: whether row `row` holds `needle` (lower case; empty
    // matches all) and, with `problemsOnly`, has a problem.
    bool Accepts(int row, const QString& needle, bool problemsOnly) const;
    // For the proxy: row a before row b in `column`.
    bool Less(int column, int a, int b) const;

private:
    const QString& SortKey(int column, int row) const;

    std::vector<DueRow> rows_;
    std::vector<QString> filterTexts_;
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
    QString needle_;
    bool problemsOnly_ = false;
};
