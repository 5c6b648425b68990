// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/CellEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "editors/ui/TableGrid.h"
#include "platform/ui/Text.h"

CellEditor::CellEditor(TableGrid* grid, QLineEdit* box, QWidget* form)
    : QObject(form), grid_(grid), box_(box), form_(form) {
    box_->hide();
    box_->setAccessibleName(QStringLiteral("Value of the cell"));
    box_->installEventFilter(this);
    connect(grid_, &TableGrid::KeyTyped, this, [this](int code) {
        if (grid_->CurrentCol() >= 1) {
            EditCell(code);
        }
    });
    connect(grid_, &TableGrid::CellDoubleClicked, this, [this] { EditCell(32); });
    connect(grid_, &TableGrid::GotFocus, this, &CellEditor::Commit);
    connect(grid_, &TableGrid::CurrentCellLeft, this, &CellEditor::Commit);
    // The box is placed once, over the cell where the edit started. When the
    // view moves its cells (scrolling, columns or rows sized anew) the box
    // would cover another cell than the one it writes to, so the edit ends
    // then: the value goes to the cell the user saw it in.
    QTableView* view = grid_->View();
    connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, this,
            &CellEditor::EndWhenCellsMove);
    connect(view->horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
            &CellEditor::EndWhenCellsMove);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            &CellEditor::EndWhenCellsMove);
    connect(view->verticalHeader(), &QHeaderView::sectionResized, this,
            &CellEditor::EndWhenCellsMove);
}

void CellEditor::SetUnitChooser(QComboBox* chooser) {
    chooser_ = chooser;
    if (chooser_ != nullptr) {
        chooser_->hide();
    }
}

bool CellEditor::IsEditing() const {
    return at_.row >= 1;
}

void CellEditor::EditCell(int code) {
    CellRef at;
    at.page = currentPage ? currentPage() : 0;
    at.row = grid_->CurrentRow();
    at.col = grid_->CurrentCol();
    if (at.row < 1 || at.col < 0 || (canEdit && !canEdit(at))) {
        return;
    }
    box_->setFont(grid_->CellFont(at.row, at.col));
    if (chooser_ != nullptr) {
        chooser_->clear();
    }
    const std::string shown = grid_->TextMatrix(at.row, at.col);
    std::string unit;
    const std::string edit = editText ? editText(at, shown, unit) : shown;
    if (code >= 0 && code <= 32) {
        box_->setText(platform::FromFileText(edit));
    } else {
        box_->setText(QString(QChar(static_cast<char16_t>(code < 0 ? -code : code))));
    }
    box_->setCursorPosition(static_cast<int>(box_->text().size()));
    // A current cell scrolled out of sight is brought into view first, so
    // that the box lies over it and not over the scroll bar or the buttons.
    grid_->ScrollToCurrent();
    const QRect cell = grid_->CellRect(at.row, at.col, form_);
    box_->setGeometry(cell);
    at_ = at;
    box_->show();
    box_->raise();
    box_->setFocus();

    const std::vector<std::string> units =
        chooser_ != nullptr && unitsOf ? unitsOf(at) : std::vector<std::string>();
    chooserShown_ = !units.empty();
    if (chooserShown_) {
        const int half = cell.width() / 2;
        box_->setGeometry(cell.x(), cell.y(), half, cell.height());
        chooser_->setGeometry(cell.x() + half, cell.y(), half, cell.height());
        for (const std::string& u : units) {
            chooser_->addItem(platform::FromFileText(u));
        }
        // The chooser shows the cell's unit, also one its list lacks (a
        // hand-edited file): as an extra entry, so that a commit without a
        // change keeps it. Without a unit it shows none.
        int shownUnit = -1;
        if (!unit.empty()) {
            const QString text = platform::FromFileText(unit);
            shownUnit = chooser_->findText(text, Qt::MatchExactly);
            if (shownUnit < 0) {
                chooser_->addItem(text);
                shownUnit = chooser_->count() - 1;
            }
        }
        chooser_->setCurrentIndex(shownUnit);
        chooser_->show();
        chooser_->raise();
    }
    box_->setFocus();
}

void CellEditor::Commit() {
    if (!IsEditing()) {
        return;
    }
    const CellRef at = at_;
    at_ = CellRef{};
    const std::string entered = platform::ToFileText(box_->text());
    const std::string unit =
        chooserShown_ ? platform::ToFileText(chooser_->currentText()) : std::string();
    const std::string text = storeText ? storeText(at, entered, unit) : entered;
    grid_->SetTextMatrix(at.row, at.col, text);
    Hide();
    if (committed) {
        committed(at);
    }
}

void CellEditor::EndWhenCellsMove() {
    if (!IsEditing()) {
        return;
    }
    const bool typing =
        box_->hasFocus() || (chooserShown_ && chooser_ != nullptr && chooser_->hasFocus());
    Commit();
    if (typing) {
        grid_->setFocus();
    }
}

void CellEditor::Hide() {
    box_->hide();
    if (chooser_ != nullptr) {
        chooser_->hide();
    }
    chooserShown_ = false;
}

void CellEditor::Abandon() {
    at_ = CellRef{};
    Hide();
    grid_->setFocus();
}

void CellEditor::MoveRow(int delta) {
    grid_->setFocus();
    Commit();
    QCoreApplication::processEvents();
    const int row = grid_->CurrentRow();
    const int col = grid_->CurrentCol();
    if (delta > 0 && row >= 1 && row < grid_->Rows() - 1) {
        grid_->SetCurrentCell(row + 1, col);
    } else if (delta < 0 && row > 1) {
        grid_->SetCurrentCell(row - 1, col);
    }
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_ || event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Escape:
            Abandon();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            grid_->setFocus();
            Commit();
            return true;
        case Qt::Key_Down:
            MoveRow(1);
            return true;
        case Qt::Key_Up:
            MoveRow(-1);
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}
