// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/CalDataBase.h"

#include <cmath>
#include <utility>

#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SystemInfo.h"

namespace {

// Cell returns a reference, so a position outside the table needs an empty string that outlives
// the call.
const std::string kEmpty;

}  // namespace

// ---------------------------------------------------------------------------
// CalTable

CalTable::CalTable(int cols, int rows)
    : cols_(cols < 1 ? 1 : cols),
      cells_(static_cast<size_t>(rows < 0 ? 0 : rows) * static_cast<size_t>(cols_)) {}

// The first gap ends the count: with column 0 filled in rows 0, 1 and 3 the result is 2, whatever
// the other columns hold.
int CalTable::UsedRows() const {
    int n = 0;
    while (n < Size() && !cells_[static_cast<size_t>(n) * static_cast<size_t>(cols_)].empty()) {
        ++n;
    }
    return n;
}

// The reference points into the cell store, so it must not be kept across a SetCell that grows the
// table.
const std::string& CalTable::Cell(int row, int col) const {
    if (row < 0 || row >= Size() || col < 0 || col >= cols_) {
        return kEmpty;
    }
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
}

void CalTable::SetCell(int row, int col, std::string text) {
    if (row < 0 || col < 0 || col >= cols_) {
        return;
    }
    // With 4 columns and 51 rows, writing to row 60 takes the store from 204 to 244 cells, and
    // rows 51 to 59 come into being empty.
    if (row >= Size()) {
        // One flat store: growing by a row adds empty cells at its end, and
        // the store itself grows geometrically.
        cells_.resize((static_cast<size_t>(row) + 1) * static_cast<size_t>(cols_));
    }
    cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)] =
        std::move(text);
}

// Only capacity changes: Size() stays the same until SetCell reaches the new rows. A count no
// larger than the present size does nothing.
void CalTable::Reserve(int rows) {
    if (rows > Size()) {
        cells_.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols_));
    }
}

// A last line without a line break counts, and a final line break opens no further line: "*a\n*b"
// and "*a\n*b\n" both give 2, while "*a\n!\n*b" gives 1.
int LinesBeforeEndLine(std::string_view text) {
    int lines = 0;
    size_t at = 0;
    while (at < text.size() && text[at] != '!') {
        const size_t end = text.find('\n', at);
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    return lines;
}

// Afterwards UsedRows() is 0 while Size() is unchanged.
void CalTable::Clear() {
    for (auto& cell : cells_) {
        cell.clear();
    }
}

// Reads through Cell, so a row outside the table gives only the tabs between its empty cells.
std::string CalTable::TabJoinedRow(int row) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) {
        if (c > 0) {
            out += '\t';
        }
        out += Cell(row, c);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Helpers

std::string RightAlign(std::string_view text, size_t width) {
    std::string out;
    AppendRightAligned(out, text, width);
    return out;
}

void AppendRightAligned(std::string& out, std::string_view text, size_t width) {
    // The test must come before the subtraction, which is unsigned and would wrap round for a text
    // longer than the field.
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
    out += text;
}

void AssignRowField(std::string& field, std::string_view raw) {
    while (!raw.empty() && IsRowBlank(raw.front())) {
        raw.remove_prefix(1);
    }
    while (!raw.empty() && IsRowBlank(raw.back())) {
        raw.remove_suffix(1);
    }
    field.assign(raw.data(), raw.size());
    bool clean = true;
    for (char c : field) {
        // A plain blank may stay as it is; one of the other blank characters sends the field
        // through the slower rewrite below.
        if (c != ' ' && IsRowBlank(c)) {
            clean = false;
            break;
        }
    }
    if (clean) {
        return;  // the usual case: copied in one go
    }
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // The CR is dropped and the LF after it becomes the blank, so "a\r\nb" gives "a b". A CR
        // without an LF after it becomes a blank of its own.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;
        }
        out += IsRowBlank(raw[i]) ? ' ' : raw[i];
    }
    field = std::move(out);
}

size_t SplitRowLine(std::string_view line, std::vector<std::string>& fields, size_t maxFields) {
    if (!line.empty()) {
        // The row mark goes without a check of what it is; an empty line has none to remove.
        line.remove_prefix(1);
    }
    size_t count = 0;
    // Hands out the next slot and adds one only when the vector is too short, so strings left from
    // earlier rows are reused. Each reference is used up before the next call, since adding a slot
    // can move the strings.
    auto next = [&]() -> std::string& {
        if (fields.size() <= count) {
            fields.emplace_back();
        }
        return fields[count++];
    };
    if (line.find(':') == std::string_view::npos) {
        // Written by hand with blanks only: the words.
        for (std::string& word : SplitWords(line)) {
            if (count == maxFields) {
                break;
            }
            next() = std::move(word);
        }
        return count;
    }
    // "*1: :3" gives "1", "" and "3", and a colon at the end of the line adds an empty last field.
    // Once maxFields cells are stored, the rest of the line is ignored.
    while (count < maxFields) {
        const size_t colon = line.find(':');
        // Without a further colon, find gives npos and substr takes the whole rest as the last
        // field.
        AssignRowField(next(), line.substr(0, colon));
        if (colon == std::string_view::npos) {
            break;
        }
        line.remove_prefix(colon + 1);
    }
    return count;
}

// The views stay valid only as long as the text behind `line` is neither changed nor freed.
size_t SplitPlainRowLine(std::string_view line, std::vector<std::string_view>& fields,
                         size_t maxFields) {
    if (!line.empty()) {
        line.remove_prefix(1);
    }
    if (line.find(':') == std::string_view::npos) {
        return kNotPlain;
    }
    size_t count = 0;
    while (count < maxFields) {
        const size_t colon = line.find(':');
        std::string_view raw = line.substr(0, colon);
        while (!raw.empty() && IsRowBlank(raw.front())) {
            raw.remove_prefix(1);
        }
        while (!raw.empty() && IsRowBlank(raw.back())) {
            raw.remove_suffix(1);
        }
        for (char c : raw) {
            if (c != ' ' && IsRowBlank(c)) {
                // Entries stored for earlier cells of this row stay overwritten, so after
                // kNotPlain the contents of `fields` must not be used.
                return kNotPlain;  // AssignRowField makes it a blank
            }
        }
        if (fields.size() <= count) {
            fields.emplace_back();
        }
        fields[count++] = raw;
        if (colon == std::string_view::npos) {
            break;
        }
        line.remove_prefix(colon + 1);
    }
    return count;
}

std::vector<std::string> SplitRowLine(std::string_view line) {
    std::vector<std::string> fields;
    // The argument is evaluated first, so the split fills the vector before resize sets its
    // length. The cast of -1 is the largest size_t and so means no limit on the cells.
    fields.resize(SplitRowLine(line, fields, static_cast<size_t>(-1)));
    return fields;
}

std::string EncodeCalDate(std::int16_t year, const std::string& month, std::int16_t day) {
    const std::int16_t monthNumber = GetMonthNumber(month);
    // Two digits each; a negative day (from a hand-edited "-2") keeps its
    // sign in the two characters the reader takes.
    auto two = [](std::int16_t v) {
        return v >= 0 && v < 10 ? "0" + std::to_string(v) : std::to_string(v);
    };
    const std::string monthDay = two(monthNumber) + two(day);
    std::string written = std::to_string(year) + monthDay;
    // Decoding the text just written shows whether the reader would get the same date from it. A
    // new object's "00000" passes and keeps its short form.
    const DateParts back = DecodeHeaderDate(written);
    const bool readsBack = back.year == year && back.month == monthNumber && back.day == day;
    if (!readsBack && year > -1000 && year < 1000) {
        // The reader takes the year from the first four characters: a shorter
        // year ("2" from a hand-edited "1.50") is written with leading zeros
        // so it reads back as itself instead of taking digits of the month.
        std::string digits = std::to_string(year < 0 ? -year : year);
        // The year field is four characters wide with its sign: 2 becomes "0002" and -5 becomes
        // "-005". The range check above leaves at most three digits, so the unsigned subtraction
        // cannot wrap.
        digits.insert(0, (year < 0 ? 3 : 4) - digits.size(), '0');
        written = (year < 0 ? "-" : "") + digits + monthDay;
    }
    return written;
}

void DecodeCalDate(std::string_view value, std::int16_t& year, std::string& month,
                   std::int16_t& day) {
    const DateParts parts = DecodeHeaderDate(value);
    year = parts.year;
    // The object holds the month as a name, so the number is converted here; EncodeCalDate
    // converts it back.
    month = GetMonthName(parts.month);
    day = parts.day;
}

// ---------------------------------------------------------------------------
// CalDataBase

CalDataBase::CalDataBase(std::string ownModelNumber) : ownModelNumber_(std::move(ownModelNumber)) {}

void CalDataBase::GetCalDate(std::int16_t& iYear, std::string& stMonth, std::int16_t& iDay) const {
    iYear = calYear_;
    stMonth = calMonth_;
    iDay = calDay_;
}

// The parts are stored as given, with no check that they form a date.
void CalDataBase::SetCalDate(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) {
    calYear_ = iYear;
    calMonth_ = stMonth;
    calDay_ = iDay;
}

void CalDataBase::GetDueDate(std::int16_t& iYear, std::string& stMonth, std::int16_t& iDay) const {
    iYear = dueYear_;
    stMonth = dueMonth_;
    iDay = dueDay_;
}

void CalDataBase::SetDueDate(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) {
    dueYear_ = iYear;
    dueMonth_ = stMonth;
    dueDay_ = iDay;
}

std::string CalDataBase::GetCalPageName(std::int16_t) {
    return "";
}

std::string CalDataBase::GetCalPageSerial(std::int16_t) {
    return "";
}

void CalDataBase::SetCalPageSerial(std::int16_t, const std::string&) {}

// ReadHeaderLine does not look at the result, so a field that no model takes is passed over
// without an error.
bool CalDataBase::OnHeaderField(const std::string&, const std::string&, platform::TextItemReader&) {
    return false;
}

// A model without an override drops its body lines.
void CalDataBase::ReadBodyLine(const std::string&, platform::TextItemReader&) {}

platform::Result CalDataBase::LoadCalibrationDataFromFile(const std::string& stPath) {
    // The whole text must be the word: "data/new" is opened as a file.
    if (ToUpperAscii(stPath) == "NEW") {
        return SetInitialDefaultData();
    }
    return LoadFile(stPath);
}

std::string CalDataBase::FindTemplateFile() const {
    const std::string name = "Temp" + ownModelNumber_;
    for (const std::string& folder : platform::TemplateFolders()) {
        const std::string path = platform::JoinPath(folder, name);
        if (platform::IsFile(path)) {
            return path;
        }
    }
    return "";
}

platform::Result CalDataBase::SetInitialDefaultData() {
    const std::string path = FindTemplateFile();
    if (path.empty()) {
        // Lists each folder searched, so the message shows where a template could be put.
        std::string where;
        for (const std::string& folder : platform::TemplateFolders()) {
            where += where.empty() ? folder : ", " + folder;
        }
        return platform::Result::Fail("The template file Temp" + ownModelNumber_ +
                                      " was not found (looked in " + where + ").");
    }
    return LoadFile(path);
}

platform::Result CalDataBase::LoadFile(const std::string& path) {
    platform::TextItemReader reader{std::string()};
    if (platform::Result r = platform::OpenTextReader(path, reader); !r) {
        return r;
    }
    // The first change to the object happens in here, after the open has succeeded, so a failed
    // open leaves it untouched.
    ReadLines(reader);
    return platform::Result::Ok();
}

// Shares ReadLines with LoadFile, so bytes in memory follow the same rules as a file. With no file
// to open there is no failure to return.
void CalDataBase::LoadCalibrationDataFromBytes(std::string bytes) {
    platform::TextItemReader reader(std::move(bytes));
    ReadLines(reader);
}

void CalDataBase::ReadLines(platform::TextItemReader& reader) {
    BeginBodyRead();
    std::string line;
    // The hooks get the reader itself and may take further lines from it, so the end is tested
    // afresh on each pass and the loop goes on after whatever they took.
    while (!reader.AtEnd()) {
        reader.ReadTextLine(line);
        // The mark must be the very first character: an empty line, or one with a blank before the
        // "#", goes to ReadBodyLine.
        if (!line.empty() && line[0] == '#') {
            ReadHeaderLine(line, reader);
        } else {
            ReadBodyLine(line, reader);
        }
    }
    EndBodyRead();
}

void CalDataBase::ReadHeaderLine(const std::string& line, platform::TextItemReader& lines) {
    // Dropping one character is valid because ReadLines sends only lines that start with "#".
    const std::string text = TrimBlanks(TrimAtNull(std::string_view(line).substr(1)));
    // Colons become blanks in a copy, so "SER_NO:12" and "SER_NO : 12" both give the name SER_NO.
    // The value is cut from the unchanged text and keeps its later colons: "COMMENT : a:b" gives
    // "a:b".
    std::string spaced = text;
    for (char& c : spaced) {
        if (c == ':') {
            c = ' ';
        }
    }
    const std::vector<std::string> words = SplitWords(spaced);
    const std::string name = words.empty() ? "" : ToUpperAscii(words[0]);
    // Without a colon the value is empty, so "#SER_NO 12" empties the serial number.
    const size_t colon = text.find(':');
    const std::string value =
        colon == std::string::npos ? "" : TrimBlanks(std::string_view(text).substr(colon + 1));

    if (name == "MODEL_NO") {
        // The value in the line is not used: whatever model the file names, the object takes the
        // model number of its own class.
        modelNumber_ = ownModelNumber_;
    } else if (name == "SER_NO") {
        serialNumber_ = value;
    } else if (name == "CAL_DATE") {
        DecodeCalDate(value, calYear_, calMonth_, calDay_);
    } else if (name == "CAL_NO") {
        calibrationNumber_ = value;
    } else if (name == "DUE_DATE") {
        DecodeCalDate(value, dueYear_, dueMonth_, dueDay_);
    } else if (name == "COMMENT") {
        comment_ = value;
    } else {
        OnHeaderField(name, value, lines);
    }
}

std::string CalDataBase::FileContents() const {
    LineWriter out;
    // Uses the class's own model number, so a text given to SetModelNumber does not reach this
    // line.
    out.AddLine("#MODEL_NO : " + ownModelNumber_);
    out.AddLine("#SER_NO   : " + serialNumber_);
    out.AddLine("#CAL_DATE : " + EncodeCalDate(calYear_, calMonth_, calDay_));
    out.AddLine("#CAL_NO   : " + calibrationNumber_);
    out.AddLine("#DUE_DATE : " + EncodeCalDate(dueYear_, dueMonth_, dueDay_));
    out.AddLine("#COMMENT  : " + comment_);
    WriteBody(out);
    // Text() returns a reference to the writer's string; the move hands that string over without
    // copying a long file, and `out` is not used again.
    return std::move(out.Text());
}

// The path serves this call only; path_ is not changed by saving.
platform::Result CalDataBase::SaveCalibrationDataToFile(const std::string& stPath) {
    return platform::ReplaceFileContents(stPath, FileContents());
}
