// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floor of a filled table window: a table view over the least model that
// serves the same texts (a list of them, no formatting), built anew.

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class PlainTableModel final : public QAbstractTableModel {
public:
    PlainTableModel(int cols, std::vector<std::string> cells)
        : cols_(cols), cells_(std::move(cells)) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(cells_.size()) / cols_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        const std::string& cell = cells_[static_cast<size_t>(index.row() * cols_ + index.column())];
        return QString::fromLatin1(cell.data(), static_cast<qsizetype>(cell.size()));
    }

private:
    int cols_;
    std::vector<std::string> cells_;
};

// A new view over a copy of `cells` (row by row, `cols` each).
inline void PlainTable(int cols, const std::vector<std::string>& cells) {
    QTableView view;
    PlainTableModel model(cols, cells);
    view.setModel(&model);
    view.setModel(nullptr);
}

}  // namespace bench
