/*
 * Supplies the parts shared by calibration editors: a header panel with date fields and spinners,
 * a text box laid over the grid to edit one cell, and the steps run at OK. ShowFields fills the
 * panel from a cifCaldata object, and RunEditorOk carries the open cell, the header and the table
 * back before the object is written to disk. InitDateControls has to run before ShowFields, which
 * needs the month lists and whose dates it would otherwise overwrite. CellEditor keeps the edited
 * cell's row and column, and these alone decide whether an edit is open.
 */
#include "editors/ui/CalEditorCommon.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "app/CalStore.h"
#include "app/CommonString.h"
#include "app/Globals.h"
#include "app/MainModule.h"
#include "caldata/NumberFormat.h"
#include "caldata/cifCaldata.h"
#include "editors/PointEntry.h"
#include "editors/ui/TableGrid.h"
#include "platform/Path.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserDialogs.h"

QString EditorTitle(const QString& model, const QString& serial) {
    return QStringLiteral("Editing calibraition data (") + model + QStringLiteral(" - ") + serial +
           QStringLiteral(")");
}

std::optional<std::int16_t> WholeNumber(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    std::string_view digits = trimmed;
    // The plus sign is stripped because std::from_chars refuses one; a minus sign it reads itself,
    // so "+7" gives 7 and "-7" gives -7.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() == '+') {
        return std::nullopt;
    }
    int value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up and the value must fit 16 bits: "20x" and 32768 give nothing,
    // and so does a number too large for int, through ec.
    if (ec != std::errc() || end != last || value < INT16_MIN || value > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

void FillMonthChooser(QComboBox* chooser) {
    // Emptied first, so that a second call does not list the months twice.
    chooser->clear();
    for (std::int16_t m = 1; m <= 12; ++m) {
        chooser->addItem(QString::fromLatin1(GetMonthName(m).c_str()));
    }
}

void SetMonthText(QComboBox* chooser, const std::string& month) {
    // findText gives -1 for a text that is not in the list, and index -1 leaves the chooser with
    // nothing selected, so currentText is then empty.
    chooser->setCurrentIndex(chooser->findText(platform::FromFileText(month), Qt::MatchExactly));
}

void ShowEditorInfo(QWidget* owner, const std::string& text) {
    platform::ShowMessage(owner, text, kAppTitle, platform::MsgButtons::Ok,
                          platform::MsgIcon::Information);
}

// ---------------------------------------------------------------------------

UpDownSpinner::UpDownSpinner(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent), buddy_(buddy), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // An arrow held down keeps sending clicked, so the value goes on stepping.
        b->setAutoRepeat(true);
        // The arrows take no focus, so the box being typed in keeps it while they are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(TwipsToPixels(240), TwipsToPixels(150));
        b->setIconSize(QSize(TwipsToPixels(120), TwipsToPixels(90)));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownSpinner::SetRange(int minimum, int maximum) {
    min_ = minimum;
    // std::clamp needs a lower bound that is not above the upper one, so a maximum below the
    // minimum is raised to it.
    max_ = std::max(minimum, maximum);
    // Only the position is pulled into the new range. The box keeps its text until SetPosition is
    // called, which is why MonthPicked corrects the day itself.
    pos_ = std::clamp(pos_, min_, max_);
}

void UpDownSpinner::SetPosition(int position) {
    pos_ = std::clamp(position, min_, max_);
    buddy_->setText(QString::number(pos_));
}

void UpDownSpinner::Step(int delta) {
    // Counting starts from what the user typed, not from the last position: with 15 in the box and
    // a position of 1, up gives 16. A text that is no whole number falls back to the position, and
    // SetPosition clamps the result, so 3000 in a year box limited to 2037 becomes 2037.
    const std::optional<std::int16_t> inBox = WholeNumber(platform::ToFileText(buddy_->text()));
    const int base = inBox ? *inBox : pos_;
    SetPosition(base + delta);
}

// ---------------------------------------------------------------------------

void DateFields::MonthPicked() const {
    const std::int16_t iYear =
        pointentry::RoundToInt16(NumericValue(platform::ToFileText(year->text())));
    // The year is passed along because the length of February depends on it.
    const int days =
        GetDaysInMonth(iYear, GetMonthNumber(platform::ToFileText(month->currentText())));
    // Without a usable month length the day and its range stay as they are.
    if (days < 1) {
        return;
    }
    // The upper limit is set anew at each pick, so it also grows again: 28 after FEB in 2023, then
    // 31 after MAR.
    udDay->SetRange(udDay->Minimum(), days);
    // A day the month lacks is lowered to its last one, so 31 becomes 30 when APR is picked; a
    // smaller day is left alone.
    if (NumericValue(platform::ToFileText(day->text())) > days) {
        udDay->SetPosition(days);
        day->setText(QString::number(days));
    }
}

void DateFields::Show(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) const {
    // Only the boxes are written, not the spinner positions. That is enough, since Step reads the
    // box before it counts.
    year->setText(QString::number(iYear));
    SetMonthText(month, stMonth);
    day->setText(QString::number(iDay));
}

// ---------------------------------------------------------------------------

namespace {

QLineEdit* NewBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

DateFields NewDate(QWidget* parent, const char* yearName, const char* monthName,
                   const char* dayName, const char* udYearName, const char* udDayName) {
    // The boxes come before their spinners, which take them as buddies. The parent owns every
    // widget made here; the returned struct only points to them.
    DateFields d;
    d.year = NewBox(parent, yearName);
    d.month = new QComboBox(parent);
    d.month->setObjectName(QString::fromLatin1(monthName));
    d.month->setEditable(false);
    d.day = NewBox(parent, dayName);
    d.udYear = new UpDownSpinner(d.year, parent);
    d.udYear->setObjectName(QString::fromLatin1(udYearName));
    d.udDay = new UpDownSpinner(d.day, parent);
    d.udDay->setObjectName(QString::fromLatin1(udDayName));
    d.year->setFixedWidth(TwipsToPixels(720));
    d.day->setFixedWidth(TwipsToPixels(480));
    d.month->setFixedWidth(TwipsToPixels(960));
    return d;
}

QHBoxLayout* DateRow(const DateFields& d) {
    // Made without a parent: the addLayout call that places the row hands it to the panel's
    // layout.
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(d.year);
    row->addWidget(d.udYear);
    row->addSpacing(6);
    row->addWidget(d.month);
    row->addSpacing(6);
    row->addWidget(d.day);
    row->addWidget(d.udDay);
    row->addStretch(1);
    return row;
}

bool CheckWhole(QWidget* owner, const QLineEdit* box, const char* what) {
    if (WholeNumber(platform::ToFileText(box->text()))) {
        return true;
    }
    ShowEditorInfo(owner, std::string(what) + " must be a whole number");
    return false;
}

std::int16_t WholeOf(const QLineEdit* box) {
    // The 0 is reached only for a text that CheckWhole would have refused, so the checks belong
    // before any use of this.
    return WholeNumber(platform::ToFileText(box->text())).value_or(0);
}

}  // namespace

CalHeaderPanel::CalHeaderPanel(QWidget* parent) : QWidget(parent) {
    txtModel = NewBox(this, "txtModel");
    txtModel->setReadOnly(true);
    txtSerial = NewBox(this, "txtSerial");
    txtCalNo = NewBox(this, "txtCalNo");
    txtComment = NewBox(this, "txtComment");
    cal = NewDate(this, "txtCalYear", "cmbCalMonth", "txtCalDay", "udCalYear", "udCalDay");
    due = NewDate(this, "txtDueYear", "cmbDueMonth", "txtDueDay", "udDueYear", "udDueDay");

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NewLabel(this, "lblModel", "Model Number"), 0, 0);
    layout->addWidget(txtModel, 0, 1);
    layout->addWidget(NewLabel(this, "lblSerial", "Serial Number"), 1, 0);
    layout->addWidget(txtSerial, 1, 1);
    layout->addWidget(NewLabel(this, "lblCalNo", "Calibration Number"), 2, 0);
    layout->addWidget(txtCalNo, 2, 1);
    layout->addWidget(NewLabel(this, "lblCalDate", "Calibration Date"), 3, 0);
    layout->addLayout(DateRow(cal), 3, 1);
    layout->addWidget(NewLabel(this, "lblDueDate", "Calibration Due Date "), 4, 0);
    layout->addLayout(DateRow(due), 4, 1);
    layout->addWidget(NewLabel(this, "lblComment", "Comment"), 5, 0);
    layout->addWidget(txtComment, 5, 1);
    layout->setColumnStretch(1, 1);

    // textChanged also fires for text set by the program, so loading a serial number updates the
    // window title as typing does.
    connect(txtSerial, &QLineEdit::textChanged, this, [this] { emit TitleChanged(Title()); });
    // activated reports only a pick by the user. A month set by SetMonthText does not start
    // MonthPicked, so a loaded day is shown as it was read.
    connect(cal.month, &QComboBox::activated, this, [this] { cal.MonthPicked(); });
    connect(due.month, &QComboBox::activated, this, [this] { due.MonthPicked(); });
}

void CalHeaderPanel::InitDateControls() {
    FillMonthChooser(cal.month);
    FillMonthChooser(due.month);
    for (const DateFields* d : {&cal, &due}) {
        // Ranges come before positions, because SetPosition clamps to the range in force at that
        // moment.
        d->udYear->SetRange(1904, 2037);
        d->udDay->SetRange(1, 31);
        d->udDay->SetPosition(1);
    }
    cal.udYear->SetPosition(2000);
    due.udYear->SetPosition(2001);
}

void CalHeaderPanel::ShowFields(const std::string& model, const std::string& serial,
                                const cifCaldata& calData) {
    // The model is set before the serial number: changing the latter sends out the title, which is
    // built from both boxes.
    txtModel->setText(platform::FromFileText(model));
    txtSerial->setText(platform::FromFileText(serial));
    txtCalNo->setText(platform::FromFileText(calData.CalibrationNumber()));
    std::int16_t iYear = 0;
    std::int16_t iDay = 0;
    std::string stMonth;
    // The same three variables serve both dates, so the calibration date must be shown before the
    // due date is fetched.
    calData.GetCalDate(iYear, stMonth, iDay);
    cal.Show(iYear, stMonth, iDay);
    calData.GetDueDate(iYear, stMonth, iDay);
    due.Show(iYear, stMonth, iDay);
    txtComment->setText(platform::FromFileText(calData.Comment()));
}

void CalHeaderPanel::LockSerial() {
    QPalette pal = txtSerial->palette();
    // The box takes the button colour as its background, so the user can see that it is locked.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    txtSerial->setPalette(pal);
    txtSerial->setReadOnly(true);
}

QString CalHeaderPanel::Title() const {
    return EditorTitle(txtModel->text(), txtSerial->text());
}

std::string CalHeaderPanel::Model() const {
    return platform::ToFileText(txtModel->text());
}

std::string CalHeaderPanel::Serial() const {
    return platform::ToFileText(txtSerial->text());
}

bool CalHeaderPanel::CheckForSave(QWidget* owner) const {
    // Blanks alone are no serial number: the listing would show it empty.
    if (TrimBlanks(Serial()).empty()) {
        ShowEditorInfo(owner, "Please input serial number");
        return false;
    }
    // A dot would give the file an extension, and the listing would never
    // show it.
    const std::string fileName = CalFileName(Serial());
    // The finished name is tested, not the whole serial number, so characters ahead of the last
    // five do no harm.
    if (!platform::IsSafeFileName(fileName) || fileName.find('.') != std::string::npos) {
        ShowEditorInfo(owner,
                       "This serial number cannot be used: its last five characters do not make "
                       "a valid file name (no \\ / : * ? \" < > | and no dot)");
        return false;
    }
    // The chain stops at the first box that fails, so the user gets one message at a time.
    return CheckWhole(owner, cal.year, "The year of the Calibration Date") &&
           CheckWhole(owner, cal.day, "The day of the Calibration Date") &&
           CheckWhole(owner, due.year, "The year of the Calibration Due Date") &&
           CheckWhole(owner, due.day, "The day of the Calibration Due Date");
}

void CalHeaderPanel::StoreInto(cifCaldata& calData) const {
    // Expects CheckForSave to have passed; it asks nothing itself and would store an unreadable
    // year or day as 0.
    calData.SetModelNumber(Model());
    calData.SetSerialNumber(Serial());
    calData.SetCalibrationNumber(platform::ToFileText(txtCalNo->text()));
    calData.SetComment(platform::ToFileText(txtComment->text()));
    calData.SetCalDate(WholeOf(cal.year), platform::ToFileText(cal.month->currentText()),
                       WholeOf(cal.day));
    calData.SetDueDate(WholeOf(due.year), platform::ToFileText(due.month->currentText()),
                       WholeOf(due.day));
}

std::string CalHeaderPanel::FilePath() const {
    // Built from the boxes at each call, so the path follows the serial number as it reads now.
    // Serial numbers with the same last five characters share one path within a model.
    return platform::JoinPath(ModelFolderPath(gCalibrationDir, Model()), CalFileName(Serial()));
}

// ---------------------------------------------------------------------------

CellEditor::CellEditor(TableGrid* grid, QLineEdit* box, QWidget* form)
    : QObject(form), grid_(grid), box_(box), form_(form) {
    box_->hide();
    // Lets eventFilter see the keys of the box before the box handles them.
    box_->installEventFilter(this);
    connect(grid_, &TableGrid::KeyTyped, this, [this](int code) {
        // Typing opens the box from column 1 on; column 0 can still be opened by a double-click,
        // if canEdit allows it.
        if (grid_->CurrentCol() >= 1) {
            EditCell(code);
        }
    });
    // Code 32 stands for no typed character here: EditCell then shows the cell's present text.
    connect(grid_, &TableGrid::CellDoubleClicked, this, [this] { EditCell(32); });
    // Returning to the grid or leaving the current cell stores an open edit; Commit does nothing
    // when none is open.
    connect(grid_, &TableGrid::GotFocus, this, &CellEditor::Commit);
    connect(grid_, &TableGrid::CurrentCellLeft, this, &CellEditor::Commit);
}

bool CellEditor::IsEditing() const {
    // Row 0 is the heading and -1 means no edit, so 1 is the lowest row that can be open.
    return row_ >= 1;
}

void CellEditor::EditCell(int code) {
    const int row = grid_->CurrentRow();
    const int col = grid_->CurrentCol();
    // Without a canEdit callback all columns may be edited.
    if (row < 1 || col < 0 || (canEdit && !canEdit(col))) {
        return;
    }
    // item() does not count the heading row, while the grid's own numbering does, hence the -1. A
    // cell without an item takes the grid's font.
    const QTableWidgetItem* cell = grid_->item(row - 1, col);
    box_->setFont(cell ? cell->font() : grid_->font());
    const std::string shown = grid_->TextMatrix(row, col);
    const std::string edit = editText ? editText(row, col, shown) : shown;
    // Codes 0 to 32 keep the text for editing, while a printable one replaces it: 53 opens the box
    // with just "5". A negative code is taken by its absolute value.
    if (code >= 0 && code <= 32) {
        box_->setText(platform::FromFileText(edit));
    } else {
        box_->setText(QString(QChar(static_cast<char16_t>(code < 0 ? -code : code))));
    }
    box_->setCursorPosition(static_cast<int>(box_->text().size()));
    // A current cell scrolled out of sight is brought into view first, so
    // that the box lies over it and not over the scroll bar or the buttons.
    grid_->scrollTo(grid_->currentIndex());
    const QRect rect = grid_->CellRect(row, col, form_);
    box_->setGeometry(rect);
    row_ = row;
    col_ = col;
    // The box must be visible before it is given the focus, since a hidden widget does not receive
    // it.
    box_->show();
    box_->raise();
    box_->setFocus();
    if (placed) {
        placed(rect);
    }
    // Asked for again in case the placed callback moved the focus elsewhere.
    box_->setFocus();
}

void CellEditor::Commit() {
    if (!IsEditing()) {
        return;
    }
    const int row = row_;
    const int col = col_;
    // Cleared before the grid is written and the box hidden, because both can move focus or send
    // signals that lead back here; the nested call then finds no edit and returns.
    row_ = -1;
    col_ = -1;
    const std::string entered = platform::ToFileText(box_->text());
    const std::string text = storeText ? storeText(row, col, entered) : entered;
    // Written to the remembered cell, not the current one, which may already have moved when
    // CurrentCellLeft arrives.
    grid_->SetTextMatrix(row, col, text);
    box_->hide();
    if (hidden) {
        hidden();
    }
}

void CellEditor::Abandon() {
    // Has to come before the focus moves: GotFocus is tied to Commit, which would otherwise store
    // the text being thrown away.
    row_ = -1;
    col_ = -1;
    box_->hide();
    if (hidden) {
        hidden();
    }
    grid_->setFocus();
}

void CellEditor::MoveRow(int delta) {
    grid_->setFocus();
    // The focus change normally commits already, and this call is then without effect; it covers
    // the case where no focus signal came.
    Commit();
    // Pending events are handled before the current cell is read, so the step starts from where
    // the grid then stands.
    QCoreApplication::processEvents();
    const int row = grid_->CurrentRow();
    const int col = grid_->CurrentCol();
    // Rows() counts the heading, so with 4 rows the last is 3 and Down stays there; Up stops at
    // row 1 and does not reach the heading.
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
            // Returning true keeps the key from going further; otherwise Escape or Return could
            // also close a dialog around the box.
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
            // Other keys, such as Left, Right and the characters, go on to the box.
            return QObject::eventFilter(watched, event);
    }
}

// ---------------------------------------------------------------------------

bool SaveCalDataFile(QWidget* owner, cifCaldata& data, const std::string& path) {
    const platform::Result saved = data.SaveCalibrationDataToFile(path);
    if (saved.ok) {
        return true;
    }
    std::string text = "The calibration data could not be saved.";
    if (!saved.message.empty()) {
        text += "\n" + saved.message;
    }
    platform::ShowMessage(owner, text, kAppTitle, platform::MsgButtons::Ok,
                          platform::MsgIcon::Critical);
    return false;
}

bool RunEditorOk(QWidget* owner, CellEditor& cells, const CalHeaderPanel& header, cifCaldata& data,
                 const std::function<void()>& storeTable) {
    // The order matters. The open cell goes into the grid first, so that storeTable finds it
    // there. The header is checked before anything is stored, so a refusal leaves the data object
    // as it was, though the cell stays committed. When only the save fails, the object already
    // holds the new values.
    cells.Commit();
    if (!header.CheckForSave(owner)) {
        return false;
    }
    header.StoreInto(data);
    if (storeTable) {
        storeTable();
    }
    return SaveCalDataFile(owner, data, header.FilePath());
}
