#pragma once
// What the two calibration editors share: the header fields with their date
// spinners and month choosers, the window title rule, the in-cell edit box
// over the grid, and the OK step (check, store, save).

#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class cifCaldata;
class TableGrid;

// "Editing calibraition data (" + model + " - " + serial + ")"
QString EditorTitle(const QString& model, const QString& serial);

// The value of a box that must hold a whole number: digits with an optional
// sign and blanks around them, within the 16-bit range. Nothing otherwise.
std::optional<std::int16_t> WholeNumber(std::string_view text);

// The month choosers' entries, "JAN" to "DEC".
void FillMonthChooser(QComboBox* chooser);
// Selects `month` when it is one of the twelve abbreviations; any other text
// (also an empty one) leaves the chooser empty, and it then reads back "".
void SetMonthText(QComboBox* chooser, const std::string& month);

// Every message of the editors: captioned with the application title, an OK
// button and the information icon.
void ShowEditorInfo(QWidget* owner, const std::string& text);

// An up-down spinner attached to a text box: its arrows step the number in
// the box by one within [minimum, maximum]. Setting the position writes the
// box too.
class UpDownSpinner : public QWidget {
    Q_OBJECT

public:
    UpDownSpinner(QLineEdit* buddy, QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    int Position() const { return pos_; }
    void SetPosition(int position);
    // What an arrow does: +1 (up) or -1 (down) from the number in the box
    // (from the position when the box holds no whole number), kept in range.
    void Step(int delta);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

private:
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
};

// One date: year box, month chooser, day box and their spinners. Picking a
// month limits the day to the days of that month in the year of the box.
struct DateFields {
    QLineEdit* year = nullptr;
    QComboBox* month = nullptr;
    QLineEdit* day = nullptr;
    UpDownSpinner* udYear = nullptr;
    UpDownSpinner* udDay = nullptr;

    // Runs when the user picks a month.
    void MonthPicked() const;
    void Show(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) const;
};

// The header fields of a calibration editor with their labels, laid out in a
// grid. The controls carry the names the program and its tests know them by:
// txtModel, txtSerial, txtCalNo, txtCalYear, cmbCalMonth, txtCalDay,
// udCalYear, udCalDay, txtDueYear, cmbDueMonth, txtDueDay, udDueYear,
// udDueDay, txtComment.
class CalHeaderPanel : public QWidget {
    Q_OBJECT

public:
    explicit CalHeaderPanel(QWidget* parent = nullptr);

    // Month lists, spinner ranges (years 1904 to 2037, days 1 to 31) and their
    // starting positions (calibration year 2000, due year 2001, days 1).
    void InitDateControls();
    // txtModel and the fields from the data object; txtSerial gets `serial`.
    void ShowFields(const std::string& model, const std::string& serial, const cifCaldata& calData);
    // An existing file is edited: the serial number cannot be changed.
    void LockSerial();

    QString Title() const;
    std::string Model() const;
    std::string Serial() const;

    // The checks of OK before anything is stored; each refusal tells the user
    // and returns false: an empty serial number, a serial number that gives
    // no usable file name, year and day boxes without whole numbers.
    bool CheckForSave(QWidget* owner) const;
    // Model, serial and calibration numbers, comment and both dates into the
    // data object. Only after CheckForSave.
    void StoreInto(cifCaldata& calData) const;
    // gCalibrationDir / model / "SN" + last five characters of the serial.
    std::string FilePath() const;

    QLineEdit* txtModel = nullptr;
    QLineEdit* txtSerial = nullptr;
    QLineEdit* txtCalNo = nullptr;
    QLineEdit* txtComment = nullptr;
    DateFields cal;
    DateFields due;

signals:
    void TitleChanged(const QString& title);
};

// The in-cell edit box of a grid. An edit starts on a typed character or a
// double-click (EditCell), the box lies over the cell, and it ends by a
// commit (the grid gets the focus or its current cell moves, or the window
// calls Commit) or by Escape. The hooks give the model-specific parts.
class CellEditor : public QObject {
    Q_OBJECT

public:
    // `box` lies in `form`, a parent of the grid as well.
    CellEditor(TableGrid* grid, QLineEdit* box, QWidget* form);

    // May an edit start in this column (grid numbering)?
    std::function<bool(int col)> canEdit;
    // The text to edit for a cell's shown text (row, col in grid numbering).
    std::function<std::string(int row, int col, const std::string& shown)> editText;
    // The cell's new shown text for the entered text.
    std::function<std::string(int row, int col, const std::string& entered)> storeText;
    // After the box has been placed over the cell (e.g. to put a unit chooser
    // beside it); and after the box has been hidden.
    std::function<void(const QRect& cell)> placed;
    std::function<void()> hidden;

    void EditCell(int code);
    // Stores the box's text into the cell being edited and hides the box;
    // nothing when no edit is running.
    void Commit();
    bool IsEditing() const;
    int EditRow() const { return row_; }
    int EditCol() const { return col_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Abandon();
    void MoveRow(int delta);

    TableGrid* grid_;
    QLineEdit* box_;
    QWidget* form_;
    int row_ = -1;
    int col_ = -1;
};

// Saves the data object to `path`. A failure is shown to the user (captioned
// with the application title) and gives false; the file is then unchanged.
bool SaveCalDataFile(QWidget* owner, cifCaldata& data, const std::string& path);

// The OK step of an editor: commit a running edit, check the header, store
// the header, `storeTable` hands the grid to the data object, save. True when
// saved (the window may close); false leaves everything open as it was.
bool RunEditorOk(QWidget* owner, CellEditor& cells, const CalHeaderPanel& header, cifCaldata& data,
                 const std::function<void()>& storeTable);
