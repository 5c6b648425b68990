// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every calibration data class shares: the five text properties, the two
// dates, the six header lines of a calibration file, the loading loop with its
// header rules, "NEW" with the model's template file, and saving the whole file
// at once. A model class adds its table(s) and its file body through the hooks
// below.
//
// File rules kept here:
// - A file is read whole first; when it cannot be read the load fails and the
//   object is left exactly as it was. Lines are taken whole (ReadTextLine), so
//   values holding a comma survive.
// - Loading does not empty the object first: what the file does not mention
//   keeps its value (the tabbed editor loads a file over the template).
// - Saving builds every line and then replaces the file in one go; on failure
//   the old file is byte-identical and the failure is returned.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "caldata/cifCaldata.h"
#include "platform/Result.h"
#include "platform/TextFile.h"

// One page of text cells with a fixed number of columns and as many rows as it
// is given (no 51-row limit). Cells outside the stored rows read as "".
class CalTable {
public:
    explicit CalTable(int cols, int rows = 51);

    int Cols() const { return cols_; }
    // Rows held, filled or not.
    int Size() const { return static_cast<int>(cells_.size() / static_cast<size_t>(cols_)); }
    // Rows from row 0 up to the first whose column 0 is empty.
    int UsedRows() const;

    const std::string& Cell(int row, int col) const;
    // Grows the table when the row lies beyond it; ignored for a negative row
    // or a column outside the table.
    void SetCell(int row, int col, std::string text);
    // Empties every cell (the rows stay).
    void Clear();
    // Makes room for `rows` rows in all, so a long table read row by row is
    // not moved as it grows.
    void Reserve(int rows);

    // The cells of one row joined by tabs, as the grid takes a row.
    std::string TabJoinedRow(int row) const;

private:
    int cols_;
    std::vector<std::string> cells_;  // row by row, cols_ cells each
};

// The text of a file as it is written: lines added in turn, each ended by
// CR LF, in one string that grows as they come.
class LineWriter {
public:
    void AddLine(std::string_view line) {
        text_ += line;
        EndLine();
    }
    // The text so far: a line built piece by piece is appended to it and then
    // ended with EndLine().
    std::string& Text() { return text_; }
    void EndLine() { text_ += "\r\n"; }
    // Makes room for `bytes` more.
    void Reserve(size_t bytes) { text_.reserve(text_.size() + bytes); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The text right-aligned in a field: blanks added on the left; a longer text
// is written whole.
std::string RightAlign(std::string_view text, size_t width);

// The same appended to `out`, without a text of its own.
void AppendRightAligned(std::string& out, std::string_view text, size_t width);

// The lines of `text` before the first that starts with "!" (a section's end
// line): at most the rows a section read from there can have.
int LinesBeforeEndLine(std::string_view text);

// The cells of a "*" row line: the line without its first character, cut into
// the fields between its colons (each trimmed, so an empty cell stays empty)
// when the line has a colon, else into blank-separated words (rows written by
// hand with blanks only). Tabs, line breaks and the other control characters
// the word splitting takes for blanks are blanks in a field too, so no cell
// ever holds a tab (which would shift the cells of the grid's tab-joined rows)
// or a line break (which would break the saved file).
std::vector<std::string> SplitRowLine(std::string_view line);
// One field of a row line into `field`: blanks and control characters trimmed
// at both ends; inside it a CR LF pair is one blank and every other control
// character a blank.
void AssignRowField(std::string& field, std::string_view raw);
// Whether a character counts as a blank in a row line (blank, tab, CR, LF,
// NUL, backspace, vertical tab, form feed).
inline bool IsRowBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == 8 || c == 11 ||
           c == 12;
}
// The same into `fields`, reusing its strings, and only the first `maxFields`
// cells; returns how many it stored (entries beyond that are left as they
// were).
size_t SplitRowLine(std::string_view line, std::vector<std::string>& fields, size_t maxFields);
// The same as views into `line` for the usual row: colons between the cells
// and no blank but " " inside one. kNotPlain for any other row (SplitRowLine
// reads it).
constexpr size_t kNotPlain = static_cast<size_t>(-1);
size_t SplitPlainRowLine(std::string_view line, std::vector<std::string_view>& fields,
                         size_t maxFields);

// The date form of a file: year digits, month number and day as two digits
// each ("20050112"; a new object's year 0, empty month, day 0 give "00000").
// A year of fewer than four characters that would not read back as itself is
// written with leading zeros ("00020112" for the year 2).
std::string EncodeCalDate(std::int16_t year, const std::string& month, std::int16_t day);
// Reads a date value by positions: the first four characters spell the year,
// characters 5 and 6 the month number, the last two the day.
void DecodeCalDate(std::string_view value, std::int16_t& year, std::string& month,
                   std::int16_t& day);

class CalDataBase : public cifCaldata {
public:
    std::string Path() const override { return path_; }
    void SetPath(const std::string& text) override { path_ = text; }
    std::string ModelNumber() const override { return modelNumber_; }
    void SetModelNumber(const std::string& text) override { modelNumber_ = text; }
    std::string SerialNumber() const override { return serialNumber_; }
    void SetSerialNumber(const std::string& text) override { serialNumber_ = text; }
    std::string CalibrationNumber() const override { return calibrationNumber_; }
    void SetCalibrationNumber(const std::string& text) override { calibrationNumber_ = text; }
    std::string Comment() const override { return comment_; }
    void SetComment(const std::string& text) override { comment_ = text; }

    void GetCalDate(std::int16_t& iYear, std::string& stMonth, std::int16_t& iDay) const override;
    void SetCalDate(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) override;
    void GetDueDate(std::int16_t& iYear, std::string& stMonth, std::int16_t& iDay) const override;
    void SetDueDate(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) override;

    // "NEW" in any letter case calls SetInitialDefaultData and opens no file.
    platform::Result LoadCalibrationDataFromFile(const std::string& stPath) override;
    void LoadCalibrationDataFromBytes(std::string bytes) override;
    platform::Result SaveCalibrationDataToFile(const std::string& stPath) override;
    // Loads "Temp" + the model number from the first template folder that has it.
    platform::Result SetInitialDefaultData() override;

    // Single-page defaults; multi-page models override them.
    std::string GetCalPageName(std::int16_t iPage) override;
    std::string GetCalPageSerial(std::int16_t iPage) override;
    void SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) override;
    std::int16_t GetCalPageCount() override { return 1; }

    // Every byte SaveCalibrationDataToFile writes.
    std::string FileContents() const;

    // The template file of the model, or "" when no template folder has it.
    std::string FindTemplateFile() const;

protected:
    explicit CalDataBase(std::string ownModelNumber);

    // Called once before the lines of a file are read.
    virtual void BeginBodyRead() {}
    // A header line whose field name (upper-cased) is none of the six header
    // fields. `lines` is positioned after the header line, so a page line can
    // read the rows that follow it. True when the model took the line.
    virtual bool OnHeaderField(const std::string& upperName, const std::string& value,
                               platform::TextItemReader& lines);
    // Any line that is not a header line (a row line, a "!" line, anything
    // else); `lines` as above.
    virtual void ReadBodyLine(const std::string& line, platform::TextItemReader& lines);
    // Called once after the last line of a file.
    virtual void EndBodyRead() {}
    // Adds the body lines, written after the six header lines.
    virtual void WriteBody(LineWriter& out) const = 0;

    // Scratch fields for splitting row lines while a file is read, kept so
    // the rows of a long file reuse them.
    std::vector<std::string> rowFields_;
    std::vector<std::string_view> rowViews_;

private:
    platform::Result LoadFile(const std::string& path);
    void ReadLines(platform::TextItemReader& reader);
    void ReadHeaderLine(const std::string& line, platform::TextItemReader& lines);

    std::string ownModelNumber_;
    std::string path_;
    std::string modelNumber_;
    std::string serialNumber_;
    std::string calibrationNumber_;
    std::string comment_;
    std::int16_t calYear_ = 0;
    std::string calMonth_;
    std::int16_t calDay_ = 0;
    std::int16_t dueYear_ = 0;
    std::string dueMonth_;
    std::int16_t dueDay_ = 0;
};
