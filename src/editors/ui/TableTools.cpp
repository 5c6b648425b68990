// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/TableTools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "caldata/CalGrid.h"
#include "caldata/CurveSeries.h"
#include "caldata/Interpolation.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "common/Dates.h"
#include "common/Text.h"
#include "editors/CalDataOpen.h"
#include "editors/CellPaste.h"
#include "editors/PreviousCalibration.h"
#include "editors/ui/CalHeaderPanel.h"
#include "editors/ui/CellEditor.h"
#include "editors/ui/TableGrid.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserDialogs.h"
#include "store/ui/Messages.h"
#include "widgets/CurvePlot.h"
#include "widgets/DateFields.h"
#include "widgets/NewButton.h"

namespace {

// Narrows a page index for cifCaldata's page calls. Nothing checks the range, so callers must pass
// an index that fits in 16 bits.
std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

// Roles of a finding's list entry: the cell it is about.
constexpr int kPageRole = Qt::UserRole;
// Row and column are stored beside the page, so CheckClicked can go straight to the cell without
// parsing the entry's text. A page of -2 marks the "No findings" placeholder, and other negative
// pages stand for the calibration header.
constexpr int kRowRole = Qt::UserRole + 1;
constexpr int kColRole = Qt::UserRole + 2;

// The most steps a history menu lists.
constexpr int kMenuSteps = 15;

// The header boxes in the order of TableTools' header state, and how a step
// that changes each one is named.
const char* const kHeaderNames[] = {"serial number",    "calibration number", "comment",
                                    "calibration date", "calibration date",   "calibration date",
                                    "due date",         "due date",           "due date"};

}  // namespace

// A change of the table shown on one page: the grid before and after.
class TableTools::TableCommand final : public QUndoCommand {
public:
    // Both snapshots are held by value, so the step stays valid however the grid, its page or its
    // row count change later.
    TableCommand(TableTools* tools, int page, Snapshot before, Snapshot after, const QString& text)
        : QUndoCommand(text),
          tools_(tools),
          page_(page),
          before_(std::move(before)),
          after_(std::move(after)) {}
    // ApplyTable gets the state to show first and the one being left second; it compares them to
    // find the cell to select. redo passes the same pair the other way round.
    void undo() override { tools_->ApplyTable(page_, before_, after_); }
    void redo() override {
        // Pushed once the grid already shows the change.
        if (std::exchange(first_, false)) {
            // QUndoStack::push calls redo() at once. That first call is swallowed here, and later
            // calls do the work.
            return;
        }
        tools_->ApplyTable(page_, after_, before_);
    }

private:
    TableTools* tools_;
    int page_;
    Snapshot before_;
    Snapshot after_;
    bool first_ = true;
};

// A change of the nine header fields, stored whole. It carries no page, because PutHeader restores
// the header without turning to another page.
class TableTools::HeaderCommand final : public QUndoCommand {
public:
    HeaderCommand(TableTools* tools, HeaderState before, HeaderState after, const QString& text)
        : QUndoCommand(text), tools_(tools), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { tools_->PutHeader(before_); }
    void redo() override {
        // The boxes already show the change when the step is pushed, so the redo() that push makes
        // is skipped.
        if (std::exchange(first_, false)) {
            return;
        }
        tools_->PutHeader(after_);
    }

private:
    TableTools* tools_;
    HeaderState before_;
    HeaderState after_;
    bool first_ = true;
};

// A change of one page's serial number. The page is stored so that ApplySerial can turn to it
// before writing the text.
class TableTools::SerialCommand final : public QUndoCommand {
public:
    SerialCommand(TableTools* tools, int page, std::string before, std::string after,
                  const QString& text)
        : QUndoCommand(text),
          tools_(tools),
          page_(page),
          before_(std::move(before)),
          after_(std::move(after)) {}
    void undo() override { tools_->ApplySerial(page_, before_); }
    void redo() override {
        if (std::exchange(first_, false)) {
            return;
        }
        tools_->ApplySerial(page_, after_);
    }

private:
    TableTools* tools_;
    int page_;
    std::string before_;
    std::string after_;
    bool first_ = true;
};

// Switching the option page on or off. A direction is enough as state: undo applies the opposite
// of what was done, which holds as long as a step is pushed just for a real switch.
class TableTools::OptionCommand final : public QUndoCommand {
public:
    OptionCommand(TableTools* tools, bool on)
        : QUndoCommand(on ? QStringLiteral("Switch the option page on")
                          : QStringLiteral("Switch the option page off")),
          tools_(tools),
          on_(on) {}
    void undo() override { tools_->ApplyOption(!on_); }
    void redo() override {
        if (std::exchange(first_, false)) {
            return;
        }
        tools_->ApplyOption(on_);
    }

private:
    TableTools* tools_;
    bool on_;
    bool first_ = true;
};

// Sets up edit history, plot, checks and value lookup around a grid, cell editor and header owned
// elsewhere. Edits reach the history after the fact: shown_, header_state_ and serials_ hold the
// last recorded state, each "Edited" method compares the screen with its record, pushes a step if
// they differ and then moves the record on. Undo and redo write a stored state back with applying_
// set, so that the signals this raises do not become new steps.
TableTools::TableTools(QWidget* window, TableGrid* grid, CellEditor* cells, CalHeaderPanel* header,
                       Hooks hooks)
    : QObject(window),
      window_(window),
      grid_(grid),
      cells_(cells),
      header_(header),
      hooks_(std::move(hooks)) {
    // Must exist before BuildUndoPanel, which connects the buttons to the stack's signals.
    undo_ = new QUndoStack(this);
    BuildPlotPanel();
    BuildChecksPanel();
    BuildValuePanel();
    BuildUndoPanel();

    // Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y anywhere in the window; a text box
    // with the focus undoes its own typing first.
    actUndo_ = new QAction(QStringLiteral("Undo"), window_);
    actUndo_->setShortcut(QKeySequence::Undo);
    actUndo_->setShortcutContext(Qt::WindowShortcut);
    actRedo_ = new QAction(QStringLiteral("Redo"), window_);
    // Both redo keys are named outright instead of through QKeySequence::Redo, whose bindings
    // differ by platform. eventFilter tests for the same two combinations.
    actRedo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    actRedo_->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(actUndo_);
    window_->addAction(actRedo_);
    connect(actUndo_, &QAction::triggered, this, &TableTools::Undo);
    connect(actRedo_, &QAction::triggered, this, &TableTools::Redo);

    // Ctrl+C and Ctrl+V on the grid (the edit box and the text boxes keep
    // their own).
    actCopy_ = new QAction(QStringLiteral("Copy"), grid_);
    actCopy_->setShortcut(QKeySequence::Copy);
    // Limits the shortcut to the grid and its children, so that Ctrl+C in a header box still
    // copies that box's text.
    actCopy_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actPaste_ = new QAction(QStringLiteral("Paste"), grid_);
    actPaste_->setShortcut(QKeySequence::Paste);
    actPaste_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid_->addAction(actCopy_);
    grid_->addAction(actPaste_);
    connect(actCopy_, &QAction::triggered, this, &TableTools::Copy);
    connect(actPaste_, &QAction::triggered, this, &TableTools::Paste);

    // Runs after the cell editor has written a cell. Row 0 holds the column headings, so the step
    // is named by row and heading. TableEdited drops the call if the grid is unchanged.
    cells_->committed = [this](const CellRef& at) {
        TableEdited(QStringLiteral("Edit row %1, %2")
                        .arg(at.row)
                        .arg(platform::FromFileText(grid_->TextMatrix(0, at.col)).trimmed()));
    };

    // Header boxes: a step when a box is left changed, or when a chooser or
    // a spinner changes one (a month picked and the day it limits are one
    // step).
    const auto watch = [this](QLineEdit* box) {
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            // A change in a box without the focus comes from code, such as a spinner or a chooser,
            // and no editingFinished will follow it. Typing in a focused box waits for
            // editingFinished, so a word becomes one step and not one per letter.
            if (!box->hasFocus()) {
                ScheduleHeaderCheck();
            }
        });
        connect(box, &QLineEdit::editingFinished, this, [this] { HeaderMaybeEdited(); });
    };
    for (QLineEdit* box :
         {header_->txtSerial, header_->txtCalNo, header_->txtComment, header_->cal.year,
          header_->cal.day, header_->due.year, header_->due.day}) {
        watch(box);
    }
    // A combo box has no editingFinished, so each change of month schedules a check.
    for (QComboBox* month : {header_->cal.month, header_->due.month}) {
        connect(month, &QComboBox::currentIndexChanged, this, [this] { ScheduleHeaderCheck(); });
    }
}

// Defined in this file, where CurveData is a complete type for the unique_ptr that holds the
// cached curve.
TableTools::~TableTools() = default;

// Binds the tools to a loaded calibration and starts a fresh history. The header boxes and the
// grid must already show the data, because their present contents are recorded as the state that
// later edits are compared with. data and context are kept as plain pointers and must outlive the
// use up to Detach.
void TableTools::Attach(cifCaldata* data, const editors::EditorContext* context) {
    data_ = data;
    context_ = context;
    model_ = context->model;
    previous_ = editors::LoadPreviousCalibration(*context);
    // The cached curve belongs to the calibration attached before; its key of page, limit and name
    // could match by chance.
    previousCurve_.reset();
    const bool single = caldata::IsSingleTable(*model_);
    valuePanel_->setVisible(single);
    lblLimit_->setVisible(single);
    spnLimit_->setVisible(single);
    if (single) {
        const bool attenuator = model_->kind == caldata::ModelKind::Attenuator;
        // Without the blocker, setting up the box would emit valueChanged and run Refresh before
        // the snapshots below are taken.
        const QSignalBlocker quiet(spnLimit_);
        // Decimals come before the range, because QDoubleSpinBox rounds its bounds to the decimals
        // in force: 0.001 would become 0.00 at two decimals. The value comes last so that it is
        // clamped to the new range.
        spnLimit_->setDecimals(attenuator ? 3 : 2);
        spnLimit_->setRange(attenuator ? 0.001 : 0.01, attenuator ? 10.0 : 50.0);
        spnLimit_->setSingleStep(attenuator ? 0.01 : 0.1);
        spnLimit_->setSuffix(attenuator ? QStringLiteral(" dB") : QStringLiteral(" %"));
        spnLimit_->setValue(attenuator ? caldata::kDefaultAttenuationLimit
                                       : caldata::kDefaultFactorLimit);
        cmbSetting_->setVisible(attenuator);
    }
    // One record per page, and at least one. The entries start empty and PageShown fills each when
    // its page is shown.
    serials_.assign(static_cast<size_t>(std::max(1, model_->pageCount)), std::string());
    // Catches the line edits that exist now, including those inside spin boxes; a box created
    // later is not filtered. Attaching again does no harm, since Qt keeps a filter object once per
    // watched object.
    for (QLineEdit* box : window_->findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }
    // Old steps refer to the pages and cells of the earlier data. Clearing also emits the signals
    // that grey out the two buttons.
    undo_->clear();
    header_state_ = TakeHeader();
    // Takes the first grid snapshot and draws everything, so it comes after the model, limit and
    // serial records are in place.
    PageShown();
}

// Lets one key serve two histories. Before a shortcut fires, Qt offers the key to the focused
// widget as a ShortcutOverride, and a QLineEdit accepts undo and redo keys for itself. Where the
// box has nothing left to undo or redo, the event is kept from it, so the key goes on to the
// window's action.
bool TableTools::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (box != nullptr && data_ != nullptr) {
            const QKeyCombination pressed = key->keyCombination();
            const bool undo = key->matches(QKeySequence::Undo);
            const bool redo = key->matches(QKeySequence::Redo) ||
                              pressed == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
                              pressed == QKeyCombination(Qt::CTRL, Qt::Key_Y);
            // Left unaccepted, the key goes to the window's Undo or Redo.
            if ((undo && !box->isUndoAvailable()) || (redo && !box->isRedoAvailable())) {
                event->ignore();
                // Returning true stops the box from seeing the event and accepting it after all;
                // ignore() by itself would not.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TableTools::Detach() {
    // The window's children go in any order after this: the cell editor no
    // longer reports to the tools.
    cells_->committed = nullptr;
    // A null data_ is the sign of being detached: PageShown, the "Edited" methods, Refresh and
    // PasteText return at once on it. model_ is left as it was.
    data_ = nullptr;
    context_ = nullptr;
    previous_.reset();
}

// To be called whenever another page has been loaded into the grid. It takes what is now shown as
// the recorded state, so loading a page is not mistaken for an edit.
void TableTools::PageShown() {
    if (data_ == nullptr) {
        return;
    }
    shownPage_ = hooks_.currentPage();
    shown_ = Take();
    // The hook is optional, and a page index outside the records is ignored.
    if (hooks_.shownPageSerial && shownPage_ >= 0 &&
        static_cast<size_t>(shownPage_) < serials_.size()) {
        serials_[static_cast<size_t>(shownPage_)] = hooks_.shownPageSerial();
    }
    // During an undo or redo the caller refreshes once at its end, after the grid has its final
    // contents.
    if (!applying_) {
        Refresh();
    }
}

// Turns whatever changed in the grid since the last snapshot into one step named by the text
// given. Call it after the change is made. A change of many cells, such as a paste, thus becomes a
// single step.
void TableTools::TableEdited(const QString& what) {
    if (applying_ || data_ == nullptr) {
        return;
    }
    Snapshot now = Take();
    // An edit committed with the same text leaves no step, and so does not discard the steps that
    // could be redone.
    if (now == shown_) {
        return;
    }
    Push(std::make_unique<TableCommand>(this, shownPage_, shown_, now, what));
    // The command holds its own copies by now, so the snapshot can be moved. The record must
    // follow each step, or the next edit would include this one again.
    shown_ = std::move(now);
    Refresh();
}

// Records a step if the shown page's serial number differs from the one held for that page. Flush
// calls it too, so a number still being typed is caught before an undo.
void TableTools::PageSerialEdited() {
    if (applying_ || data_ == nullptr || !hooks_.shownPageSerial) {
        return;
    }
    const int page = hooks_.currentPage();
    if (page < 0 || static_cast<size_t>(page) >= serials_.size()) {
        return;
    }
    std::string now = hooks_.shownPageSerial();
    std::string& recorded = serials_[static_cast<size_t>(page)];
    if (now == recorded) {
        return;
    }
    const QString name = platform::FromFileText(data_->GetCalPageName(Int16(page)));
    Push(std::make_unique<SerialCommand>(this, page, recorded, now,
                                         QStringLiteral("Edit the serial number of ") + name));
    // recorded refers into serials_, so this line updates the page's entry. It comes after Push,
    // which needed the old text.
    recorded = std::move(now);
}

// Expects the option to be switched already, since the first redo of the pushed step does nothing.
void TableTools::OptionSwitched(bool on) {
    if (applying_ || data_ == nullptr) {
        return;
    }
    Push(std::make_unique<OptionCommand>(this, on));
    // Takes the grid as it stands after the switch for the new record, so its effect on the table
    // is not counted as a cell edit later.
    PageShown();
}

void TableTools::Push(std::unique_ptr<QUndoCommand> command) {
    // The stack takes ownership, hence release(). Pushing deletes any steps that were waiting to
    // be redone and calls the command's redo() once.
    undo_->push(command.release());
}

// Copies the grid's text row by row without heading row 0. Cell (r, c) lands at index (r - 1) *
// cols + c: with 3 columns, row 2, column 1 is entry 4. Put and ApplyTable rely on this order.
TableTools::Snapshot TableTools::Take() const {
    Snapshot s;
    s.rows = grid_->Rows();
    s.cols = grid_->Cols();
    // An empty grid gives rows - 1 = -1; without the max this would turn into a huge size_t.
    s.cells.reserve(static_cast<size_t>(std::max(0, s.rows - 1) * s.cols));
    for (int r = 1; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            s.cells.push_back(grid_->TextMatrix(r, c));
        }
    }
    return s;
}

// Writes a snapshot back in the order Take read it. The row count is set first so that each target
// cell exists. Columns are not changed, so the page the snapshot came from must be showing.
void TableTools::Put(const Snapshot& s) {
    grid_->SetRows(s.rows);
    size_t i = 0;
    for (int r = 1; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            grid_->SetTextMatrix(r, c, s.cells[i++]);
        }
    }
}

// Shows one state of a page's table for undo or redo and moves the selection to where it differs
// from the other state.
void TableTools::ApplyTable(int page, const Snapshot& snapshot, const Snapshot& other) {
    applying_ = true;
    // An open cell edit is closed before the snapshot goes in; committed later, its text would
    // overwrite a restored cell. With applying_ set the commit adds no step.
    cells_->Commit();
    if (hooks_.currentPage() != page) {
        hooks_.showPage(page);
    }
    Put(snapshot);
    // The restored state becomes the record, set after showPage, which may have recorded the page
    // as loaded. The next edit is then compared with what is really on screen.
    shown_ = snapshot;
    shownPage_ = page;
    // The first cell that differs, or the row added or removed.
    int row = 0;
    int col = model_ != nullptr ? model_->firstEditableColumn : 0;
    const size_t n = std::min(snapshot.cells.size(), other.cells.size());
    // The test on cols keeps the division and remainder below from dividing by zero.
    for (size_t i = 0; i < n && snapshot.cols > 0; ++i) {
        if (snapshot.cells[i] != other.cells[i]) {
            // Reverses Take's numbering: with 3 columns, entry 7 is row 7 / 3 + 1 = 3, column 7 %
            // 3 = 1. The column is raised to the first editable one if it lies left of it.
            row = static_cast<int>(i) / snapshot.cols + 1;
            col = std::max(col, static_cast<int>(i) % snapshot.cols);
            break;
        }
    }
    if (row == 0 && snapshot.rows != other.rows) {
        // All common cells match, so rows were added or removed at the end. With 3 columns and 9
        // common cells this gives row 4; if the restored table has just 4 rows counting the
        // heading, the result is cut to row 3, its last. A table left with no data rows gives 0,
        // and nothing is selected.
        row = std::min(static_cast<int>(n) / std::max(1, snapshot.cols) + 1, snapshot.rows - 1);
    }
    if (row >= 1 && row < grid_->Rows()) {
        grid_->SetCurrentCell(row, col);
        grid_->ScrollToCurrent();
    }
    // Cleared before Refresh, so edits made from here on are recorded again.
    applying_ = false;
    Refresh();
}

// The nine texts have a fixed order: serial number, calibration number, comment, then year, month
// and day of the calibration date and of the due date. kHeaderNames, PutHeader and the boxes array
// in HeaderMaybeEdited use the same indexes and must change together with it.
TableTools::HeaderState TableTools::TakeHeader() const {
    HeaderState s;
    s.texts = {
        header_->txtSerial->text(), header_->txtCalNo->text(),         header_->txtComment->text(),
        header_->cal.year->text(),  header_->cal.month->currentText(), header_->cal.day->text(),
        header_->due.year->text(),  header_->due.month->currentText(), header_->due.day->text()};
    return s;
}

// Restores all nine fields. applying_ keeps the textChanged and month signals from scheduling a
// check that would record the undo as an edit.
void TableTools::PutHeader(const HeaderState& s) {
    applying_ = true;
    cells_->Commit();
    header_->txtSerial->setText(s.texts[0]);
    header_->txtCalNo->setText(s.texts[1]);
    header_->txtComment->setText(s.texts[2]);
    header_->cal.year->setText(s.texts[3]);
    SetMonthText(header_->cal.month, platform::ToFileText(s.texts[4]));
    // The day is set after year and month, because a change of month can limit the day; set
    // earlier, the restored day could be altered again.
    header_->cal.day->setText(s.texts[5]);
    header_->due.year->setText(s.texts[6]);
    SetMonthText(header_->due.month, platform::ToFileText(s.texts[7]));
    header_->due.day->setText(s.texts[8]);
    header_state_ = s;
    applying_ = false;
    Refresh();
}

// Compares the header with its last recorded state and pushes one step for everything that
// differs. It is reached when a box is left, from the delayed check and from Flush.
void TableTools::HeaderMaybeEdited() {
    if (applying_ || data_ == nullptr) {
        return;
    }
    HeaderState now = TakeHeader();
    if (now == header_state_) {
        return;
    }
    // A box being typed in makes its step when it is left (or before an
    // undo or redo).
    if (!flushing_) {
        // Same order as the header texts. The months are null because they are picked from a list
        // and not typed.
        const QLineEdit* const boxes[] = {
            header_->txtSerial, header_->txtCalNo, header_->txtComment,
            header_->cal.year,  nullptr,           header_->cal.day,
            header_->due.year,  nullptr,           header_->due.day};
        const QWidget* focus = QApplication::focusWidget();
        for (size_t i = 0; i < now.texts.size(); ++i) {
            if (boxes[i] != nullptr && boxes[i] == focus &&
                now.texts[i] != header_state_.texts[i]) {
                // The whole step waits, including changes in other boxes; they are found again
                // when this box is left.
                return;
            }
        }
    }
    std::vector<std::string_view> changed;
    for (size_t i = 0; i < now.texts.size(); ++i) {
        // The three parts of a date share one name, so a changed due year and due day are listed
        // once as "due date".
        if (now.texts[i] != header_state_.texts[i] &&
            std::find(changed.begin(), changed.end(), kHeaderNames[i]) == changed.end()) {
            changed.push_back(kHeaderNames[i]);
        }
    }
    QString text = QStringLiteral("Edit the ");
    for (size_t i = 0; i < changed.size(); ++i) {
        // Joins the names as in a sentence: two give "Edit the serial number and comment", three
        // give "Edit the serial number, comment and due date".
        text += QString::fromLatin1(i == 0                    ? ""
                                    : i + 1 == changed.size() ? " and "
                                                              : ", ") +
                QString::fromLatin1(changed[i].data(), static_cast<qsizetype>(changed[i].size()));
    }
    Push(std::make_unique<HeaderCommand>(this, header_state_, now, text));
    header_state_ = std::move(now);
    // Of the panels refreshed here, the checks are the one that reads the header dates, so plot
    // and value are left alone.
    RefreshChecks();
}

// Queues one check for when control returns to the event loop. Further changes before then find
// headerTimer_ set and join the same check.
void TableTools::ScheduleHeaderCheck() {
    if (applying_ || headerTimer_) {
        return;
    }
    headerTimer_ = true;
    // After the event that changed a box: a month picked and the day it
    // limits are one step.
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that a change made during the check can schedule another.
        headerTimer_ = false;
        HeaderMaybeEdited();
    });
}

// Puts a page's serial number back. The page is turned to first, because the hook writes to
// whichever page is shown.
void TableTools::ApplySerial(int page, const std::string& serial) {
    applying_ = true;
    cells_->Commit();
    if (hooks_.currentPage() != page) {
        hooks_.showPage(page);
    }
    if (hooks_.setShownPageSerial) {
        hooks_.setShownPageSerial(serial);
    }
    if (page >= 0 && static_cast<size_t>(page) < serials_.size()) {
        // Keeps the record equal to the box; otherwise the next PageSerialEdited would push the
        // undo itself as a new step.
        serials_[static_cast<size_t>(page)] = serial;
    }
    applying_ = false;
    Refresh();
}

void TableTools::ApplyOption(bool on) {
    applying_ = true;
    cells_->Commit();
    if (hooks_.setOption) {
        hooks_.setOption(on);
    }
    applying_ = false;
    // Run after applying_ is cleared, so that PageShown both records the grid as the option left
    // it and refreshes the panels.
    PageShown();
}

// Brings pending input into the history, so that an undo takes back the latest thing typed and not
// the step before it. Where nothing is pending, the comparisons find no difference and no step is
// made.
void TableTools::Flush() {
    // An edit still running, a header box or page serial being typed: each
    // becomes a step first.
    cells_->Commit();
    // Lets HeaderMaybeEdited record a box that still has the focus.
    flushing_ = true;
    HeaderMaybeEdited();
    flushing_ = false;
    PageSerialEdited();
}

void TableTools::Undo() {
    Flush();
    undo_->undo();
}

void TableTools::Redo() {
    // Ctrl+Y in a text box is that box's redo, as Ctrl+Shift+Z is.
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        box != nullptr && !box->isReadOnly() && box->isRedoAvailable()) {
        box->redo();
        return;
    }
    // If Flush pushes a step, the stack drops those waiting to be redone, and the redo() that
    // follows then does nothing.
    Flush();
    undo_->redo();
}

// Puts the selected rectangle on the clipboard as text. An open edit is committed first, so the
// copy holds what the user sees.
void TableTools::Copy() {
    cells_->Commit();
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (!grid_->SelectedRange(top, left, bottom, right)) {
        return;
    }
    editors::CellBlock block;
    // The range from SelectedRange includes its last row and column.
    for (int r = top; r <= bottom; ++r) {
        block.emplace_back();
        for (int c = left; c <= right; ++c) {
            block.back().push_back(grid_->TextMatrix(r, c));
        }
    }
    QApplication::clipboard()->setText(platform::FromFileText(editors::FormatCellBlock(block)));
}

// The clipboard's text is turned into the text form the grid's cells use before it is planned.
void TableTools::Paste() {
    PasteText(platform::ToFileText(QApplication::clipboard()->text()));
}

// Pastes text at the current cell. The plan is worked out for the whole block before a cell is
// written, so a refused paste leaves the grid as it was and shows the reason.
void TableTools::PasteText(const std::string& text) {
    if (data_ == nullptr) {
        return;
    }
    // An edit still open becomes a step of its own, and the plan then sees its result.
    cells_->Commit();
    const int page = hooks_.currentPage();
    const editors::PastePlan plan = editors::PlanPaste(
        *data_, *model_, page, *grid_, grid_->CurrentRow(), grid_->CurrentCol(), text);
    if (!plan.Accepted()) {
        messages::Warn(window_, plan.refusal);
        return;
    }
    if (plan.changes.empty()) {
        return;
    }
    // Finds the smallest rectangle around the changed cells: changes at row 2, column 1 and row 5,
    // column 3 select rows 2 to 5 and columns 1 to 3. It may take in cells that did not change.
    int top = plan.changes.front().row;
    int bottom = top;
    int left = plan.changes.front().col;
    int right = left;
    for (const editors::CellChange& change : plan.changes) {
        grid_->SetTextMatrix(change.row, change.col, change.text);
        top = std::min(top, change.row);
        bottom = std::max(bottom, change.row);
        left = std::min(left, change.col);
        right = std::max(right, change.col);
    }
    grid_->SelectRange(top, left, bottom, right);
    const auto n = static_cast<int>(plan.changes.size());
    // Called after the last cell is written, so one undo takes back the whole paste.
    TableEdited(n == 1 ? QStringLiteral("Paste 1 cell") : QStringLiteral("Paste %1 cells").arg(n));
}

double TableTools::InterpolationLimit() const {
    return spnLimit_->value();
}

void TableTools::SetInterpolationLimit(double limit) {
    // The spin box clamps the value to its range. If that changes it, valueChanged refreshes plot,
    // checks and value.
    spnLimit_->setValue(limit);
}

// Brings all panels in line with the grid. RefreshSettings must run before RefreshValue, which
// uses the chosen position in the settings list as an index into the table's lines.
void TableTools::Refresh() {
    if (data_ == nullptr) {
        return;
    }
    RefreshPlot();
    RefreshChecks();
    RefreshSettings();
    RefreshValue();
}

// Draws the shown page from the grid, with the previous calibration's curve behind it if that has
// such a page.
void TableTools::RefreshPlot() {
    if (!chkPlot_->isChecked()) {
        return;  // drawn when shown again
    }
    const int page = hooks_.currentPage();
    const std::string name = data_->GetCalPageName(Int16(page));
    // The limit box is hidden for models with more than a single table, so its value is not used
    // for them.
    const double limit = caldata::IsSingleTable(*model_) ? spnLimit_->value() : 0;
    const caldata::CurveData curve = caldata::BuildCurve(*model_, page, name, *grid_, limit);
    // The previous calibration does not change while the window is open:
    // its curve is built again only for another page or limit.
    const caldata::CurveData* before = nullptr;
    // The previous calibration may have fewer pages than this one; a page it lacks is drawn
    // without a comparison.
    if (previous_ && page < previous_->GetCalPageCount()) {
        if (!previousCurve_ || previousCurvePage_ != page || previousCurveLimit_ != limit ||
            previousCurveName_ != name) {
            // A grid in memory takes the old page, so reading it does not touch the visible grid.
            MemoryGrid grid(6, 9000);
            previous_->GetCalData(Int16(page), grid);
            previousCurve_ = std::make_unique<caldata::CurveData>(
                caldata::BuildCurve(*model_, page, name, grid, limit));
            previousCurvePage_ = page;
            previousCurveLimit_ = limit;
            previousCurveName_ = name;
        }
        // A borrowed pointer; previousCurve_ keeps the curve for the next refresh.
        before = previousCurve_.get();
    }
    // One drawing for both curves.
    plot_->Show(curve, before);
    // Unblocked, unticking the box on a page without a frequency axis would call
    // SetLogarithmic(false). As it is, the plot keeps its setting and the tick returns with the
    // next page that has such an axis.
    const QSignalBlocker quiet(chkLog_);
    chkLog_->setEnabled(plot_->HasFrequencyAxis());
    chkLog_->setChecked(plot_->HasFrequencyAxis() && plot_->Logarithmic());
}

// Rebuilds the findings list: header dates first, then each page in order.
void TableTools::RefreshChecks() {
    if (data_ == nullptr) {
        return;
    }
    CheckLimits limits;
    // The same box holds decibels for attenuators and factor points otherwise, so its value goes
    // into the matching limit.
    if (model_->kind == caldata::ModelKind::Attenuator) {
        limits.decibels = spnLimit_->value();
    } else {
        limits.factorPoints = spnLimit_->value();
    }
    // A year or day box without a number counts as 0 for the date check.
    const auto number = [](const std::optional<std::int16_t>& v) { return v ? *v : 0; };
    std::vector<CheckFinding> findings =
        CheckHeaderDates(number(header_->cal.Year()), GetMonthNumber(header_->cal.Month()),
                         number(header_->cal.Day()), number(header_->due.Year()),
                         GetMonthNumber(header_->due.Month()), number(header_->due.Day()));
    const int current = hooks_.currentPage();
    const int pages = data_->GetCalPageCount();
    for (int page = 0; page < pages; ++page) {
        const std::string name =
            caldata::IsSingleTable(*model_) ? std::string() : data_->GetCalPageName(Int16(page));
        std::vector<CheckFinding> found;
        // The shown page is checked as it stands in the grid, which can be ahead of the stored
        // data. The others are read from the data into a grid in memory.
        if (page == current) {
            found = CheckPage(*grid_, model_->number, page, name, limits);
        } else {
            MemoryGrid other(6, 9000);
            data_->GetCalData(Int16(page), other);
            found = CheckPage(other, model_->number, page, name, limits);
        }
        findings.insert(findings.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
    }
    lstChecks_->clear();
    const bool single = caldata::IsSingleTable(*model_);
    for (const CheckFinding& f : findings) {
        // The single table has one page: "row 8" says it all.
        std::string where = f.where;
        // Cuts eight characters: the six of "page 1" and the two that follow it. A text with
        // nothing after them becomes "table".
        if (single && where.rfind("page 1", 0) == 0) {
            where = where.size() > 8 ? where.substr(8) : std::string("table");
        }
        auto* item = new QListWidgetItem(platform::FromFileText(where + ": " + f.text));
        item->setToolTip(item->text());
        // CheckClicked reads these back. Findings without a cell carry negative values here.
        item->setData(kPageRole, f.page);
        item->setData(kRowRole, f.row);
        item->setData(kColRole, f.col);
        lstChecks_->addItem(item);
    }
    if (findings.empty()) {
        auto* item = new QListWidgetItem(QStringLiteral("No findings"));
        // Without flags the entry can be neither selected nor activated; the page of -2 makes
        // CheckClicked ignore a click on it.
        item->setFlags(Qt::NoItemFlags);
        item->setData(kPageRole, -2);
        lstChecks_->addItem(item);
    }
}

// Fills the chooser with the table's attenuator settings, in the order ReadTableLines gives them.
void TableTools::RefreshSettings() {
    // The model is tested as well as visibility, because isVisible() is false until the window is
    // shown and an attenuator's list must be filled before that.
    if (!cmbSetting_->isVisible() && model_->kind != caldata::ModelKind::Attenuator) {
        return;
    }
    QStringList settings;
    for (const caldata::TableLine& line : caldata::ReadTableLines(*grid_, *model_)) {
        settings << QString::number(line.setting) + QStringLiteral(" dB");
    }
    QStringList shown;
    for (int i = 0; i < cmbSetting_->count(); ++i) {
        shown << cmbSetting_->itemText(i);
    }
    // An unchanged list is left alone, which keeps the chosen entry and spares a rebuild on each
    // refresh.
    if (shown == settings) {
        return;
    }
    // Clearing and filling moves the current index several times, and each move would run
    // RefreshValue on a half-built list.
    const QSignalBlocker quiet(cmbSetting_);
    const QString chosen = cmbSetting_->currentText();
    cmbSetting_->clear();
    cmbSetting_->addItems(settings);
    // The choice is found again by its text, because a row added above shifts the positions. If
    // that setting is gone, the first one is taken.
    const int again = cmbSetting_->findText(chosen);
    cmbSetting_->setCurrentIndex(again >= 0 ? again : 0);
}

// Shows the table's value at the typed frequency. It runs on each keystroke, so input that cannot
// be read is answered with the parser's reason in the label and not with a message box.
void TableTools::RefreshValue() {
    if (data_ == nullptr || !caldata::IsSingleTable(*model_)) {
        return;
    }
    const std::string typed = platform::ToFileText(txtValueAt_->text());
    if (TrimBlanksView(typed).empty()) {
        lblValue_->clear();
        return;
    }
    double hz = 0;
    std::string why;
    if (!caldata::ParseFrequencyText(typed, hz, why)) {
        lblValue_->setText(platform::FromFileText(why));
        return;
    }
    const std::vector<caldata::TableLine> lines = caldata::ReadTableLines(*grid_, *model_);
    const caldata::TableLine* line = nullptr;
    // A power sensor's table is read as one line. For an attenuator the chooser's position picks
    // the line; the bounds test covers an empty chooser, whose index is -1.
    if (model_->kind == caldata::ModelKind::PowerSensor) {
        line = lines.empty() ? nullptr : &lines.front();
    } else {
        const int index = cmbSetting_->currentIndex();
        line = index >= 0 && static_cast<size_t>(index) < lines.size()
                   ? &lines[static_cast<size_t>(index)]
                   : nullptr;
    }
    if (line == nullptr || line->points.empty()) {
        lblValue_->setText(QStringLiteral("the table has no points"));
        return;
    }
    const caldata::ValueAt at = caldata::InterpolateAt(line->points, hz);
    // Reads as value, unit and then, in brackets, the frequency and where in the table it falls.
    lblValue_->setText(platform::FromFileText(caldata::ValueText(at.value, *model_) + " " +
                                              std::string(caldata::ValueUnit(*model_)) + "  (" +
                                              caldata::TableFrequencyText(hz, *model_) + ": " +
                                              caldata::WhereText(at, *model_) + ")"));
}

// Goes to what a finding is about. Clicking and activating an entry are both connected here, so
// one gesture may run it twice; the second run selects the same place.
void TableTools::CheckClicked(QListWidgetItem* item) {
    const int page = item->data(kPageRole).toInt();
    if (page == -2) {
        return;
    }
    if (page < 0) {
        // A header date: its year box.
        const bool due = item->text().contains(QStringLiteral(": due date"));
        (due ? header_->due.year : header_->cal.year)->setFocus();
        return;
    }
    SelectCell(page, item->data(kRowRole).toInt(), item->data(kColRole).toInt());
}

// Turns to a page and selects a cell, for both the findings list and clicks on the plot. A row
// outside the data, heading row 0 included, changes just page and focus; a negative column means
// the first editable one.
void TableTools::SelectCell(int page, int row, int col) {
    cells_->Commit();
    if (hooks_.currentPage() != page) {
        hooks_.showPage(page);
    }
    if (row >= 1 && row < grid_->Rows()) {
        grid_->SetCurrentCell(row, col >= 0 ? col : model_->firstEditableColumn);
        grid_->ScrollToCurrent();
    }
    grid_->setFocus();
}

// Saves the plot as drawn to a PNG or SVG file. Cancelling the dialog ends it without a message.
void TableTools::ExportPlot() {
    if (data_ == nullptr) {
        return;
    }
    platform::SaveFileRequest request;
    request.title = "Export plot";
    request.filters = {{"PNG image (*.png)", "*.png"}, {"SVG drawing (*.svg)", "*.svg"}};
    request.initialDir = platform::HomeFolder();
    const std::string serial = TrimBlanks(platform::ToFileText(header_->txtSerial->text()));
    // Suggests model number, serial number and page. With serial 123 on the second of several
    // pages the name ends in "-123-page2.png"; an empty serial or a single page leaves its part
    // out.
    request.initialFileName =
        std::string(model_->number) + (serial.empty() ? "" : "-" + serial) +
        (data_->GetCalPageCount() > 1 ? "-page" + std::to_string(hooks_.currentPage() + 1)
                                      : std::string()) +
        ".png";
    request.defaultSuffix = "png";
    const platform::SaveFileAnswer answer = platform::Dialogs().SaveFile(window_, request);
    if (!answer.chosen) {
        return;
    }
    const std::string& path = answer.path;
    // The name's ending picks the format, not the filter chosen in the dialog: "plot.SVG" gives an
    // SVG file, any other ending a PNG. The length test keeps the subtraction from wrapping on a
    // short path.
    const bool svg = path.size() >= 4 && EqualsIgnoringCase(path.substr(path.size() - 4), ".svg");
    const QByteArray bytes = svg ? plot_->RenderSvg() : plot_->RenderPng();
    if (const platform::Result saved = platform::ReplaceFileContents(
            path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
            platform::LinkRule::kFollow);
        !saved) {
        messages::Fail(window_, "The plot could not be exported.", saved);
    }
}

std::vector<QWidget*> TableTools::PlotControls() const {
    return {chkLog_, btnExport_};
}

std::vector<QWidget*> TableTools::CheckControls() const {
    return {lstChecks_, spnLimit_};
}

std::vector<QWidget*> TableTools::ValueControls() const {
    return {txtValueAt_, cmbSetting_};
}

std::vector<QWidget*> TableTools::UndoControls() const {
    return {btnUndo_, btnRedo_, chkPlot_};
}

// Builds the plot with its controls, and the box that shows or hides it.
void TableTools::BuildPlotPanel() {
    plotPanel_ = new QWidget(window_);
    plotPanel_->setObjectName(QStringLiteral("plotPanel"));
    plot_ = new CurvePlot(plotPanel_);
    chkLog_ = new QCheckBox(QStringLiteral("Logarithmic frequency"), plotPanel_);
    chkLog_->setObjectName(QStringLiteral("chkLogFrequency"));
    // No default button: Return in a box of the editor opens no save dialog.
    btnExport_ = NewButton(plotPanel_, "btnExportPlot", "Export plot...");
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(chkLog_);
    controls->addStretch(1);
    controls->addWidget(btnExport_);
    auto* layout = new QVBoxLayout(plotPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(plot_, 1);
    layout->addLayout(controls);

    // A child of the window and not of the plot panel; inside the panel it would vanish when
    // switched off.
    chkPlot_ = new QCheckBox(QStringLiteral("Show plot"), window_);
    chkPlot_->setObjectName(QStringLiteral("chkPlot"));
    // Ticked before the signal is connected, so the handler does not run during construction.
    chkPlot_->setChecked(true);
    // RefreshPlot skips a hidden plot, so the curve may be out of date when the panel reappears
    // and is drawn anew.
    connect(chkPlot_, &QCheckBox::toggled, this, [this](bool on) {
        plotPanel_->setVisible(on);
        if (on) {
            RefreshPlot();
        }
    });
    connect(chkLog_, &QCheckBox::toggled, this, [this](bool on) { plot_->SetLogarithmic(on); });
    connect(btnExport_, &QPushButton::clicked, this, &TableTools::ExportPlot);
    // A point carries a row and column but no page; it belongs to the page being shown.
    connect(plot_, &CurvePlot::PointClicked, this,
            [this](int row, int col) { SelectCell(hooks_.currentPage(), row, col); });
}

// Builds the findings list and the limit box above it.
void TableTools::BuildChecksPanel() {
    checksPanel_ = new QWidget(window_);
    checksPanel_->setObjectName(QStringLiteral("checksPanel"));
    auto* caption = new QLabel(QStringLiteral("Table checks"), checksPanel_);
    lblLimit_ = new QLabel(QStringLiteral("Interpolation limit"), checksPanel_);
    spnLimit_ = new QDoubleSpinBox(checksPanel_);
    spnLimit_->setObjectName(QStringLiteral("spnInterpolationLimit"));
    spnLimit_->setToolTip(
        QStringLiteral("A point whose distance from the straight line through its neighbours, "
                       "halved, passes this limit asks for one more point beside it"));
    lblLimit_->setBuddy(spnLimit_);
    lstChecks_ = new QListWidget(checksPanel_);
    lstChecks_->setObjectName(QStringLiteral("lstChecks"));
    // No label is tied to the list as a buddy, so screen readers get the caption's text this way.
    lstChecks_->setAccessibleName(caption->text());
    lstChecks_->setWordWrap(true);
    lstChecks_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Four findings in view; the grid above takes the room a larger window
    // gives.
    lstChecks_->setFixedHeight(lstChecks_->fontMetrics().height() * 4 + 10);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(caption);
    top->addStretch(1);
    top->addWidget(lblLimit_);
    top->addWidget(spnLimit_);
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(checksPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(lstChecks_, 1);
    layout->addStretch(0);
    connect(lstChecks_, &QListWidget::itemClicked, this, &TableTools::CheckClicked);
    connect(lstChecks_, &QListWidget::itemActivated, this, &TableTools::CheckClicked);
    // The limit goes into the curve as well as the checks, so a new value refreshes all panels.
    connect(spnLimit_, &QDoubleSpinBox::valueChanged, this, [this] { Refresh(); });
}

// Builds the lookup line: a frequency box, the attenuator setting and the result, which follows
// each change of either input.
void TableTools::BuildValuePanel() {
    valuePanel_ = new QWidget(window_);
    valuePanel_->setObjectName(QStringLiteral("valuePanel"));
    auto* caption = new QLabel(QStringLiteral("Value at"), valuePanel_);
    txtValueAt_ = new QLineEdit(valuePanel_);
    txtValueAt_->setObjectName(QStringLiteral("txtValueAt"));
    txtValueAt_->setPlaceholderText(QStringLiteral("e.g. 2.45 GHz"));
    caption->setBuddy(txtValueAt_);
    cmbSetting_ = new QComboBox(valuePanel_);
    cmbSetting_->setObjectName(QStringLiteral("cmbValueSetting"));
    cmbSetting_->setAccessibleName(QStringLiteral("Attenuator setting of the value"));
    cmbSetting_->setToolTip(QStringLiteral("The attenuator setting"));
    lblValue_ = new QLabel(valuePanel_);
    lblValue_->setObjectName(QStringLiteral("lblValue"));
    // Lets the result be marked with the mouse and copied.
    lblValue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QHBoxLayout(valuePanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(txtValueAt_);
    layout->addWidget(cmbSetting_);
    layout->addWidget(lblValue_, 1);
    txtValueAt_->setMaximumWidth(txtValueAt_->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                 16);
    connect(txtValueAt_, &QLineEdit::textChanged, this, [this] { RefreshValue(); });
    connect(cmbSetting_, &QComboBox::currentIndexChanged, this, [this] { RefreshValue(); });
}

// Builds the two history buttons. A click takes one step; the arrow beside it opens a list of
// steps.
void TableTools::BuildUndoPanel() {
    undoPanel_ = new QWidget(window_);
    undoPanel_->setObjectName(QStringLiteral("undoPanel"));
    btnUndo_ = new QToolButton(undoPanel_);
    btnUndo_->setObjectName(QStringLiteral("btnUndo"));
    btnUndo_->setText(QStringLiteral("Undo"));
    btnRedo_ = new QToolButton(undoPanel_);
    btnRedo_->setObjectName(QStringLiteral("btnRedo"));
    btnRedo_->setText(QStringLiteral("Redo"));
    auto* layout = new QHBoxLayout(undoPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const bool undo : {true, false}) {
        QToolButton* button = undo ? btnUndo_ : btnRedo_;
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // The stack signals changes of state and not its initial one, so both buttons must start
        // disabled to match the empty history.
        button->setEnabled(false);
        auto* menu = new QMenu(button);
        menu->setObjectName(undo ? QStringLiteral("mnuUndo") : QStringLiteral("mnuRedo"));
        button->setMenu(menu);
        // Filled each time it opens, so the list needs no upkeep as steps come and go.
        connect(menu, &QMenu::aboutToShow, this, [this, undo] { FillHistoryMenu(undo); });
        connect(button, &QToolButton::clicked, this, undo ? &TableTools::Undo : &TableTools::Redo);
        layout->addWidget(button);
    }
    connect(undo_, &QUndoStack::canUndoChanged, btnUndo_, &QWidget::setEnabled);
    connect(undo_, &QUndoStack::canRedoChanged, btnRedo_, &QWidget::setEnabled);
    connect(undo_, &QUndoStack::undoTextChanged, this, [this](const QString& text) {
        btnUndo_->setToolTip(text.isEmpty() ? QString() : QStringLiteral("Undo: ") + text);
    });
    connect(undo_, &QUndoStack::redoTextChanged, this, [this](const QString& text) {
        btnRedo_->setToolTip(text.isEmpty() ? QString() : QStringLiteral("Redo: ") + text);
    });
}

// Lists up to kMenuSteps steps, nearest first. The stack's index() is the number of steps done:
// those below it can be undone, those from it on redone.
void TableTools::FillHistoryMenu(bool undo) {
    QMenu* menu = (undo ? btnUndo_ : btnRedo_)->menu();
    menu->clear();
    const int index = undo_->index();
    if (undo) {
        // With index 20 the entries are steps 19 down to 5, fifteen in all. Choosing step i undoes
        // until index() is i, which takes back step i too.
        for (int i = index - 1; i >= std::max(0, index - kMenuSteps); --i) {
            QAction* step = menu->addAction(undo_->text(i));
            connect(step, &QAction::triggered, this, [this, i] {
                // Every step after it as well, newest first.
                while (undo_->index() > i) {
                    Undo();
                }
            });
        }
    } else {
        // With index 20 and 22 steps in the stack, steps 20 and 21 are listed. Choosing 21 redoes
        // until the index is 22.
        for (int i = index; i < std::min(undo_->count(), index + kMenuSteps); ++i) {
            QAction* step = menu->addAction(undo_->text(i));
            connect(step, &QAction::triggered, this, [this, i] {
                // Redo() may first record pending input, which discards the steps to be redone.
                // The canRedo() test then ends the loop, which could otherwise wait for an index
                // it cannot reach.
                while (undo_->index() <= i && undo_->canRedo()) {
                    Redo();
                }
            });
        }
    }
}

// Switches off what changes the table: pasting, undo and redo. Copying, the plot, the checks and
// the value lookup stay usable.
void TableTools::SetReadOnly(bool readOnly) {
    actPaste_->setEnabled(!readOnly);
    actUndo_->setEnabled(!readOnly);
    actRedo_->setEnabled(!readOnly);
    // Disabling the panel covers both buttons and their menus. Qt keeps a child disabled while its
    // parent is, so a later canUndoChanged cannot bring a button back.
    undoPanel_->setEnabled(!readOnly);
}
