#include "editors/ui/TableGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/ui/Text.h"

namespace {

QTableWidgetItem* NewCell(const std::string& text) {
    return new QTableWidgetItem(platform::FromFileText(text));
}

}  // namespace

TableGrid::TableGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("grid"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
    // Rows just high enough for the in-cell edit box with its frame.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
}

int TableGrid::Rows() const {
    return rowCount() + 1;
}

void TableGrid::SetRows(int rows) {
    setRowCount(std::max(0, rows - 1));
}

int TableGrid::Cols() const {
    return columnCount();
}

void TableGrid::SetCols(int cols) {
    setColumnCount(std::max(1, cols));
}

std::string TableGrid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) {
        return "";
    }
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? platform::ToFileText(cell->text()) : std::string();
}

void TableGrid::SetTextMatrix(int row, int col, const std::string& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) {
        return;
    }
    if (row == 0) {
        setHorizontalHeaderItem(col, NewCell(text));
        return;
    }
    if (QTableWidgetItem* cell = item(row - 1, col)) {
        cell->setText(platform::FromFileText(text));
    } else {
        setItem(row - 1, col, NewCell(text));
    }
}

void TableGrid::AddItem(std::string_view tabJoined) {
    AddItem(tabJoined, Rows());
}

void TableGrid::AddItem(std::string_view tabJoined, int index) {
    if (index < 1 || index > Rows()) {
        index = Rows();
    }
    const int at = index - 1;
    insertRow(at);
    const std::vector<std::string> cells = SplitTabs(tabJoined);
    for (int col = 0; col < Cols(); ++col) {
        const size_t k = static_cast<size_t>(col);
        setItem(at, col, NewCell(k < cells.size() ? cells[k] : std::string()));
    }
}

int TableGrid::Width() const {
    // The room the columns have: inside the frame, less the vertical scroll
    // bar, which a long table shows. Columns that share out this width never
    // need a horizontal scroll bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return PixelsToTwips(std::max(0, width() - 2 * frameWidth() - bar));
}

int TableGrid::ColWidth(int col) const {
    if (col < 0 || col >= Cols()) {
        return 0;
    }
    return PixelsToTwips(columnWidth(col));
}

void TableGrid::SetColWidth(int col, int twips) {
    if (col < 0 || col >= Cols()) {
        return;
    }
    setColumnWidth(col, TwipsToPixels(twips));
}

int TableGrid::CurrentRow() const {
    const int row = currentRow();
    return row < 0 ? 0 : row + 1;
}

int TableGrid::CurrentCol() const {
    return currentColumn();
}

void TableGrid::SetCurrentCell(int row, int col) {
    if (row < 1 || row >= Rows() || col < 0 || col >= Cols()) {
        setCurrentCell(-1, -1);
        return;
    }
    setCurrentCell(row - 1, col);
}

void TableGrid::RemoveRow(int row) {
    if (row < 1 || row >= Rows()) {
        return;
    }
    removeRow(row - 1);
}

void TableGrid::SetRowHeightMin(int twips) {
    const int pixels = TwipsToPixels(twips);
    verticalHeader()->setMinimumSectionSize(pixels);
    if (verticalHeader()->defaultSectionSize() < pixels) {
        verticalHeader()->setDefaultSectionSize(pixels);
    }
}

QRect TableGrid::CellRect(int row, int col, const QWidget* other) const {
    QRect cell = visualRect(model()->index(row - 1, col));
    if (!cell.isValid()) {
        return {};
    }
    const QPoint topLeft = viewport()->mapTo(window(), cell.topLeft());
    const QPoint inOther = other->mapFrom(window(), topLeft);
    return {inOther, cell.size()};
}

QFont TableGrid::CellFont(int row, int col) const {
    const QTableWidgetItem* cell = row >= 1 ? item(row - 1, col) : nullptr;
    return cell != nullptr ? cell->font() : font();
}

void TableGrid::ScrollToCurrent() {
    scrollTo(currentIndex());
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Tab moves on to the next control; everything else that types a
    // character goes to the editor. The Delete key types no character (some
    // platforms report it as DEL, 127).
    if (!text.isEmpty() && text.at(0) != QLatin1Char('\t') && text.at(0) != QChar(0x7f) &&
        !(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        const char16_t unit = text.at(0).unicode();
        // Characters outside Latin-1 stand for double-byte characters: a
        // negative code.
        const int code = unit < 256 ? static_cast<int>(unit) : -static_cast<int>(unit);
        emit KeyTyped(code);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid()) {
        emit CellDoubleClicked();
    }
}

void TableGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    emit GotFocus();
}

void TableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    if (previous.isValid()) {
        emit CurrentCellLeft();
    }
}
