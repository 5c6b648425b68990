// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Keeps each column of a grid at the share of the grid's width it was given:
// when the window (and with it the grid) grows or shrinks, the columns grow
// and shrink with it. A width set while the grid has its size (by the data
// models, or by the user dragging a column edge) is the share kept.

#include <QObject>
#include <vector>

class QTableView;
class QWidget;

class GridColumnShares : public QObject {
    Q_OBJECT

public:
    // Watches `grid`, the widget whose width the columns share, and sizes
    // the columns of `view`, the table inside it. Owned by `grid`.
    GridColumnShares(QWidget* grid, QTableView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Record(int col, int width);
    void Apply();

    QWidget* grid_;
    QTableView* view_;
    std::vector<double> shares_;  // < 0: never set, left alone
    bool applying_ = false;
};
