// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "caldata/CalDataBase.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// A model with a body of its own: it keeps the lines it is given and the
// header fields it was offered, and writes one fixed body line.
class ProbeModel final : public CalDataBase {
public:
    // This number is the class's own. It is what a save writes as MODEL_NO, and it gives the
    // template its name, TempXY10A.
    ProbeModel() : CalDataBase("XY10A") {}

    std::vector<std::string> bodyLines;
    // Besides the fields, this takes a "next=" entry for the line that a PAGE field consumed.
    std::vector<std::string> offered;  // "NAME=value"
    // The counters are not reset between loads, so a zero after a failed load shows that reading
    // the body never started.
    int begins = 0;
    int ends = 0;

    // The header tests need no grid and no cell formatting, so these overrides do nothing.
    void GetCalData(std::int16_t, CalGrid&) override {}
    void SetCalData(std::int16_t, const CalGrid&) override {}
    std::string GetCalibrationDataFormat(std::int16_t, std::int16_t, std::int16_t,
                                         const std::string&, std::string&) override {
        return "";
    }
    std::string SetCalibrationDataFormat(std::int16_t, std::int16_t, std::int16_t,
                                         const std::string&, const std::string&) override {
        return "";
    }
    std::int16_t GetCalibrationUnit(std::int16_t, std::int16_t,
                                    std::vector<std::string>&) override {
        return 0;
    }

protected:
    void BeginBodyRead() override { ++begins; }
    void EndBodyRead() override { ++ends; }
    bool OnHeaderField(const std::string& name, const std::string& value,
                       platform::TextItemReader& lines) override {
        // The field is noted before the decision, so refused fields show up here too. Names arrive
        // in upper case: "#Page" is compared as "PAGE".
        offered.push_back(name + "=" + value);
        if (name == "PAGE") {
            // A page line takes the line after it.
            offered.push_back("next=" + lines.ReadLine());
            return true;
        }
        return false;
    }
    void ReadBodyLine(const std::string& line, platform::TextItemReader&) override {
        bodyLines.push_back(line);
    }
    // A fixed body makes the whole saved file predictable, so the tests can compare it byte for
    // byte.
    void WriteBody(LineWriter& out) const override { out.AddLine("!End"); }
};

// Tests fill this by position: four strings, then year and day of the calibration and due dates,
// and the two month names last. Moving a member changes the meaning of those lists.
struct Snapshot {
    std::string model, serial, calNo, comment;
    std::int16_t calYear, calDay, dueYear, dueDay;
    std::string calMonth, dueMonth;
    // The defaulted comparison covers every member, so a new one is compared at once, but Take()
    // must also fill it.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const cifCaldata& d) {
    Snapshot s{};
    s.model = d.ModelNumber();
    s.serial = d.SerialNumber();
    s.calNo = d.CalibrationNumber();
    s.comment = d.Comment();
    d.GetCalDate(s.calYear, s.calMonth, s.calDay);
    d.GetDueDate(s.dueYear, s.dueMonth, s.dueDay);
    return s;
}

// GoogleTest builds a new fixture for each test, so the folder is not shared between tests.
class HeaderTest : public ::testing::Test {
protected:
    // Loads the bytes as a file into `m`.
    void Load(ProbeModel& m, const std::string& bytes) {
        // The same file name is reused, so a second load in one test reads only the new bytes.
        dir_.Write("f", bytes);
        // A failed ASSERT leaves this helper only; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(m.LoadCalibrationDataFromFile(dir_ / "f").ok);
    }

    TempDir dir_;
};

TEST_F(HeaderTest, NewObjectIsEmpty) {
    ProbeModel m;
    EXPECT_EQ(Take(m), (Snapshot{"", "", "", "", 0, 0, 0, 0, "", ""}));
    EXPECT_EQ(m.GetCalPageCount(), 1);
    EXPECT_EQ(m.GetCalPageName(0), "");
    // The base class accepts a page serial without keeping it, so it reads back empty.
    m.SetCalPageSerial(0, "123");
    EXPECT_EQ(m.GetCalPageSerial(0), "");
}

TEST_F(HeaderTest, EachFieldLine) {
    struct Case {
        const char* line;
        Snapshot expected;
    };
    const Snapshot none{"", "", "", "", 0, 0, 0, 0, "", ""};
    // Each expected value is a copy of the empty snapshot with one change, so a line that also
    // touched another field would fail its case.
    auto with = [&](auto change) {
        Snapshot s = none;
        change(s);
        return s;
    };
    // The model number in the file is not taken over: PW99Z gives XY10A. Without a MODEL_NO line
    // the model stays empty, as the other cases expect.
    const Case cases[] = {
        {"#MODEL_NO : PW99Z", with([](Snapshot& s) { s.model = "XY10A"; })},
        {"#SER_NO   : 2702A12345", with([](Snapshot& s) { s.serial = "2702A12345"; })},
        {"#CAL_DATE : 20050112",
         with([](Snapshot& s) { s.calYear = 2005, s.calMonth = "JAN", s.calDay = 12; })},
        {"#CAL_NO   : C-0815", with([](Snapshot& s) { s.calNo = "C-0815"; })},
        {"#DUE_DATE : 20060112",
         with([](Snapshot& s) { s.dueYear = 2006, s.dueMonth = "JAN", s.dueDay = 12; })},
        {"#COMMENT  : annual calibration",
         with([](Snapshot& s) { s.comment = "annual calibration"; })},
        // Lower-case names, blanks around the colon and after the value.
        {"#cal_date:20051231",
         with([](Snapshot& s) { s.calYear = 2005, s.calMonth = "DEC", s.calDay = 31; })},
        {"#ser_no    :     AB 12   ", with([](Snapshot& s) { s.serial = "AB 12"; })},
        {"#Comment : a: b : c", with([](Snapshot& s) { s.comment = "a: b : c"; })},
        {"#COMMENT:x", with([](Snapshot& s) { s.comment = "x"; })},
        // Values holding commas and quotes are taken whole.
        {"#COMMENT  : 1,2, and \"3\"", with([](Snapshot& s) { s.comment = "1,2, and \"3\""; })},
        // Leading blanks before the "#" are skipped like any item's.
        {"   #SER_NO : 7", with([](Snapshot& s) { s.serial = "7"; })},
        // Unknown names and lines that are no header lines change nothing.
        {"#OPTION : 001", none},
        {"!SER_NO : 9", none},
        {"SER_NO : 9", none},
    };
    for (const Case& c : cases) {
        // A new object per case keeps a value set by one line from hiding in the next result.
        ProbeModel m;
        Load(m, CrLf({c.line}));
        EXPECT_EQ(Take(m), c.expected) << c.line;
    }
}

TEST_F(HeaderTest, EmbeddedNulLineIsCut) {
    ProbeModel m;
    // The length is given because a plain C string would end at the NUL. The 19 bytes are 12 up to
    // "A1", the NUL, "junk" and the line end.
    Load(m, std::string("#CAL_NO : A1\0junk\r\n", 19));
    EXPECT_EQ(m.CalibrationNumber(), "A1");
}

TEST_F(HeaderTest, AnyOrderRepeatsOverwriteMissingLinesKeepValues) {
    ProbeModel m;
    // The file has no CAL_NO and no DUE_DATE line, so these two values must survive the load.
    m.SetCalibrationNumber("kept");
    m.SetDueDate(2010, "MAR", 3);
    Load(m, CrLf({"#COMMENT  : first", "#ser_no : S1", "#MODEL_NO : ZZ", "#COMMENT  : second",
                  "#SER_NO : S2", "#CAL_DATE : 20040229"}));
    EXPECT_EQ(Take(m),
              (Snapshot{"XY10A", "S2", "kept", "second", 2004, 29, 2010, 3, "FEB", "MAR"}));
    // A second load adds to what is there.
    Load(m, CrLf({"#CAL_NO : N2"}));
    EXPECT_EQ(m.CalibrationNumber(), "N2");
    EXPECT_EQ(m.SerialNumber(), "S2");
}

TEST_F(HeaderTest, LineWithoutColonSetsEmptyValue) {
    ProbeModel m;
    // Both fields start filled, since on a new object an ignored line would look the same as an
    // empty value.
    m.SetComment("old");
    m.SetSerialNumber("old");
    Load(m, CrLf({"#COMMENT", "#SER_NO   : "}));
    EXPECT_EQ(m.Comment(), "");
    EXPECT_EQ(m.SerialNumber(), "");
}

TEST_F(HeaderTest, DateDecodingByPositions) {
    struct Case {
        const char* value;
        std::int16_t year;
        const char* month;
        std::int16_t day;
    };
    // The year comes from the first four characters and the day from the last two, so "2005" gives
    // year 2005, no month and day 5. Month 13 has no name and becomes empty, while day 99 is kept
    // as it stands.
    const Case cases[] = {
        {"20050112", 2005, "JAN", 12}, {"20051231", 2005, "DEC", 31},
        {"00000", 0, "", 0},           {"", 0, "", 0},
        {"20051399", 2005, "", 99},    {"20050001", 2005, "", 1},
        {"2005", 2005, "", 5},         {"abcdefgh", 0, "", 0},
        {"19990704", 1999, "JUL", 4},
    };
    for (const Case& c : cases) {
        // The starting values occur in no expected result, so an output that is left unset fails
        // the check.
        std::int16_t year = -1, day = -1;
        std::string month = "x";
        DecodeCalDate(c.value, year, month, day);
        EXPECT_EQ(year, c.year) << c.value;
        EXPECT_EQ(month, c.month) << c.value;
        EXPECT_EQ(day, c.day) << c.value;
    }
}

TEST_F(HeaderTest, DateEncoding) {
    EXPECT_EQ(EncodeCalDate(2005, "JAN", 12), "20050112");
    EXPECT_EQ(EncodeCalDate(2005, "DEC", 1), "20051201");
    // The empty date has a short form of five zeros, not eight.
    EXPECT_EQ(EncodeCalDate(0, "", 0), "00000");
    EXPECT_EQ(EncodeCalDate(2005, "jan", 3), "20050003");  // not an exact month name
    // An unknown month becomes "00", and the day is written without a range check.
    EXPECT_EQ(EncodeCalDate(2005, "XYZ", 40), "20050040");
}

// The parts are stored unchanged (no check), but the file can only keep a
// month name: the unknown month is written "00" and reads back empty.
TEST_F(HeaderTest, DatePartsAreStoredUnchangedAndTheFileKeepsWhatItCan) {
    ProbeModel m;
    m.SetCalDate(2005, "NOPE", 40);
    std::int16_t y, d;
    std::string mo;
    m.GetCalDate(y, mo, d);
    EXPECT_EQ(y, 2005);
    EXPECT_EQ(mo, "NOPE");
    EXPECT_EQ(d, 40);
    ASSERT_TRUE(m.SaveCalibrationDataToFile(dir_ / "f").ok);
    EXPECT_NE(ReadBytes(dir_ / "f").find("#CAL_DATE : 20050040\r\n"), std::string::npos);
    // The reading object is new, so what it shows can only come from the file and not from the
    // earlier setters.
    ProbeModel back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    back.GetCalDate(y, mo, d);
    EXPECT_EQ(y, 2005);
    EXPECT_EQ(mo, "");
    EXPECT_EQ(d, 40);
}

TEST_F(HeaderTest, SavesTheSixHeaderLinesExactly) {
    ProbeModel m;
    // An object without any values still writes all six header lines, and the blank after the
    // colon stays even where nothing follows.
    ASSERT_TRUE(m.SaveCalibrationDataToFile(dir_ / "new").ok);
    EXPECT_EQ(ReadBytes(dir_ / "new"),
              CrLf({"#MODEL_NO : XY10A", "#SER_NO   : ", "#CAL_DATE : 00000",
                    "#CAL_NO   : ", "#DUE_DATE : 00000", "#COMMENT  : ", "!End"}));

    m.SetModelNumber("other");  // the class's own number is written
    m.SetSerialNumber("2702A12345");
    m.SetCalDate(2005, "JAN", 12);
    m.SetCalibrationNumber("C-0815");
    m.SetDueDate(2006, "JAN", 12);
    // The value holds a colon and a comma to show that reading splits at the first colon only and
    // keeps the rest whole.
    m.SetComment("annual: calibration, 1 year");
    ASSERT_TRUE(m.SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string expected =
        CrLf({"#MODEL_NO : XY10A", "#SER_NO   : 2702A12345", "#CAL_DATE : 20050112",
              "#CAL_NO   : C-0815", "#DUE_DATE : 20060112",
              "#COMMENT  : annual: calibration, 1 year", "!End"});
    EXPECT_EQ(ReadBytes(dir_ / "f"), expected);

    ProbeModel back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(back.Comment(), "annual: calibration, 1 year");
    // Saving what was loaded must give the same bytes again, so opening and saving a file does not
    // alter it.
    ASSERT_TRUE(back.SaveCalibrationDataToFile(dir_ / "g").ok);
    EXPECT_EQ(ReadBytes(dir_ / "g"), expected);
}

TEST_F(HeaderTest, BodyLinesAndUnknownFieldsGoToTheModel) {
    ProbeModel m;
    Load(m, CrLf({"#SER_NO : 1", "!", "*  1 :  2", "#Page : P1", "* taken by the page", "#other",
                  "", "x"}));
    // The two hooks enclose the whole load and run once, however many body lines there are.
    EXPECT_EQ(m.begins, 1);
    EXPECT_EQ(m.ends, 1);
    // SER_NO is handled by the base class and not offered. "#other" has no colon and is offered
    // with an empty value.
    EXPECT_EQ(m.offered,
              (std::vector<std::string>{"PAGE=P1", "next=* taken by the page", "OTHER="}));
    // The line taken by PAGE is gone from the body, and the refused "#other" does not turn into a
    // body line. The empty line is passed on like any other.
    EXPECT_EQ(m.bodyLines, (std::vector<std::string>{"!", "*  1 :  2", "", "x"}));
}

TEST_F(HeaderTest, FailedLoadLeavesObjectUnchanged) {
    ProbeModel m;
    m.SetSerialNumber("S");
    m.SetCalDate(2001, "FEB", 2);
    const Snapshot before = Take(m);
    // The paths are a file that does not exist, a folder, and an empty name.
    for (const std::string& path : {dir_ / "missing", dir_.path(), std::string()}) {
        const platform::Result r = m.LoadCalibrationDataFromFile(path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(Take(m), before);
        // The failure must come before BeginBodyRead, so that a model has no occasion to touch its
        // rows.
        EXPECT_EQ(m.begins, 0);
    }
}

TEST_F(HeaderTest, NewInAnyCaseReadsTheTemplateAndNoOtherFile) {
    TempDir templates;
    templates.Write("TempXY10A", CrLf({"#MODEL_NO : XY10A", "#SER_NO   : ", "#COMMENT : tmpl"}));
    // The first folder does not exist, so the search has to go on to the second.
    const testsupport::ScopedTemplateFolders templateFolders(
        {dir_ / "nothing-here", templates.path()});
    // Files named like the pseudo path in the working folder must not be read.
    TempDir work;
    work.Write("NEW", CrLf({"#COMMENT : wrong file"}));
    work.Write("new", CrLf({"#COMMENT : wrong file"}));
    // This must be declared after the folder it enters: locals are destroyed in reverse order, so
    // the change of folder ends first.
    const testsupport::ScopedCurrentFolder inWork(work.path());
    // Without the change of folder the decoy files would be out of reach and the test would prove
    // nothing.
    ASSERT_TRUE(inWork.ok());
    for (const char* path : {"NEW", "new", "New"}) {
        ProbeModel m;
        const platform::Result r = m.LoadCalibrationDataFromFile(path);
        EXPECT_TRUE(r.ok) << path << ": " << r.message;
        EXPECT_EQ(m.Comment(), "tmpl") << path;
        EXPECT_EQ(m.ModelNumber(), "XY10A");
    }
}

TEST_F(HeaderTest, FirstTemplateFolderThatHasTheFileWins) {
    TempDir a, b;
    // This folder exists but holds only the template of another model, so it must be passed over.
    // The next two both have the right file, and the earlier one counts.
    a.Write("TempOTHER", CrLf({"#COMMENT : a"}));
    b.Write("TempXY10A", CrLf({"#COMMENT : b"}));
    TempDir c;
    c.Write("TempXY10A", CrLf({"#COMMENT : c"}));
    const testsupport::ScopedTemplateFolders templateFolders({a.path(), b.path(), c.path()});
    ProbeModel m;
    EXPECT_EQ(m.FindTemplateFile(), b / "TempXY10A");
    ASSERT_TRUE(m.SetInitialDefaultData().ok);
    EXPECT_EQ(m.Comment(), "b");
}

TEST_F(HeaderTest, MissingTemplateFailsAndLeavesObjectUnchanged) {
    // The folder exists but is empty, so the search ends without a file.
    const testsupport::ScopedTemplateFolders templateFolders({dir_.path()});
    ProbeModel m;
    m.SetComment("before");
    for (const char* path : {"NEW", "new"}) {
        const platform::Result r = m.LoadCalibrationDataFromFile(path);
        EXPECT_FALSE(r.ok);
        // The message has to name the template that was looked for.
        EXPECT_NE(r.message.find("TempXY10A"), std::string::npos) << r.message;
        EXPECT_EQ(m.Comment(), "before");
        EXPECT_EQ(m.begins, 0);
    }
    EXPECT_FALSE(m.SetInitialDefaultData().ok);
}

TEST_F(HeaderTest, FailedSaveLeavesOldFileByteIdentical) {
    const std::string old = CrLf({"#MODEL_NO : XY10A", "#COMMENT  : old"});
    dir_.Write("f", old);
    ProbeModel m;
    // The comment alone is 5000 bytes, so even the largest limit below, 4000, is reached before
    // the file is complete.
    m.SetComment(std::string(5000, 'c'));
    for (std::int64_t after : {0, 10, 100, 4000}) {
        {
            // The inner block ends the fault before the old file is read back for the comparison.
            testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, after);
            EXPECT_FALSE(m.SaveCalibrationDataToFile(dir_ / "f").ok) << after;
        }
        EXPECT_EQ(ReadBytes(dir_ / "f"), old) << after;
    }
    // A missing folder fails too.
    EXPECT_FALSE(m.SaveCalibrationDataToFile(dir_ / "no-folder/f").ok);
    // A save does not create the missing folder on its way to failing.
    EXPECT_FALSE(testsupport::Exists(dir_ / "no-folder"));
}

}  // namespace
