// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/TableGrid.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/Text.h"

// The cells as texts of the files (8-bit). The view hears of rows added at
// the end only when ShowPending runs.
class TableGrid::GridModel final : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : shown_;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(headings_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_) {
            return {};
        }
        return platform::FromFileText(Cell(index.row() + 1, index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
            section >= Cols()) {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        return platform::FromFileText(headings_[static_cast<size_t>(section)]);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    int Rows() const { return static_cast<int>(rows_.size()) + 1; }
    int Cols() const { return static_cast<int>(headings_.size()); }

    // Grid numbering; the heading row is row 0.
    const std::string& Cell(int row, int col) const {
        return row == 0 ? headings_[static_cast<size_t>(col)]
                        : rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(col)];
    }

    void SetCell(int row, int col, const std::string& text) {
        if (row == 0) {
            headings_[static_cast<size_t>(col)] = text;
            emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(col)] = text;
        if (row - 1 < shown_) {
            const QModelIndex at = index(row - 1, col);
            emit dataChanged(at, at, {Qt::DisplayRole});
        }
    }

    void SetCols(int cols) {
        const int now = Cols();
        if (cols == now) {
            return;
        }
        if (cols > now) {
            beginInsertColumns(QModelIndex(), now, cols - 1);
        } else {
            beginRemoveColumns(QModelIndex(), cols, now - 1);
        }
        headings_.resize(static_cast<size_t>(cols));
        for (std::vector<std::string>& row : rows_) {
            row.resize(static_cast<size_t>(cols));
        }
        if (cols > now) {
            endInsertColumns();
        } else {
            endRemoveColumns();
        }
    }

    // Stored at the end, shown later.
    void Append(std::vector<std::string> cells) {
        cells.resize(headings_.size());
        rows_.push_back(std::move(cells));
    }

    // Table row `at` (from 0, at most the number of rows), shown at once.
    void Insert(int at, std::vector<std::string> cells) {
        ShowPending();
        cells.resize(headings_.size());
        beginInsertRows(QModelIndex(), at, at);
        rows_.insert(rows_.begin() + at, std::move(cells));
        ++shown_;
        endInsertRows();
    }

    // Keeps the first `count` table rows. Rows the view has not heard of yet
    // go without a word to it.
    void Truncate(int count) {
        if (count >= shown_) {
            rows_.resize(std::min(rows_.size(), static_cast<size_t>(count)));
            return;
        }
        rows_.resize(static_cast<size_t>(shown_));
        beginRemoveRows(QModelIndex(), count, shown_ - 1);
        rows_.resize(static_cast<size_t>(count));
        shown_ = count;
        endRemoveRows();
    }

    void Remove(int at) {
        ShowPending();
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        --shown_;
        endRemoveRows();
    }

    bool HasPending() const { return static_cast<int>(rows_.size()) > shown_; }

    void ShowPending() {
        if (!HasPending()) {
            return;
        }
        beginInsertRows(QModelIndex(), shown_, static_cast<int>(rows_.size()) - 1);
        shown_ = static_cast<int>(rows_.size());
        endInsertRows();
    }

private:
    std::vector<std::string> headings_;
    std::vector<std::vector<std::string>> rows_;
    int shown_ = 0;
};

// The view with the grid's events.
class TableGrid::GridView final : public QTableView {
public:
    explicit GridView(TableGrid* grid) : QTableView(grid), grid_(grid) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!grid_->TypeKey(event)) {
            QTableView::keyPressEvent(event);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTableView::mouseDoubleClickEvent(event);
        if (indexAt(event->position().toPoint()).isValid()) {
            emit grid_->CellDoubleClicked();
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QTableView::focusInEvent(event);
        emit grid_->GotFocus();
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        if (previous.isValid()) {
            emit grid_->CurrentCellLeft();
        }
    }

private:
    TableGrid* grid_;
};

TableGrid::TableGrid(QWidget* parent)
    : QWidget(parent), model_(new GridModel(this)), view_(new GridView(this)) {
    setObjectName(QStringLiteral("grid"));
    view_->setObjectName(QStringLiteral("gridView"));
    view_->setAccessibleName(QStringLiteral("Calibration table"));
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One block of cells, for copying.
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setTabKeyNavigation(false);
    view_->verticalHeader()->setVisible(false);
    view_->horizontalHeader()->setSectionsClickable(false);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setStretchLastSection(false);
    view_->setWordWrap(false);
    // Rows just high enough for the in-cell edit box with its frame.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);
    // Whatever reaches the view first shows the rows stored since.
    for (QObject* part : {static_cast<QObject*>(view_), static_cast<QObject*>(view_->viewport()),
                          static_cast<QObject*>(view_->horizontalHeader()),
                          static_cast<QObject*>(view_->verticalHeader())}) {
        part->installEventFilter(this);
    }
}

TableGrid::~TableGrid() {
    // The view goes first, while the cells it shows are still there.
    delete view_;
    view_ = nullptr;
}

void TableGrid::ShowPendingRows() const {
    model_->ShowPending();
}

bool TableGrid::eventFilter(QObject* watched, QEvent* event) {
    if (view_ != nullptr && model_->HasPending()) {
        model_->ShowPending();
    }
    return QWidget::eventFilter(watched, event);
}

QTableView* TableGrid::View() const {
    ShowPendingRows();
    return view_;
}

int TableGrid::Rows() const {
    return model_->Rows();
}

void TableGrid::SetRows(int rows) {
    const int table = std::max(0, rows - 1);
    if (table <= model_->Rows() - 1) {
        model_->Truncate(table);
        return;
    }
    while (model_->Rows() - 1 < table) {
        model_->Append({});
    }
}

int TableGrid::Cols() const {
    return model_->Cols();
}

void TableGrid::SetCols(int cols) {
    model_->SetCols(std::max(1, cols));
}

std::string TableGrid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) {
        return "";
    }
    return model_->Cell(row, col);
}

void TableGrid::SetTextMatrix(int row, int col, const std::string& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) {
        return;
    }
    model_->SetCell(row, col, text);
}

void TableGrid::AddItem(std::string_view tabJoined) {
    model_->Append(SplitTabs(tabJoined));
}

void TableGrid::AddItem(std::string_view tabJoined, int index) {
    if (index < 1 || index >= Rows()) {
        AddItem(tabJoined);
        return;
    }
    model_->Insert(index - 1, SplitTabs(tabJoined));
}

int TableGrid::Width() const {
    // The room the columns have: inside the frame, less the vertical scroll
    // bar, which a long table shows. Columns that share out this width never
    // need a horizontal scroll bar.
    const int bar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    return PixelsToTwips(std::max(0, width() - 2 * view_->frameWidth() - bar));
}

int TableGrid::ColWidth(int col) const {
    if (col < 0 || col >= Cols()) {
        return 0;
    }
    return PixelsToTwips(view_->columnWidth(col));
}

void TableGrid::SetColWidth(int col, int twips) {
    if (col < 0 || col >= Cols()) {
        return;
    }
    view_->setColumnWidth(col, TwipsToPixels(twips));
}

int TableGrid::CurrentRow() const {
    const int row = view_->currentIndex().row();
    return row < 0 ? 0 : row + 1;
}

int TableGrid::CurrentCol() const {
    return view_->currentIndex().column();
}

void TableGrid::SetCurrentCell(int row, int col) {
    ShowPendingRows();
    if (row < 1 || row >= Rows() || col < 0 || col >= Cols()) {
        view_->setCurrentIndex(QModelIndex());
        return;
    }
    view_->setCurrentIndex(model_->index(row - 1, col));
}

bool TableGrid::SelectedRange(int& top, int& left, int& bottom, int& right) const {
    ShowPendingRows();
    const QItemSelection selection = view_->selectionModel()->selection();
    if (!selection.isEmpty()) {
        const QItemSelectionRange& range = selection.front();
        top = range.top() + 1;
        bottom = range.bottom() + 1;
        left = range.left();
        right = range.right();
        return true;
    }
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) {
        return false;
    }
    top = bottom = current.row() + 1;
    left = right = current.column();
    return true;
}

void TableGrid::SelectRange(int top, int left, int bottom, int right) {
    ShowPendingRows();
    top = std::max(top, 1);
    bottom = std::min(bottom, Rows() - 1);
    left = std::max(left, 0);
    right = std::min(right, Cols() - 1);
    if (top > bottom || left > right) {
        return;
    }
    view_->setCurrentIndex(model_->index(top - 1, left));
    view_->selectionModel()->select(
        QItemSelection(model_->index(top - 1, left), model_->index(bottom - 1, right)),
        QItemSelectionModel::ClearAndSelect);
}

void TableGrid::RemoveRow(int row) {
    if (row < 1 || row >= Rows()) {
        return;
    }
    model_->Remove(row - 1);
}

void TableGrid::SetRowHeightMin(int twips) {
    const int pixels = TwipsToPixels(twips);
    view_->verticalHeader()->setMinimumSectionSize(pixels);
    if (view_->verticalHeader()->defaultSectionSize() < pixels) {
        view_->verticalHeader()->setDefaultSectionSize(pixels);
    }
}

QRect TableGrid::CellRect(int row, int col, const QWidget* other) const {
    ShowPendingRows();
    const QRect cell = view_->visualRect(model_->index(row - 1, col));
    if (!cell.isValid()) {
        return {};
    }
    const QPoint topLeft = view_->viewport()->mapTo(window(), cell.topLeft());
    const QPoint inOther = other->mapFrom(window(), topLeft);
    return {inOther, cell.size()};
}

QFont TableGrid::CellFont(int, int) const {
    // Cells have no font of their own.
    return view_->font();
}

void TableGrid::ScrollToCurrent() {
    ShowPendingRows();
    view_->scrollTo(view_->currentIndex());
}

bool TableGrid::TypeKey(QKeyEvent* event) {
    const QString text = event->text();
    // Tab moves on to the next control; everything else that types a
    // character goes to the editor. The Delete key types no character (some
    // platforms report it as DEL, 127).
    if (text.isEmpty() || text.at(0) == QLatin1Char('\t') || text.at(0) == QChar(0x7f) ||
        (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    const char16_t unit = text.at(0).unicode();
    // Characters outside Latin-1 stand for double-byte characters: a
    // negative code.
    const int code = unit < 256 ? static_cast<int>(unit) : -static_cast<int>(unit);
    emit KeyTyped(code);
    event->accept();
    return true;
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    // Keys sent to the grid itself rather than to its view go on to the
    // view; a key the view leaves comes back here as to any parent, and then
    // goes on to this widget's parent.
    if (forwarding_) {
        event->ignore();
        return;
    }
    if (!TypeKey(event)) {
        ShowPendingRows();
        forwarding_ = true;
        QCoreApplication::sendEvent(view_, event);
        forwarding_ = false;
        // Its parents have had it by then.
        event->accept();
    }
}
