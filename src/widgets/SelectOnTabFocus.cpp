// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/SelectOnTabFocus.h"

#include <QFocusEvent>
#include <QListWidget>

// Watches a list for focus that arrives by keyboard and selects a row when none is selected. The
// event is then passed on, so the list still handles its focus.
SelectOnTabFocus::SelectOnTabFocus(QListWidget* list) : QObject(list), list_(list) {
    list_->installEventFilter(this);
}

bool SelectOnTabFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
            list_->count() > 0 && list_->selectedItems().isEmpty()) {
            // currentRow() is -1 when no row is current; the count check above ensures that row 0
            // exists.
            const int row = list_->currentRow() >= 0 ? list_->currentRow() : 0;
            list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        }
    }
    return QObject::eventFilter(watched, event);
}
