// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One instrument record of a station: a text file named by the instrument's
// model number, exactly twelve lines, each a fixed label (ending with a
// blank) followed by the value, every line ended by CR LF, in this order:
//
//   MODEL NUMBER, SERIAL NUMBER, ADDRESS TYPE, ADDRESS, STATION, OPTIONS,
//   AVAILABILITY, CAL DUE DATE (day, month name, year: "15 MAR 2002"),
//   ASSET, TRACE, COMMENT, CAL DATA.
//
// The test stations' software reads these files, so the written bytes are
// fixed. Texts are 8-bit file text; the file name is the model number in the
// host's file-name encoding.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

// The fields of one record, as the instrument editor shows them. The due date
// is kept as its three parts: day and year as typed, the month as its name
// ("JAN".."DEC", or "" when none is chosen).
struct InstrumentRecord {
    std::string ModelNumber;
    std::string SerialNumber;
    std::string AddressType;
    std::string Address;
    std::string Station;
    std::string Options;
    std::string Availability;
    std::string DueDay;
    std::string DueMonth;
    std::string DueYear;
    std::string Asset;
    std::string Trace;
    std::string Comment;
    std::string CalData;
};

// What a record file that gives no line shows: every field empty, the
// address type "NONE" and the due date 1 JAN 2000 (as an empty "CAL DUE DATE"
// value gives it).
InstrumentRecord EmptyRecord();

// The address types the editor offers, in its order.
inline constexpr const char* kAddressTypes[] = {"GP-IB", "GPIO", "SERIAL", "NONE"};

// Splits one record line into its label and value: the line's words (at most
// 30, blanks, tabs and line breaks separating them); the label is
// "MODEL <w2>", "SERIAL <w2>", "ADDRESS TYPE" or "ADDRESS", "CAL DATA" or
// "CAL <w2> <w3>", or else the first word; the value is the words after the
// label joined by single blanks.
void ParseRecordLine(std::string_view line, std::string& label, std::string& value);

// The due date of the record as numbers: the numeric values of the day and
// year texts (rounded to whole numbers) and the month's number (0 when the
// month is no month name). Nothing when the day or the year lies outside the
// 16-bit range.
struct RecordDate {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
};
std::optional<RecordDate> RecordDueDate(const InstrumentRecord& record);

// Whether the due date is a real date: a year from 1 to 9999, a month name
// and a day of that month (29 FEB only in leap years).
bool HasValidDueDate(const InstrumentRecord& record);

// "CAL DUE DATE " line value: trimmed day, blank, trimmed month, blank,
// trimmed year.
std::string DueDateText(const InstrumentRecord& record);

// The twelve lines of the record file, without line ends. Values are written
// as they stand (no trimming), except the due date (DueDateText).
std::vector<std::string> RecordLines(const InstrumentRecord& record);

// A model number as a record file holds it and reading gives it back: its
// words joined by single blanks, none at either end. A record is named by its
// model number in this form, so its file name and its first line agree.
std::string RecordModelNumber(std::string_view model);

// Whether a model number can name a record file: a plain file name (no path
// separator, not "." or "..", no control character or character the file
// systems refuse), not "INDEX" in any letter case and with any blanks and
// dots after it (a Windows share drops those, so "INDEX." is the station's
// index file there), and not a name of this program's temporary files (a
// later save would remove it as a stale one).
bool IsRecordFileName(std::string_view model);

// The model number a calibration file's header gives, as a station records
// it: a leading "QX" drops the first three characters ("QX PW20A" gives
// "PW20A"); then a trailing "Opt001" is dropped; the rest as RecordModelNumber
// gives it.
std::string CleanModelNumber(std::string_view model);

// The name of the record file of `model` in the host's file-name encoding.
// Only for a model number IsRecordFileName takes.
std::string RecordFileName(std::string_view model);

// Whether the file named `fileName` (its bytes) is a record file of `model`:
// named by the model number in the host's encoding, or by the model number's
// own 8-bit bytes, as in a station folder copied from a Windows share.
bool IsRecordFileOf(std::string_view fileName, std::string_view model);

enum class RecordSaveOutcome {
    Saved,
    InvalidDate,  // the due date is no real date; nothing was written
    CannotSave,   // the file name is not usable or the file could not be written
};
struct RecordSaveResult {
    RecordSaveOutcome outcome = RecordSaveOutcome::Saved;
    std::string reason;  // why a CannotSave happened
};

// Checks the due date and writes the record file `fileName` of
// `stationFolder` (RecordFileName of the model number when empty), replacing
// an old one only once the new one is complete. The model number is written
// as RecordModelNumber gives it. A model number that IsRecordFileName refuses
// is never opened, nor a file name that is no record file of the model.
RecordSaveResult SaveInstrumentRecord(const std::string& stationFolder,
                                      const InstrumentRecord& record,
                                      const std::string& fileName = {});

// Which labels a loaded record file held (its later lines win).
struct RecordLabelsSeen {
    bool modelNumber = false;
    bool serialNumber = false;
    bool addressType = false;
    bool address = false;
    bool station = false;
    bool options = false;
    bool availability = false;
    bool dueDate = false;
    bool asset = false;
    bool trace = false;
    bool comment = false;
    bool calData = false;
};

// Reads a record file line by line (leading blanks skipped, a comma or a
// double quote ordinary characters) into `record`: each line with a known
// label sets its field, other lines are ignored, fields without a line keep
// what they held. The rules per label:
//   ADDRESS TYPE  "QX-IB" becomes "GP-IB", an empty value "NONE";
//   CAL DUE DATE  an empty value gives 1 JAN 2000; otherwise its first three
//                 words are day, month and year, the day and the year taken
//                 as numbers (written plainly), the month as written.
// False, with `record` untouched, for an empty file or one that cannot be
// read.
bool LoadInstrumentRecord(const std::string& path, InstrumentRecord& record,
                          RecordLabelsSeen* seen = nullptr);

// The same on a record file's bytes.
bool ReadInstrumentRecord(const std::string& bytes, InstrumentRecord& record,
                          RecordLabelsSeen* seen = nullptr);
