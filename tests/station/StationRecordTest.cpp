// SPDX-License-Identifier: GPL-3.0-or-later

#include "station/StationRecord.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Text.h"

#include "platform/Path.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

using testsupport::AllNames;
using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Pins down how an instrument record turns into a text file and back. Saving checks the model
// number and the due date, then writes one labelled line per value into a file named after the
// model; loading splits each line into label and value and fills the fields it recognises. The
// record built here, the expected bytes and the field-by-field comparison below are shared by the
// tests, which mostly change one or two fields and look at the outcome and the folder. The line
// splitting is also compared with a second, plain statement of the same rule.
InstrumentRecord FullRecord() {
    InstrumentRecord r;
    r.ModelNumber = "PW20A";
    r.SerialNumber = "12345-678";
    r.AddressType = "GP-IB";
    r.Address = "13";
    r.Station = "LINE 2";
    r.Options = "001";
    r.Availability = "YES";
    r.DueDay = "15";
    r.DueMonth = "MAR";
    r.DueYear = "2002";
    r.Asset = "A-77";
    r.Trace = "NIST 4711";
    r.Comment = "annual check";
    r.CalData = "PW20A/SN45678";
    return r;
}

// Fourteen fields give twelve lines, because day, month and year share the CAL DUE DATE line. The
// order of the lines is part of the format. The values match FullRecord, so a change to one needs
// the same change in the other.
const std::string kFullRecordBytes = CrLf({
    "MODEL NUMBER PW20A",
    "SERIAL NUMBER 12345-678",
    "ADDRESS TYPE GP-IB",
    "ADDRESS 13",
    "STATION LINE 2",
    "OPTIONS 001",
    "AVAILABILITY YES",
    "CAL DUE DATE 15 MAR 2002",
    "ASSET A-77",
    "TRACE NIST 4711",
    "COMMENT annual check",
    "CAL DATA PW20A/SN45678",
});

// Compares field by field so that a failure names the field that differs, and goes on after the
// first mismatch. A field added to the record has to be added here too, or a loss in saving or
// loading it would go unnoticed.
void ExpectSameRecord(const InstrumentRecord& a, const InstrumentRecord& b) {
    EXPECT_EQ(a.ModelNumber, b.ModelNumber);
    EXPECT_EQ(a.SerialNumber, b.SerialNumber);
    EXPECT_EQ(a.AddressType, b.AddressType);
    EXPECT_EQ(a.Address, b.Address);
    EXPECT_EQ(a.Station, b.Station);
    EXPECT_EQ(a.Options, b.Options);
    EXPECT_EQ(a.Availability, b.Availability);
    EXPECT_EQ(a.DueDay, b.DueDay);
    EXPECT_EQ(a.DueMonth, b.DueMonth);
    EXPECT_EQ(a.DueYear, b.DueYear);
    EXPECT_EQ(a.Asset, b.Asset);
    EXPECT_EQ(a.Trace, b.Trace);
    EXPECT_EQ(a.Comment, b.Comment);
    EXPECT_EQ(a.CalData, b.CalData);
}

TEST(InstrumentRecordFile, EveryFieldWrittenByteForByteAndReadBack) {
    TempDir dir;
    const RecordSaveResult saved = SaveInstrumentRecord(dir.path(), FullRecord());
    ASSERT_EQ(saved.outcome, RecordSaveOutcome::Saved) << saved.reason;
    // The file takes its name from the model number; the caller gives only the folder.
    EXPECT_EQ(ReadBytes(dir / "PW20A"), kFullRecordBytes);

    InstrumentRecord back;
    RecordLabelsSeen seen;
    ASSERT_TRUE(LoadInstrumentRecord(dir / "PW20A", back, &seen));
    ExpectSameRecord(back, FullRecord());
    // There is one flag for each of the twelve lines, so the three parts of the due date share
    // `dueDate`.
    EXPECT_TRUE(seen.modelNumber && seen.serialNumber && seen.addressType && seen.address &&
                seen.station && seen.options && seen.availability && seen.dueDate && seen.asset &&
                seen.trace && seen.comment && seen.calData);
}

TEST(InstrumentRecordFile, ValuesWrittenUntrimmedDueDateFromTrimmedParts) {
    InstrumentRecord r = FullRecord();
    r.Comment = "  two  blanks ";
    r.DueDay = " 5 ";
    r.DueYear = "2002 ";
    const std::vector<std::string> lines = RecordLines(r);
    // ASSERT, because fixed positions are read next: 7 is the due date and 10 the comment.
    ASSERT_EQ(lines.size(), 12U);
    EXPECT_EQ(lines[7], "CAL DUE DATE 5 MAR 2002");
    // One blank separates label and value and the comment brings two of its own, hence three.
    EXPECT_EQ(lines[10], "COMMENT   two  blanks ");
    // Read back, the words are joined by single blanks.
    InstrumentRecord back;
    // The comment is put before the due date here, against the saved order: reading goes by label,
    // not by position.
    ASSERT_TRUE(ReadInstrumentRecord(CrLf({lines[10], lines[7]}), back));
    EXPECT_EQ(back.Comment, "two blanks");
    EXPECT_EQ(back.DueDay, "5");
}

TEST(InstrumentRecordFile, ValueWithCommaOrQuoteSurvivesSaveAndLoad) {
    TempDir dir;
    InstrumentRecord r = FullRecord();
    // Commas and quotes are written as they are, with no quoting or escaping. The values hold
    // single blanks only, so they come back unchanged.
    r.Comment = "checked, adjusted \"A\", ok";
    r.Trace = "lab 3,shelf 2";
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    EXPECT_NE(ReadBytes(dir / "PW20A").find("COMMENT checked, adjusted \"A\", ok\r\n"),
              std::string::npos);
    InstrumentRecord back;
    ASSERT_TRUE(LoadInstrumentRecord(dir / "PW20A", back));
    ExpectSameRecord(back, r);
}

// One input line with the label and the value expected from it.
struct LineCase {
    const char* line;
    const char* label;
    const char* value;
};

class ParseRecordLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseRecordLineCases, LabelAndValue) {
    // Both strings start filled so that a parser that leaves one untouched is caught, even for the
    // empty line.
    std::string label = "stale";
    std::string value = "stale";
    ParseRecordLine(GetParam().line, label, value);
    EXPECT_EQ(label, GetParam().label);
    EXPECT_EQ(value, GetParam().value);
}

// MODEL and SERIAL take the next word into the label and CAL takes two unless DATA follows, even
// when those words are missing: "MODEL" gives "MODEL " with a blank at the end, which is not the
// label "MODEL NUMBER". Labels keep their letter case, so "model" is a label of one word and the
// rest becomes its value.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseRecordLineCases,
    ::testing::Values(LineCase{"CAL DUE DATE 15 MAR 2002", "CAL DUE DATE", "15 MAR 2002"},
                      LineCase{"MODEL NUMBER PW20A", "MODEL NUMBER", "PW20A"},
                      LineCase{"SERIAL NUMBER  12 34 ", "SERIAL NUMBER", "12 34"},
                      LineCase{"ADDRESS TYPE GP-IB", "ADDRESS TYPE", "GP-IB"},
                      LineCase{"ADDRESS 13", "ADDRESS", "13"},
                      LineCase{"ADDRESS TYPE", "ADDRESS TYPE", ""},
                      LineCase{"CAL DATA x\ty", "CAL DATA", "x y"},
                      LineCase{"   COMMENT\ta  b", "COMMENT", "a b"},
                      LineCase{"MODEL", "MODEL ", ""}, LineCase{"CAL DUE", "CAL DUE ", ""},
                      LineCase{"STATION", "STATION", ""}, LineCase{"", "", ""},
                      LineCase{"model number PW20A", "model", "number PW20A"}),
    [](const ::testing::TestParamInfo<LineCase>& param) {
        // Test names may hold only letters, digits and underscores and must be unique, so the line
        // is turned into such a name.
        return testsupport::CaseName(param.param.line);
    });

// The rule as the program's helpers state it: SplitWords into 32 entries,
// the label by the first words, the rest joined by single blanks.
void ReferenceParse(const std::string& line, std::string& label, std::string& value) {
    // Sized up front so that the second and third words can be looked at even when the line has
    // fewer; a missing word is then an empty string.
    std::vector<std::string> w(32);
    const int count = SplitWords(line, w);
    int first = 1;
    if (w[0] == "MODEL" || w[0] == "SERIAL") {
        // The second word is taken whatever it is, so "MODEL x" gets the label "MODEL x" and no
        // value.
        label = w[0] + " " + w[1];
        first = 2;
    } else if (w[0] == "ADDRESS") {
        // Only the exact word TYPE belongs to the label. In "ADDRESS 13" the second word is
        // already the value, so the value starts at word 1.
        label = w[1] == "TYPE" ? "ADDRESS TYPE" : "ADDRESS";
        first = w[1] == "TYPE" ? 2 : 1;
    } else if (w[0] == "CAL") {
        // For "CAL DUE DATE 15 MAR 2002" words 0 to 2 form the label and the value starts at word
        // 3. "CAL DATA" is the one shorter form, with the value from word 2.
        label = w[1] == "DATA" ? "CAL DATA" : w[0] + " " + w[1] + " " + w[2];
        first = w[1] == "DATA" ? 2 : 3;
    } else {
        label = w[0];
    }
    value.clear();
    for (int i = first; i < count; ++i) {
        // Empty words are skipped, so the value never gets a double blank; the separator goes
        // before every word but the first.
        if (!w[static_cast<size_t>(i)].empty()) {
            value += (value.empty() ? "" : " ") + w[static_cast<size_t>(i)];
        }
    }
}

TEST(ParseRecordLine, SameAsTheWordRuleOnRandomLines) {
    // Label words mixed with blanks, line ends, control characters, a NUL and a byte above 127.
    // The NUL is built with a length because a plain "\0" literal would give an empty string.
    const std::vector<std::string> pieces = {"MODEL",  "SERIAL",
                                             "NUMBER", "ADDRESS",
                                             "TYPE",   "CAL",
                                             "DATA",   "DUE",
                                             "DATE",   "x",
                                             ",",      "\"",
                                             " ",      "  ",
                                             "\t",     "\r",
                                             "\n",     "\r\n",
                                             "\b",     "\v",
                                             "\f",     std::string(1, '\0'),
                                             "\x01",   "\xe9",
                                             "PW20A"};
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int n = 0; n < 20000; ++n) {
        std::string line;
        // From 0 to 39 pieces, joined without a blank between them: MODEL followed by NUMBER is
        // the single word MODELNUMBER unless a separator happens to fall between the two. Empty
        // lines occur as well.
        const size_t parts = random() % 40;
        for (size_t k = 0; k < parts; ++k) {
            line += pieces[random() % pieces.size()];
        }
        std::string label;
        std::string value;
        std::string wantLabel;
        std::string wantValue;
        ParseRecordLine(line, label, value);
        ReferenceParse(line, wantLabel, wantValue);
        // Stops at the first difference, and the line is printed with its control characters
        // escaped so that it can be read.
        ASSERT_EQ(label, wantLabel) << ::testing::PrintToString(line);
        ASSERT_EQ(value, wantValue) << ::testing::PrintToString(line);
    }
}

TEST(ParseRecordLine, KeepsAtMostThirtyWords) {
    // The line has 41 words, COMMENT and w1 to w40. The thirty that are kept end at w29, and the
    // remainder is dropped without an error.
    std::string line = "COMMENT";
    for (int i = 1; i <= 40; ++i) {
        line += " w" + std::to_string(i);
    }
    std::string label;
    std::string value;
    ParseRecordLine(line, label, value);
    EXPECT_EQ(label, "COMMENT");
    // The label is the first of the thirty words.
    EXPECT_EQ(value.substr(value.rfind(' ') + 1), "w29");
}

TEST(InstrumentRecordFile, AddressTypeRules) {
    struct Case {
        const char* line;
        const char* shown;
    };
    // QX-IB is replaced by GP-IB, an empty type becomes NONE, and other types are kept with the
    // blanks at the end removed.
    for (const Case c : {Case{"ADDRESS TYPE QX-IB", "GP-IB"}, Case{"ADDRESS TYPE ", "NONE"},
                         Case{"ADDRESS TYPE", "NONE"}, Case{"ADDRESS TYPE SERIAL  ", "SERIAL"},
                         Case{"ADDRESS TYPE USB", "USB"}}) {
        InstrumentRecord r;
        // Filled beforehand to show that an address type line without a value still overwrites the
        // field.
        r.AddressType = "stale";
        ASSERT_TRUE(ReadInstrumentRecord(CrLf({c.line}), r)) << c.line;
        EXPECT_EQ(r.AddressType, c.shown) << c.line;
    }
}

TEST(InstrumentRecordFile, QxIbIsSavedAsGpIbNextTime) {
    TempDir dir;
    dir.Write("PW20A",
              CrLf({"MODEL NUMBER PW20A", "ADDRESS TYPE QX-IB", "CAL DUE DATE 1 JAN 2003"}));
    // The file is not changed by loading. The new spelling exists in memory until the record is
    // saved, and the due date in the file is there so that the save is accepted.
    InstrumentRecord r;
    ASSERT_TRUE(LoadInstrumentRecord(dir / "PW20A", r));
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    // The line ends on both sides make sure that the whole line matches.
    EXPECT_NE(ReadBytes(dir / "PW20A").find("\r\nADDRESS TYPE GP-IB\r\n"), std::string::npos);
}

TEST(InstrumentRecordFile, DueDateRules) {
    struct Case {
        const char* line;
        const char* day;
        const char* month;
        const char* year;
    };
    // Reading does not reject a date. Numbers lose leading zeros, a day or year that is no number
    // or is missing becomes 0, and the month is kept as written, even when it is empty or in small
    // letters. Only a line with no date at all gets 1 JAN 2000. Words after the year are ignored.
    for (const Case c : {
             Case{"CAL DUE DATE 15 MAR 2002", "15", "MAR", "2002"},
             Case{"CAL DUE DATE", "1", "JAN", "2000"},
             Case{"CAL DUE DATE   ", "1", "JAN", "2000"},
             Case{"CAL DUE DATE 05 APR 02003", "5", "APR", "2003"},
             Case{"CAL DUE DATE 7", "7", "", "0"},
             Case{"CAL DUE DATE x mar y", "0", "mar", "0"},
             Case{"CAL DUE DATE 1 FEB 2004 extra words", "1", "FEB", "2004"},
         }) {
        InstrumentRecord r;
        // Such a record still loads, so it can be shown and corrected; the check of the date comes
        // when it is saved.
        ASSERT_TRUE(ReadInstrumentRecord(CrLf({c.line}), r)) << c.line;
        EXPECT_EQ(r.DueDay, c.day) << c.line;
        EXPECT_EQ(r.DueMonth, c.month) << c.line;
        EXPECT_EQ(r.DueYear, c.year) << c.line;
    }
}

TEST(InstrumentRecordFile, EmptyDueDateSavedAsFirstOfJanuary2000) {
    TempDir dir;
    dir.Write("AT50G", CrLf({"MODEL NUMBER AT50G", "CAL DUE DATE "}));
    InstrumentRecord r;
    ASSERT_TRUE(LoadInstrumentRecord(dir / "AT50G", r));
    // The date assumed in reading is written like an entered one, so after this save the file no
    // longer shows that it was empty.
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    EXPECT_NE(ReadBytes(dir / "AT50G").find("\r\nCAL DUE DATE 1 JAN 2000\r\n"), std::string::npos);
}

TEST(InstrumentRecordFile, LeapDayOnlyInLeapYears) {
    TempDir dir;
    InstrumentRecord r = FullRecord();
    r.DueDay = "29";
    r.DueMonth = "FEB";
    // 2000 is a leap year because 400 divides it; 1900 is divisible by 100 only, so it has no 29
    // February.
    r.DueYear = "2000";
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    EXPECT_NE(ReadBytes(dir / "PW20A").find("CAL DUE DATE 29 FEB 2000\r\n"), std::string::npos);

    // A different model, so that a file written by mistake would show up under its own name
    // instead of hiding behind the one saved above.
    r.ModelNumber = "PW30A";
    r.DueYear = "1900";
    EXPECT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::InvalidDate);
    EXPECT_FALSE(Exists(dir / "PW30A"));
}

TEST(InstrumentRecordFile, TheFirstAndLastFourDigitYearsAreSaved) {
    TempDir dir;
    InstrumentRecord r = FullRecord();
    r.DueDay = "1";
    r.DueMonth = "JAN";
    // Years run from 1 to 9999 and are written without leading zeros. The test of invalid dates
    // below covers the neighbours 0 and 10000.
    r.DueYear = "1";
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    EXPECT_NE(ReadBytes(dir / r.ModelNumber).find("CAL DUE DATE 1 JAN 1\r\n"), std::string::npos);
    r.DueDay = "31";
    r.DueMonth = "DEC";
    r.DueYear = "9999";
    // The model is unchanged, so this save replaces the file just written.
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    EXPECT_NE(ReadBytes(dir / r.ModelNumber).find("CAL DUE DATE 31 DEC 9999\r\n"),
              std::string::npos);
}

TEST(InstrumentRecordFile, InvalidDatesWriteNothing) {
    TempDir dir;
    // Not a record at all: if these bytes survive every case, no refused save touched the file.
    dir.Write("PW20A", "old");
    struct Case {
        const char* day;
        const char* month;
        const char* year;
    };
    // Covers a day the month does not have, an empty month, one in small letters, words where
    // numbers belong, and numbers below and above their ranges. Month names are accepted in
    // capitals only when saving, although reading keeps "mar" as it stands.
    for (const Case c :
         {Case{"31", "APR", "2001"}, Case{"1", "", "2001"}, Case{"1", "jan", "2001"},
          Case{"0", "JAN", "2001"}, Case{"Day", "JAN", "Year"}, Case{"1", "JAN", "99999"},
          Case{"40000", "JAN", "2001"}, Case{"99", "JAN", "2001"}, Case{"1", "JAN", "0"},
          Case{"1", "JAN", "-5"}, Case{"1", "JAN", "10000"}}) {
        InstrumentRecord r = FullRecord();
        r.DueDay = c.day;
        r.DueMonth = c.month;
        r.DueYear = c.year;
        EXPECT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::InvalidDate)
            << c.day << " " << c.month << " " << c.year;
    }
    EXPECT_EQ(ReadBytes(dir / "PW20A"), "old");
}

TEST(InstrumentRecordFile, ModelNumberMustNameAPlainFileNotTheIndex) {
    TempDir dir;
    dir.MakeFolder("st");
    dir.Write("st/INDEX", "keep\r\nINDEX\r\n");
    // A Windows share drops blanks and dots at the end of a name, so
    // "INDEX." is the index there; a name shaped like this program's
    // temporary files would be removed by a later save as a stale one.
    for (const char* model : {"", ".", "..", "../PW20A", "a/b", "a\\b", "c:x", "INDEX", "index",
                              "Index", "INDEX ", "INDEX.", "index. .", "PW\t20", "PW*",
                              ".vantrel-PW20A-abc123.tmp", ".vantrel-x-ZZZZZZ.tmp"}) {
        // The date is valid in each case, so CannotSave can only come from the name.
        InstrumentRecord r = FullRecord();
        r.ModelNumber = model;
        EXPECT_FALSE(IsRecordFileName(model)) << model;
        const RecordSaveResult saved = SaveInstrumentRecord(dir / "st", r);
        EXPECT_EQ(saved.outcome, RecordSaveOutcome::CannotSave) << model;
    }
    EXPECT_EQ(ReadBytes(dir / "st/INDEX"), "keep\r\nINDEX\r\n");
    // "../PW20A" would have been written here, one folder above the station.
    EXPECT_FALSE(Exists(dir / "PW20A"));
    // Blanks and dots inside a name are allowed, and so is INDEX with something added. The
    // program's own prefix alone does not make a name a temporary one: ".vantrel-notes" has
    // neither the middle part nor the ending.
    EXPECT_TRUE(IsRecordFileName("PW20A"));
    EXPECT_TRUE(IsRecordFileName("HP 8481A.v2"));
    EXPECT_TRUE(IsRecordFileName("INDEX2"));
    EXPECT_TRUE(IsRecordFileName(".vantrel-notes"));
    // None of the refused saves left a record or a temporary file behind.
    EXPECT_EQ(AllNames(dir / "st"), std::vector<std::string>{"INDEX"});
}

// The model number is the file's name and its first line: both take the
// form reading gives back, so a record with blanks around or inside its
// model number is saved, read and saved again as one file.
TEST(InstrumentRecordFile, AModelNumberWithStrayBlanksUsesOneName) {
    TempDir dir;
    // The three spellings all end in the same file, which each pass replaces, and the bytes show
    // that the first line is cleaned as well as the file name.
    for (const char* model : {" PW20A", "PW20A  ", "  PW20A "}) {
        InstrumentRecord r = FullRecord();
        r.ModelNumber = model;
        ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved) << model;
        EXPECT_EQ(AllNames(dir.path()), std::vector<std::string>{"PW20A"}) << model;
        EXPECT_EQ(ReadBytes(dir / "PW20A"), kFullRecordBytes) << model;
    }
    InstrumentRecord r = FullRecord();
    // Blanks inside the name are reduced to one: "HP  8481A" is saved as the file "HP 8481A".
    r.ModelNumber = "HP  8481A";
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    InstrumentRecord back;
    ASSERT_TRUE(LoadInstrumentRecord(dir / "HP 8481A", back));
    EXPECT_EQ(back.ModelNumber, "HP 8481A");
    // A leading word QX is dropped together with whatever follows the model after it, so "Opt001"
    // goes too. With other first words, as in "HP 8481A" above, both words stay.
    EXPECT_EQ(CleanModelNumber("QX  PW20A"), "PW20A");
    EXPECT_EQ(CleanModelNumber("QX PW20A  Opt001"), "PW20A");
}

// A record is saved into the file it was read from when that file is named
// by the model number's own 8-bit bytes (a folder copied from a Windows
// share), not into a second file under the host's encoding of the name.
TEST(InstrumentRecordFile, ARecordFileNamedByTheModelsOwnBytesIsReplacedInPlace) {
    TempDir dir;
    InstrumentRecord r = FullRecord();
    // The single byte 0xE9 is the Latin-1 form of a letter that UTF-8 writes as the two bytes 0xC3
    // 0xA9. Both spellings count as the record file of this model.
    r.ModelNumber = "PW\xe9";
    EXPECT_TRUE(IsRecordFileOf("PW\xe9", "PW\xe9"));
    EXPECT_TRUE(IsRecordFileOf("PW\xc3\xa9", "PW\xe9"));
    EXPECT_FALSE(IsRecordFileOf("PW20A", "PW\xe9"));
    // The third argument is the name of the file the record was read from. Passing it keeps the
    // save in that file and avoids a second copy.
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r, "PW\xe9").outcome, RecordSaveOutcome::Saved);
    EXPECT_EQ(AllNames(dir.path()), std::vector<std::string>{"PW\xe9"});
    // Without a name: the host's encoding of the model number.
    ASSERT_EQ(SaveInstrumentRecord(dir.path(), r).outcome, RecordSaveOutcome::Saved);
    // Leaving the name out does not look for the older file, so two files now exist for one model.
    // A caller that loaded a record has to pass its file name on.
    EXPECT_EQ(AllNames(dir.path()), (std::vector<std::string>{"PW\xc3\xa9", "PW\xe9"}));
    // A name that is no record file of the model is not written.
    const RecordSaveResult other = SaveInstrumentRecord(dir.path(), r, "AT50G");
    // The name is checked against the model number, so a record cannot overwrite the file of
    // another model.
    EXPECT_EQ(other.outcome, RecordSaveOutcome::CannotSave);
    EXPECT_FALSE(Exists(dir / "AT50G"));
}

TEST(InstrumentRecordFile, UnwritableFileKeepsTheOldOne) {
    TempDir dir;
    // A folder where the file would go cannot be replaced.
    dir.MakeFolder("st/PW20A");
    // The date and the name are valid here, so the failure comes from the disk and must carry a
    // reason.
    RecordSaveResult saved = SaveInstrumentRecord(dir / "st", FullRecord());
    EXPECT_EQ(saved.outcome, RecordSaveOutcome::CannotSave);
    EXPECT_FALSE(saved.reason.empty());
    // A station folder that is gone.
    saved = SaveInstrumentRecord(dir / "gone", FullRecord());
    EXPECT_EQ(saved.outcome, RecordSaveOutcome::CannotSave);
    // Saving does not create a missing station folder.
    EXPECT_FALSE(Exists(dir / "gone"));
}

TEST(InstrumentRecordFile, EmptyOrMissingFileLoadsNothing) {
    TempDir dir;
    dir.Write("EMPTY", "");
    // Filled beforehand to show that a failed load leaves the caller's record exactly as it was.
    InstrumentRecord r = FullRecord();
    EXPECT_FALSE(LoadInstrumentRecord(dir / "EMPTY", r));
    EXPECT_FALSE(LoadInstrumentRecord(dir / "MISSING", r));
    ExpectSameRecord(r, FullRecord());
}

TEST(InstrumentRecordFile, WrongShapeReadWithoutHarm) {
    // Missing lines keep what the fields held, unknown labels are ignored,
    // a later line wins, LF-only line ends and blank lines are fine.
    InstrumentRecord r = FullRecord();
    RecordLabelsSeen seen;
    // The fields not named in this text keep the values of FullRecord, which is why the comment is
    // still "annual check". A caller that wants only what the file says has to start from an empty
    // record or look at `seen`.
    ASSERT_TRUE(ReadInstrumentRecord(
        "\n   SERIAL NUMBER 999\nCOLOR red\n\nMODEL NUMBER AT50H\nMODEL NUMBER AT50G\n"
        "CAL DUE DATE\x01 2 DEC 2010",
        r, &seen));
    // The last of the two MODEL NUMBER lines counts.
    EXPECT_EQ(r.ModelNumber, "AT50G");
    EXPECT_EQ(r.SerialNumber, "999");
    EXPECT_EQ(r.Comment, "annual check");
    EXPECT_TRUE(seen.modelNumber);
    EXPECT_TRUE(seen.serialNumber);
    EXPECT_FALSE(seen.comment);
    EXPECT_FALSE(seen.dueDate);  // "DATE\x01" is another label

    // A 2 MB line: taken as one line, its words cut at thirty.
    std::string huge = "COMMENT ";
    // Made of one-letter words, so the line runs far past the limit of thirty words.
    while (huge.size() < 2 * 1024 * 1024) {
        huge += "x ";
    }
    std::string longWord(2 * 1024 * 1024, 'y');
    InstrumentRecord big;
    ASSERT_TRUE(ReadInstrumentRecord(
        CrLf({"MODEL NUMBER PW10A", huge, "TRACE " + longWord, "ASSET ok"}), big));
    EXPECT_EQ(big.ModelNumber, "PW10A");
    // The label takes one of the thirty words, which leaves 29 letters with 28 blanks between
    // them, 57 characters.
    EXPECT_EQ(big.Comment.size(), 29U * 2 - 1);
    // The limit counts words, not bytes: a single word of 2 MB is kept whole.
    EXPECT_EQ(big.Trace, longWord);
    // The line after the long ones is still read, so cutting words off does not lose the place in
    // the text.
    EXPECT_EQ(big.Asset, "ok");
}

TEST(InstrumentRecordFile, DueDateAsNumbers) {
    InstrumentRecord r = FullRecord();
    std::optional<RecordDate> due = RecordDueDate(r);
    // ASSERT, because reading the parts of an empty optional would be undefined.
    ASSERT_TRUE(due);
    EXPECT_EQ(due->year, 2002);
    // The month name is turned into its number, MAR into 3.
    EXPECT_EQ(due->month, 3);
    EXPECT_EQ(due->day, 15);
    // A year out of range gives no date at all rather than one that is cut to fit, so callers have
    // to test the result first.
    r.DueYear = "70000";
    EXPECT_FALSE(RecordDueDate(r));
}

}  // namespace
