// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/GridColumnShares.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <cmath>

// Stores each column's width as a fraction of the grid's width and turns it back into pixels when
// the grid is resized. Header signals feed Record, and the event filter calls Apply.
GridColumnShares::GridColumnShares(QWidget* grid, QTableView* view)
    : QObject(grid), grid_(grid), view_(view) {
    grid_->installEventFilter(this);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int width) {
                if (!applying_) {
                    Record(col, width);
                }
            });
}

void GridColumnShares::Record(int col, int width) {
    // A grid without a width would make the division below meaningless.
    if (col < 0 || grid_->width() <= 0) {
        return;
    }
    if (static_cast<size_t>(col) >= shares_.size()) {
        shares_.resize(static_cast<size_t>(col) + 1, -1.0);
    }
    shares_[static_cast<size_t>(col)] = static_cast<double>(width) / grid_->width();
}

void GridColumnShares::Apply() {
    // setColumnWidth emits sectionResized before it returns. Without the flag, rounded widths
    // would replace the shares: a third of 100 pixels would come back as 0.33 and drift further
    // with each resize.
    applying_ = true;
    const int cols = std::min(view_->horizontalHeader()->count(), static_cast<int>(shares_.size()));
    for (int col = 0; col < cols; ++col) {
        const double share = shares_[static_cast<size_t>(col)];
        if (share >= 0) {
            view_->setColumnWidth(col, static_cast<int>(std::lround(share * grid_->width())));
        }
    }
    applying_ = false;
}

bool GridColumnShares::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::Resize) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}
