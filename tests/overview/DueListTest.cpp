// SPDX-License-Identifier: GPL-3.0-or-later
// Days left, status and the due rows of a calibration data directory with
// station records, today taken from a fake clock.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "overview/DueList.h"
#include "store/CalStore.h"
#include "support/CaseNames.h"
#include "support/FakeClock.h"
#include "support/ScopedGlobals.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::StationRecordFile;

namespace {

// Checks due dates from the bottom up: the day count between two dates, the status that a count
// and a limit give, then whole reports built from files on disk. The report tests share a fixture
// that writes its folders and options afresh for each test; a test changes options_ or adds files
// before it calls BuildDueReport. Several checks pick rows by index, calibration files first and
// station records after them, so a file added to the fixture can shift them. SortByDaysLeft and
// ApplyWithin work on the finished rows.
struct DaysCase {
    const char* name;
    platform::CalendarDate today;
    int year, month, day;
    // No value means that year, month and day name no real date; 0 is a proper count and means due
    // today.
    std::optional<int> days;
};

class DaysLeftTest : public ::testing::TestWithParam<DaysCase> {};

// The fake clock has to exist and be set before CurrentClock() is asked for today, or the count
// would start from another day.
TEST_P(DaysLeftTest, CountsWholeDaysOrNone) {
    const DaysCase& c = GetParam();
    testsupport::FakeClock clock;
    clock.SetToday(c.today.year, c.today.month, c.today.day);
    EXPECT_EQ(DaysLeft(platform::CurrentClock().Today(), c.year, c.month, c.day), c.days) << c.name;
}

// A date that does not exist must give no count instead of rolling over: 31 April is not taken as
// 1 May. The century cases pin the leap rule: 1900 has no 29 February, while 2000 has one, so 28
// February to 1 March 2000 is 2 days. Test names are made from the first field, and gtest needs
// them to be distinct.
INSTANTIATE_TEST_SUITE_P(
    Dates, DaysLeftTest,
    ::testing::Values(DaysCase{"due today", {2024, 5, 17}, 2024, 5, 17, 0},
                      DaysCase{"tomorrow", {2024, 5, 17}, 2024, 5, 18, 1},
                      DaysCase{"yesterday", {2024, 5, 17}, 2024, 5, 16, -1},
                      DaysCase{"over a month end", {2024, 1, 31}, 2024, 2, 1, 1},
                      DaysCase{"over a year end", {2023, 12, 31}, 2024, 1, 1, 1},
                      DaysCase{"29 February of a leap year", {2024, 2, 28}, 2024, 2, 29, 1},
                      DaysCase{"leap day to 1 March", {2024, 2, 29}, 2024, 3, 1, 1},
                      DaysCase{"February of a common year", {2023, 2, 28}, 2023, 3, 1, 1},
                      DaysCase{"a leap year is 366 days", {2024, 1, 1}, 2025, 1, 1, 366},
                      DaysCase{"2000 is a leap year", {2000, 2, 28}, 2000, 3, 1, 2},
                      DaysCase{"long overdue", {2024, 5, 17}, 2005, 1, 12, -7065},
                      DaysCase{
                          "29 February of a common year", {2023, 1, 1}, 2023, 2, 29, std::nullopt},
                      DaysCase{"29 February 1900", {1900, 1, 1}, 1900, 2, 29, std::nullopt},
                      DaysCase{"31 April", {2024, 1, 1}, 2024, 4, 31, std::nullopt},
                      DaysCase{"day 0", {2024, 1, 1}, 2024, 3, 0, std::nullopt},
                      DaysCase{"month 00", {2024, 1, 1}, 2024, 0, 12, std::nullopt},
                      DaysCase{"month 13", {2024, 1, 1}, 2024, 13, 1, std::nullopt},
                      DaysCase{"no due date at all (00000)", {2024, 1, 1}, 0, 0, 0, std::nullopt}),
    testsupport::NameByField<&DaysCase::name>());

// The limit itself still counts as soon: with 30 days, 30 is "Due soon" and 31 is "OK". Day 0 is
// not yet overdue, so even a limit of 0 leaves it "Due soon".
TEST(DueStatusTest, ThresholdsAndTexts) {
    EXPECT_STREQ(DueStatusText(StatusOf(-1, 30)), "Overdue");
    EXPECT_STREQ(DueStatusText(StatusOf(0, 30)), "Due soon");
    EXPECT_STREQ(DueStatusText(StatusOf(30, 30)), "Due soon");
    EXPECT_STREQ(DueStatusText(StatusOf(31, 30)), "OK");
    EXPECT_STREQ(DueStatusText(StatusOf(0, 0)), "Due soon");
    EXPECT_STREQ(DueStatusText(StatusOf(std::nullopt, 30)), "No due date");
}

// Both dates are written as YYYYMMDD and go in unchecked, so a test can pass an impossible day
// such as 20240500. The file has header lines only, with no calibration points.
std::string CalFile(const std::string& serial, const std::string& cal, const std::string& due) {
    return CrLf({"#MODEL_NO : PW20A", "#SER_NO   : " + serial, "#CAL_DATE : " + cal,
                 "#CAL_NO   : C-1", "#DUE_DATE : " + due, "#COMMENT  : c", "!End"});
}

class DueReportTest : public ::testing::Test {
protected:
    // With today at 2024-05-17 the four files cover the statuses: A00001 has 45 days left, A00002
    // has 3, A00003 has the impossible day 00 and B00009 is 137 days late.
    void SetUp() override {
        tmp_.Write("cal/PW20A/SN00001", CalFile("A00001", "20230601", "20240701"));
        tmp_.Write("cal/PW20A/SN00002", CalFile("A00002", "20230601", "20240520"));
        tmp_.Write("cal/PW20A/SN00003", CalFile("A00003", "20230601", "20240500"));
        // The folder is in lower case on purpose: the report has to give the model as PW30A and
        // still match it with the station record.
        tmp_.Write("cal/pw30a/SN00009", CalFile("B00009", "20230101", "20240101"));
        // A00002 is in use at two stations whose records give different due dates, 45 and 3 days
        // ahead, so the record rows can be told apart.
        tmp_.Write("st/BENCH2/PW20A", StationRecordFile("PW20A", "A00002", "1 JUL 2024"));
        tmp_.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "A00002", "20 MAY 2024"));
        // XXX is no month, so this record has no usable due date, yet it still ties B00009 to
        // BENCH1.
        tmp_.Write("st/BENCH1/PW30A", StationRecordFile("pw30a", "B00009", "1 XXX 2024"));
        // The INDEX files must not be taken for instrument records; the row counts below would
        // rise if they were.
        tmp_.Write("st/BENCH1/INDEX", CrLf({"PW20A", "PW30A", "INDEX"}));
        tmp_.Write("st/INDEX", CrLf({"BENCH1", "BENCH2"}));
        options_.calibrationDir = tmp_ / "cal";
        options_.stationDir = tmp_ / "st";
        // The report takes its day from the options, so these tests need no fake clock.
        options_.today = {2024, 5, 17};
    }
    testsupport::TempDir tmp_;
    DueOptions options_;
};

TEST_F(DueReportTest, RowsOfEveryModelWithTheStationsThatUseThem) {
    CalListEntry kept;
    kept.Path = "kept";
    // Puts a known entry in the shared listing, so that the last checks can tell whether building
    // the report replaced it.
    const testsupport::ScopedCalList listing({kept});
    const DueReport report = BuildDueReport(options_);
    EXPECT_TRUE(report.errors.empty());
    ASSERT_EQ(report.rows.size(), 4u);
    const DueRow& late = report.rows[3];
    EXPECT_EQ(late.model, "PW30A");
    EXPECT_EQ(late.serial, "B00009");
    EXPECT_EQ(late.dueDate, "2024-01-01");
    // From 1 January to 17 May 2024 is 31 + 29 + 31 + 30 + 16 = 137 days.
    EXPECT_EQ(late.daysLeft, -137);
    EXPECT_EQ(late.status, DueStatus::Overdue);
    EXPECT_EQ(late.stations, std::vector<std::string>{"BENCH1"});

    EXPECT_EQ(report.rows[0].status, DueStatus::Ok);
    EXPECT_EQ(report.rows[1].daysLeft, 3);
    EXPECT_EQ(report.rows[1].status, DueStatus::DueSoon);
    EXPECT_EQ(report.rows[1].stations, (std::vector<std::string>{"BENCH1", "BENCH2"}));
    // The text keeps the impossible day as the file has it, so a reader sees what is wrong, while
    // the status and the day count treat it as no date.
    EXPECT_EQ(report.rows[2].dueDate, "2024-05-00");
    EXPECT_EQ(report.rows[2].status, DueStatus::NoDueDate);
    EXPECT_FALSE(report.rows[2].daysLeft.has_value());
    // The listing the windows share is left alone.
    ASSERT_EQ(gCalList.size(), 1u);
    EXPECT_EQ(gCalList[0].Path, "kept");
}

// Three records join the four calibration rows. After sorting, the fewest days come first and rows
// without a date last; at equal days, as with A00002 at 3, the calibration file's row stands
// before the record's.
TEST_F(DueReportTest, StationRecordsCarryTheirOwnDueDates) {
    options_.stationRecordRows = true;
    DueReport report = BuildDueReport(options_);
    ASSERT_EQ(report.rows.size(), 7u);
    SortByDaysLeft(report.rows);
    std::vector<std::string> order;
    for (const DueRow& r : report.rows) {
        order.push_back(r.serial + " " + (r.source == DueSource::StationRecord ? "record " : "") +
                        DueStatusText(r.status));
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "B00009 Overdue", "A00002 Due soon", "A00002 record Due soon", "A00001 OK",
                         "A00002 record OK", "A00003 No due date", "B00009 record No due date"}));
    EXPECT_EQ(report.rows[2].stations, std::vector<std::string>{"BENCH1"});
    EXPECT_EQ(report.rows[2].dueDate, "2024-05-20");
    // A station record's row has no calibration date to show.
    EXPECT_EQ(report.rows[2].calDate, "");

    // A new limit changes the status without reading the files again: 3 days left is beyond 2, so
    // "Due soon" becomes "OK".
    ApplyWithin(report.rows, 2);
    EXPECT_EQ(report.rows[2].status, DueStatus::Ok);
}

// BENCH3 is not named in st/INDEX, and its records are reported all the same. They follow the four
// calibration rows and the three fixture records, hence indexes 7 and 8.
TEST_F(DueReportTest, ARecordWithoutADueDateHasNone) {
    tmp_.Write("st/BENCH3/PW20A", StationRecordFile("PW20A", "A00001", ""));
    tmp_.Write("st/BENCH3/PW30A", StationRecordFile("PW30A", "B00009", "1 JAN 2000"));
    options_.stationRecordRows = true;
    const DueReport report = BuildDueReport(options_);
    ASSERT_EQ(report.rows.size(), 9u);
    EXPECT_EQ(report.rows[7].stations, std::vector<std::string>{"BENCH3"});
    EXPECT_EQ(report.rows[7].dueDate, "");
    EXPECT_EQ(report.rows[7].status, DueStatus::NoDueDate);
    EXPECT_EQ(report.rows[8].dueDate, "2000-01-01");
    EXPECT_EQ(report.rows[8].status, DueStatus::Overdue);
}

// A missing folder costs one error and only its own rows: without stations the four calibration
// rows remain, and with both folders gone there are two errors and no rows.
TEST_F(DueReportTest, MissingFoldersAreReportedAndTheRestIsListed) {
    options_.stationDir = tmp_ / "nowhere";
    const DueReport report = BuildDueReport(options_);
    EXPECT_EQ(report.rows.size(), 4u);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0],
              "The station data directory " + (tmp_ / "nowhere") + " does not exist.");

    options_.calibrationDir = tmp_ / "gone";
    EXPECT_TRUE(BuildDueReport(options_).rows.empty());
    EXPECT_EQ(BuildDueReport(options_).errors.size(), 2u);
}

// The overview reads in a thread of its own: it is told how far the reading
// has come, one model folder at a time, and can stop it.
TEST_F(DueReportTest, ProgressIsToldPerModelFolderAndStopsTheReading) {
    // A folder without files still counts as a step, so the total is 3.
    tmp_.MakeFolder("cal/EMPTY");
    std::vector<std::pair<size_t, size_t>> told;
    // Returning true lets the reading go on. The call comes before each folder is read, with the
    // number already done, so the last one is {2, 3} and there is no {3, 3}.
    options_.progress = [&told](size_t done, size_t total) {
        told.emplace_back(done, total);
        return true;
    };
    DueReport report = BuildDueReport(options_);
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(told, (std::vector<std::pair<size_t, size_t>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(report.modelFolders, (std::vector<std::string>{"EMPTY", "PW20A", "PW30A"}));
    EXPECT_EQ(report.rows.size(), 4u);

    // Refuses at the third call, when EMPTY and PW20A are done; the three PW20A rows are kept in
    // the cancelled report.
    options_.progress = [](size_t done, size_t) { return done < 2; };
    report = BuildDueReport(options_);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.rows.size(), 3u);  // PW30A was not read
}

// Files the listing passes over become rows of their own when asked for:
// first in days-left order, "Not read", the reason as their problem, and a
// new "due within" leaves them so.
TEST_F(DueReportTest, FilesThatCouldNotBeReadAreRowsWhenAskedFor) {
    // A named pipe is a file that can be listed but not read like a plain one: opening it for
    // reading would normally wait until someone writes to it.
    ASSERT_EQ(::mkfifo((tmp_ / "cal/PW20A/SN00004").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((tmp_ / "st/BENCH2/AT50H").c_str(), 0644), 0);
    DueReport report = BuildDueReport(options_);
    // The passed-over files are recorded in unlisted whatever the row options say; the options
    // only decide whether they also become rows.
    ASSERT_EQ(report.unlisted.size(), 2u);
    EXPECT_EQ(UnlistedText(report.unlisted[0]),
              (tmp_ / "cal/PW20A/SN00004") + " was passed over: it is a named pipe");
    EXPECT_EQ(report.unlisted[1].Path, tmp_ / "st/BENCH2/AT50H");
    EXPECT_EQ(report.rows.size(), 4u);  // not asked for

    // A record's row comes with the station records' rows.
    options_.unlistedRows = true;
    report = BuildDueReport(options_);
    // Only the calibration pipe adds a row here, 4 + 1. With the station records it is 4 + 3
    // records + 2 pipes = 9.
    EXPECT_EQ(report.rows.size(), 5u);
    options_.stationRecordRows = true;
    report = BuildDueReport(options_);
    ASSERT_EQ(report.rows.size(), 9u);
    // A limit of 400 days would make every dated row that is not overdue "Due soon"; the unread
    // rows must keep their status.
    ApplyWithin(report.rows, 400);
    SortByDaysLeft(report.rows);
    EXPECT_EQ(report.rows[0].status, DueStatus::NotRead);
    EXPECT_EQ(report.rows[0].model, "PW20A");
    // The row's problem gives the bare file name, where UnlistedText gives the full path.
    EXPECT_EQ(report.rows[0].problem, "SN00004 was passed over: it is a named pipe");
    EXPECT_EQ(report.rows[1].source, DueSource::StationRecord);
    EXPECT_EQ(report.rows[1].stations, std::vector<std::string>{"BENCH2"});
    EXPECT_EQ(report.rows[1].problem, "AT50H was passed over: it is a named pipe");
    EXPECT_STREQ(DueStatusText(report.rows[1].status), "Not read");
    EXPECT_FALSE(NeedsAttention(report.rows[1]));
}

}  // namespace
