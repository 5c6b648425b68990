// SPDX-License-Identifier: GPL-3.0-or-later

#include "station/StationRecord.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"
#include "history/HistoryStore.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

namespace {

// A record line holds at most 30 words; the list has room for 32.
constexpr size_t kLineWords = 32;
constexpr size_t kMaxLineWords = 30;
// The due date value is read as day, month and year.
constexpr size_t kDateWords = 3;

std::string TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return std::string(s);
}

// Cut at the first NUL, blanks removed at both ends.
std::string CutAtNulTrimmed(std::string_view s) {
    const size_t nul = s.find('\0');
    if (nul != std::string_view::npos) {
        s = s.substr(0, nul);
    }
    return TrimBlanks(s);
}

// The number at the start of a word, written plainly ("15" for "15", "0" for
// a word that is no number).
std::string PlainNumber(std::string_view word) {
    return PlainDecimal(NumericValue(word));
}

// A number of a box as a 16-bit integer: rounded to the nearest whole number
// (halves to even); nothing outside the 16-bit range.
std::optional<std::int16_t> ToInt16(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

}  // namespace

namespace {

// The separators of a line's words: the blank and what SplitWords reads as
// one (NUL, tab, CR, LF, backspace, vertical tab, form feed).
bool IsWordSeparator(char c) {
    return c == ' ' || c == '\0' || c == '\t' || c == '\r' || c == '\n' || c == 8 || c == 11 ||
           c == 12;
}

// The words of a line as SplitWords gives them (at most 30), as views into
// the line: a record file holds thousands of lines, so nothing is copied.
size_t LineWords(std::string_view line, std::array<std::string_view, kLineWords>& words) {
    size_t count = 0;
    size_t i = 0;
    const size_t n = line.size();
    while (count < kMaxLineWords) {
        while (i < n && IsWordSeparator(line[i])) {
            ++i;
        }
        if (i == n) {
            break;
        }
        const size_t start = i;
        while (i < n && !IsWordSeparator(line[i])) {
            ++i;
        }
        words[count++] = line.substr(start, i - start);
    }
    return count;
}

// The next line of a record file, as the program's text files are read line
// by line (TextItemReader::ReadTextLine): leading blanks skipped, the line
// ending at LF or CR LF, a comma or a double quote an ordinary character.
// Views into the file's bytes, nothing copied.
std::string_view NextTextLine(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && rest[start] == ' ') {
        ++start;
    }
    size_t end = start;
    while (end < rest.size() && rest[end] != '\n' &&
           !(rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n')) {
        ++end;
    }
    const std::string_view line = rest.substr(start, end - start);
    if (end < rest.size() && rest[end] == '\r') {
        ++end;
    }
    if (end < rest.size() && rest[end] == '\n') {
        ++end;
    }
    rest.remove_prefix(end);
    return line;
}

}  // namespace

void ParseRecordLine(std::string_view line, std::string& label, std::string& value) {
    // The words and their labels as SplitWords into a list of 32 gives them:
    // entries after the last word are empty.
    std::array<std::string_view, kLineWords> w{};
    const size_t count = LineWords(line, w);
    size_t first = 1;  // index of the value's first word
    const auto join = [&](size_t n) {
        label.assign(w[0]);
        for (size_t k = 1; k < n; ++k) {
            label += ' ';
            label.append(w[k]);
        }
    };
    if (w[0] == "MODEL" || w[0] == "SERIAL") {
        join(2);
        first = 2;
    } else if (w[0] == "ADDRESS") {
        if (w[1] == "TYPE") {
            label = "ADDRESS TYPE";
            first = 2;
        } else {
            label = "ADDRESS";
        }
    } else if (w[0] == "CAL") {
        if (w[1] == "DATA") {
            label = "CAL DATA";
            first = 2;
        } else {
            join(3);
            first = 3;
        }
    } else {
        join(1);
    }
    // The remaining words (none holds a blank), joined by single blanks.
    value.clear();
    for (size_t i = first; i < count; ++i) {
        if (!value.empty()) {
            value += ' ';
        }
        value.append(w[i]);
    }
}

InstrumentRecord EmptyRecord() {
    InstrumentRecord r;
    r.AddressType = "NONE";
    r.DueDay = "1";
    r.DueMonth = "JAN";
    r.DueYear = "2000";
    return r;
}

std::optional<RecordDate> RecordDueDate(const InstrumentRecord& record) {
    const std::optional<std::int16_t> year = ToInt16(NumericValue(record.DueYear));
    const std::optional<std::int16_t> day = ToInt16(NumericValue(record.DueDay));
    if (!year || !day) {
        return std::nullopt;
    }
    return RecordDate{*year, GetMonthNumber(record.DueMonth), *day};
}

bool HasValidDueDate(const InstrumentRecord& record) {
    const std::optional<RecordDate> date = RecordDueDate(record);
    // Years before 1 (there is no year 0) and beyond four digits are in no
    // calendar the stations' software reads.
    return date && date->year >= 1 && date->year <= 9999 &&
           IsValidDate(date->year, date->month, date->day);
}

std::string DueDateText(const InstrumentRecord& record) {
    return TrimBlanks(record.DueDay) + " " + TrimBlanks(record.DueMonth) + " " +
           TrimBlanks(record.DueYear);
}

std::vector<std::string> RecordLines(const InstrumentRecord& r) {
    return {
        "MODEL NUMBER " + r.ModelNumber,
        "SERIAL NUMBER " + r.SerialNumber,
        "ADDRESS TYPE " + r.AddressType,
        "ADDRESS " + r.Address,
        "STATION " + r.Station,
        "OPTIONS " + r.Options,
        "AVAILABILITY " + r.Availability,
        "CAL DUE DATE " + DueDateText(r),
        "ASSET " + r.Asset,
        "TRACE " + r.Trace,
        "COMMENT " + r.Comment,
        "CAL DATA " + r.CalData,
    };
}

std::string RecordModelNumber(std::string_view model) {
    std::string label;
    std::string value;
    ParseRecordLine("MODEL NUMBER " + std::string(model), label, value);
    return value;
}

bool IsRecordFileName(std::string_view model) {
    // Windows drops blanks and dots at the end of a name.
    std::string_view stem = model;
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) {
        stem.remove_suffix(1);
    }
    return platform::IsSafeFileName(model) && ToUpperAscii(stem) != "INDEX" &&
           !platform::IsOwnTempFileName(RecordFileName(model));
}

std::string CleanModelNumber(std::string_view model) {
    if (model.substr(0, 2) == "QX") {
        model.remove_prefix(std::min<size_t>(3, model.size()));
    }
    constexpr std::string_view kOption = "Opt001";
    if (model.size() >= kOption.size() && model.substr(model.size() - kOption.size()) == kOption) {
        model.remove_suffix(kOption.size());
    }
    return RecordModelNumber(model);
}

std::string RecordFileName(std::string_view model) {
    return platform::HostFileName(model);
}

bool IsRecordFileOf(std::string_view fileName, std::string_view model) {
    return !model.empty() && (fileName == RecordFileName(model) || fileName == model);
}

RecordSaveResult SaveInstrumentRecord(const std::string& stationFolder,
                                      const InstrumentRecord& record, const std::string& fileName) {
    if (!HasValidDueDate(record)) {
        return {RecordSaveOutcome::InvalidDate, "The due date is not a valid date."};
    }
    InstrumentRecord written = record;
    written.ModelNumber = RecordModelNumber(record.ModelNumber);
    if (!IsRecordFileName(record.ModelNumber) || !IsRecordFileName(written.ModelNumber)) {
        return {RecordSaveOutcome::CannotSave,
                "The model number \"" + record.ModelNumber + "\" cannot name a record file."};
    }
    const std::string name = fileName.empty() ? RecordFileName(written.ModelNumber) : fileName;
    if (!IsRecordFileOf(name, written.ModelNumber)) {
        return {RecordSaveOutcome::CannotSave, "The file " + name +
                                                   " is not the record file of the model number " +
                                                   written.ModelNumber + "."};
    }
    // The record it replaces is kept in the history of the station data
    // directory (never inside the station folder).
    const platform::Result saved =
        history::ReplaceKeeping(history::RefInSubfolder(stationFolder, name),
                                platform::JoinCrLf(RecordLines(written)), history::Action::Save);
    if (!saved) {
        return {RecordSaveOutcome::CannotSave, saved.message};
    }
    return {};
}

bool ReadInstrumentRecord(const std::string& bytes, InstrumentRecord& record,
                          RecordLabelsSeen* seen) {
    if (bytes.empty()) {
        return false;
    }
    RecordLabelsSeen labels;
    InstrumentRecord r = record;
    std::string label;
    std::string value;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        ParseRecordLine(NextTextLine(rest), label, value);
        if (label == "MODEL NUMBER") {
            r.ModelNumber = value;
            labels.modelNumber = true;
        } else if (label == "SERIAL NUMBER") {
            r.SerialNumber = value;
            labels.serialNumber = true;
        } else if (label == "ADDRESS TYPE") {
            const std::string type = TrimTrailingBlanks(value);
            r.AddressType = type == "QX-IB" ? "GP-IB" : type.empty() ? "NONE" : type;
            labels.addressType = true;
        } else if (label == "ADDRESS") {
            r.Address = value;
            labels.address = true;
        } else if (label == "STATION") {
            r.Station = value;
            labels.station = true;
        } else if (label == "OPTIONS") {
            r.Options = value;
            labels.options = true;
        } else if (label == "AVAILABILITY") {
            r.Availability = value;
            labels.availability = true;
        } else if (label == "CAL DUE DATE") {
            if (value.empty()) {
                const InstrumentRecord none = EmptyRecord();
                r.DueYear = none.DueYear;
                r.DueMonth = none.DueMonth;
                r.DueDay = none.DueDay;
            } else {
                std::vector<std::string> parts(kDateWords);
                SplitWords(value, parts);
                r.DueYear = PlainNumber(parts[2]);
                r.DueMonth = CutAtNulTrimmed(parts[1]);
                r.DueDay = PlainNumber(parts[0]);
            }
            labels.dueDate = true;
        } else if (label == "ASSET") {
            r.Asset = value;
            labels.asset = true;
        } else if (label == "TRACE") {
            r.Trace = value;
            labels.trace = true;
        } else if (label == "COMMENT") {
            r.Comment = value;
            labels.comment = true;
        } else if (label == "CAL DATA") {
            r.CalData = value;
            labels.calData = true;
        }
    }
    record = std::move(r);
    if (seen != nullptr) {
        *seen = labels;
    }
    return true;
}

bool LoadInstrumentRecord(const std::string& path, InstrumentRecord& record,
                          RecordLabelsSeen* seen) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        return false;
    }
    return ReadInstrumentRecord(bytes, record, seen);
}
