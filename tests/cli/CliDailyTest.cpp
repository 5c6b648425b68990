// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-cli as a lab uses it every day, run for real on small fixture
// folders: folders from the settings file read as the main window reads them,
// the system-wide defaults, a lab without stations, options that do not
// apply, each command's help, the cron filter and the calendar output, and
// reports that stay valid UTF-8 whatever the names on disk. Stdout, stderr
// and the exit status are compared exactly.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"

using testsupport::CliEnvironment;
using testsupport::CliRun;
using testsupport::CrLf;
using testsupport::StationRecordFile;

namespace {

// Builds a calibration file whose lines are joined by CrLf. Dates go in as plain digits (20240601
// for 2024-06-01), and an impossible date such as 20240230 is written unchecked, which the
// calendar test uses. The serial argument fills the #SER_NO line only; the file's name is chosen
// separately by the caller.
std::string CalFile(const std::string& model, const std::string& serial, const std::string& cal,
                    const std::string& due, const std::string& comment = "") {
    return CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial, "#CAL_DATE : " + cal,
                 "#CAL_NO   : C-7", "#DUE_DATE : " + due, "#COMMENT  : " + comment, "!",
                 "*      50:    100.0     : (Ref.)    :     0.0    :    0.0    :     0.0  ",
                 "!End"});
}

// The two folder values are written exactly as given, so blanks, "~" and relative paths reach the
// program untouched. "  calx " becomes the line "Dir=  calx ".
std::string Ini(const std::string& calibration, const std::string& station) {
    return CrLf({";", ";  Vantrel    Ini file", ";", "[Vantrel]", "SysRevision=A.02.61", "",
                 "[Calfactors]", "Dir=" + calibration, "", "[Stations]", "Dir=" + station});
}

// Writes a file whose path holds raw bytes (not UTF-8), making its folders.
void WriteRaw(const std::string& path, const std::string& bytes) {
    // The search starts at index 1 to skip the root slash, then makes each parent in turn,
    // outermost first. The result of mkdir is ignored because most parents already exist; a folder
    // that really could not be made shows up when fopen fails.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT_NE returns from this helper only, which keeps fwrite from getting a null stream. The
    // calling test carries on with its failure recorded.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Two checks are needed. The decoder flags malformed bytes, but it keeps a sequence cut off at the
// end of the input as pending state; the comparison after encoding the text again catches those
// missing bytes.
bool IsUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Naming the type QString makes the conversion happen here. The decoder's call operator
    // returns a lazy object, so with auto the hasError() check below would run before anything was
    // decoded.
    const QString text = decoder(QByteArray::fromStdString(bytes));
    return !decoder.hasError() && text.toUtf8().toStdString() == bytes;
}

// Gives every test the same small lab: two calibration files, one station record and empty
// settings folders. Google Test builds a new fixture object per test, so files a test adds or
// overwrites in tmp_ do not reach the next one. Cli() runs with this lab's folders as options,
// Bare() leaves them to the settings.
class CliDailyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No vantrel.ini is written here. A test that needs folders from the settings must write
        // one itself before calling Bare().
        tmp_.MakeFolder("config");
        tmp_.MakeFolder("xdg");
        tmp_.MakeFolder("home");
        tmp_.Write("cal/PW20A/SN12345", CalFile("PW20A", "2702A12345", "20230601", "20240601"));
        // The number in the file name (00042) differs from the serial number inside (99042).
        // Reports are expected to show 99042, so one that took the serial from the file name would
        // fail.
        tmp_.Write("cal/AT50H/SN00042", CalFile("AT50H", "99042", "20230901", "20241001"));
        // Same model, serial number and due date as the first calibration file, with the date in
        // the station's notation. In the due reports this yields a second row, whose source is the
        // station record.
        tmp_.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
    }

    // Returned by value, so a test can change one entry, as the one for system-wide defaults does
    // with configDirs, without affecting other runs.
    CliEnvironment Env() const {
        CliEnvironment env;
        env.configHome = tmp_ / "config";
        env.configDirs = tmp_ / "xdg";
        env.home = tmp_ / "home";
        return env;
    }
    // With the fixture's folders on the command line.
    CliRun Cli(std::vector<std::string> args) const {
        // The folder options go in front of the command word, as the usage line has them. args is
        // taken by value, so the insertion leaves the caller's list alone; the option loop relies
        // on that when it prints c.args after the run.
        args.insert(args.begin(), {"--cal-dir", tmp_ / "cal", "--station-dir", tmp_ / "st"});
        return testsupport::RunCli(args, Env());
    }
    // With the folders the settings files give.
    CliRun Bare(const std::vector<std::string>& args) const {
        // Also used for the help texts, which must therefore work while no settings file exists.
        return testsupport::RunCli(args, Env());
    }

    testsupport::TempDir tmp_;
};

// CSV records end with CR LF. Tests wrap this in std::string before appending rows, since two C
// strings cannot be added with +.
const char* const kDueHeading =
    "model,serial,calibration date,due date,days left,status,source,"
    "stations\r\n";

// Both rounds name the same two folders in different spellings: with "~/", relative to the home
// folder, and with blanks around the name. The expected report is therefore the same each time.
TEST_F(CliDailyTest, SettingsFoldersAreInTheHomeFolderAsTheMainWindowReadsThem) {
    tmp_.Write("home/calx/PW20A/SN12345", CalFile("PW20A", "H1", "20230601", "20240601"));
    tmp_.Write("home/lab/st/BENCH9/PW20A", StationRecordFile("PW20A", "H1", "1 JUN 2024"));
    for (const auto& [calibration, station] : std::vector<std::pair<std::string, std::string>>{
             {"~/calx", "lab/st"}, {"  calx ", "~/lab/st"}}) {
        // Replaces the settings file of the round before, so each run sees just one spelling.
        tmp_.Write("config/vantrel.ini", Ini(calibration, station));
        const CliRun r = Bare({"due", "--today", "2024-05-17", "--format", "csv"});
        EXPECT_EQ(r.err, "") << calibration;
        EXPECT_EQ(r.status, 1) << calibration;
        // From 17 May to 1 June is 15 days, which counts as due soon and gives exit status 1. The
        // record's row leaves the calibration date empty, since that date comes from the
        // calibration file.
        EXPECT_EQ(r.out,
                  std::string(kDueHeading) +
                      "PW20A,H1,2023-06-01,2024-06-01,15,Due soon,calibration file,BENCH9\r\n"
                      "PW20A,H1,,2024-06-01,15,Due soon,station record,BENCH9\r\n")
            << calibration;
    }
    // The settings of the last round are still in place. The fixture's own cal folder also holds
    // AT50H, so its absence here shows that home/calx was the folder read.
    EXPECT_EQ(Bare({"list"}).out, "PW20A\n");
}

TEST_F(CliDailyTest, AdministratorsDefaultsServeUsersWithoutSettings) {
    tmp_.Write("xdg2/vantrel.ini", Ini(tmp_ / "cal", tmp_ / "st"));
    CliEnvironment env = Env();
    // The list is separated by colons, and "/" binds tighter than "+", so both paths are complete
    // before they are joined. The first folder has no vantrel.ini, so the search has to go on to
    // the second.
    env.configDirs = tmp_ / "xdg" + ":" + tmp_ / "xdg2";
    CliRun r = testsupport::RunCli({"list"}, env);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "AT50H\nPW20A\n");
    // A user's own file wins.
    tmp_.Write("config/vantrel.ini", Ini(tmp_ / "st", tmp_ / "st"));
    // The user's file names the station folder as the calibration folder. The listing then shows
    // BENCH1 instead of the two models, which tells plainly which settings file was used.
    r = testsupport::RunCli({"list"}, env);
    EXPECT_EQ(r.out, "BENCH1\n");
}

// A lab without stations: the settings' station folder that is not there is
// a note, and cron sees the due rows' status, not an error.
TEST_F(CliDailyTest, AMissingStationFolderNotGivenIsANote) {
    tmp_.Write("config/vantrel.ini", Ini(tmp_ / "cal", "~/stations"));
    // The note carries the expanded path, not the "~/stations" written in the settings. The folder
    // is never made in this test.
    const std::string note = "vantrel-cli: note: the station data directory " +
                             (tmp_ / "home/stations") +
                             " does not exist; no station records were read\n";
    CliRun r = Bare({"due", "--today", "2024-05-17", "--format", "csv"});
    // Status 1 comes from the PW20A row with 15 days left; a missing folder treated as an error
    // would give 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, note);
    EXPECT_EQ(r.out, std::string(kDueHeading) +
                         "PW20A,2702A12345,2023-06-01,2024-06-01,15,Due soon,calibration file,\r\n"
                         "AT50H,99042,2023-09-01,2024-10-01,137,OK,calibration file,\r\n");
    // Seen from 2023-01-01 the nearest due date is 517 days away, so the status drops to 0 while
    // the note stays on stderr. The note alone must not change the status.
    r = Bare({"due", "--today", "2023-01-01", "--format", "csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, note);

    // Named on the command line, a missing folder is an error.
    r = testsupport::RunCli({"--station-dir", tmp_ / "gone", "due", "--today", "2023-01-01"},
                            Env());
    // The calibration folder still comes from the settings file written above, so the station
    // folder given as an option is the only thing wrong in this run.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "vantrel-cli: The station data directory " + (tmp_ / "gone") + " does not exist.\n");
}

// The cases below are brace-initialised by position, so reordering these fields means reordering
// each case too; out and err are both strings and could be swapped without a compile error.
struct OptionCase {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// The first six cases are refused with status 2, nothing on stdout and one line on stderr. The
// "ics" case has its own message, because --format does apply to list and only the value is wrong.
// The last four succeed, and "pw20a" finds the PW20A folder regardless of case.
TEST_F(CliDailyTest, OptionsAreTakenWhereTheyApplyAndRefusedElsewhere) {
    const std::vector<OptionCase> cases = {
        {{"list", "--within", "5"},
         2,
         "",
         "vantrel-cli: --within does not apply to list; see vantrel-cli help list\n"},
        {{"list", "PW20A", "--today", "2024-01-01"},
         2,
         "",
         "vantrel-cli: --today does not apply to list; see vantrel-cli help list\n"},
        {{"show", "PW20A", "2702A12345", "--within", "3"},
         2,
         "",
         "vantrel-cli: --within does not apply to show; see vantrel-cli help show\n"},
        {{"check", "--format", "csv"},
         2,
         "",
         "vantrel-cli: --format does not apply to check; see vantrel-cli help check\n"},
        {{"list", "--needs-action"},
         2,
         "",
         "vantrel-cli: --needs-action does not apply to list; see vantrel-cli help list\n"},
        {{"list", "--format", "ics"},
         2,
         "",
         "vantrel-cli: unknown format ics for list; use table, csv or json\n"},
        {{"list", "--format", "csv"}, 0, "model\r\nAT50H\r\nPW20A\r\n", ""},
        {{"list", "--format", "json"},
         0,
         "{\n    \"models\": [\n        \"AT50H\",\n        \"PW20A\"\n    ]\n}\n",
         ""},
        {{"list", "pw20a", "--format", "csv"},
         0,
         "serial,calibration date,due date,comment\r\n2702A12345,2023-06-01,2024-06-01,\r\n",
         ""},
        {{"list", "PW20A", "--format", "json"},
         0,
         "{\n    \"files\": [\n        {\n            \"calibrationDate\": \"2023-06-01\",\n"
         "            \"comment\": \"\",\n            \"dueDate\": \"2024-06-01\",\n"
         "            \"serial\": \"2702A12345\"\n        }\n    ],\n"
         "    \"model\": \"PW20A\"\n}\n",
         ""},
    };
    for (const OptionCase& c : cases) {
        const CliRun r = Cli(c.args);
        // Joins the arguments into a label, since a failure inside the loop would otherwise not
        // tell which case it belongs to.
        std::string what;
        for (const std::string& a : c.args) {
            what += a + " ";
        }
        EXPECT_EQ(r.status, c.status) << what;
        EXPECT_EQ(r.out, c.out) << what;
        EXPECT_EQ(r.err, c.err) << what;
    }
}

TEST_F(CliDailyTest, EachCommandHasItsHelp) {
    // One help text is compared in full; the loop further down only checks that the two ways of
    // asking agree and that the command is named.
    const CliRun help = Bare({"help", "list"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out,
              "Usage: vantrel-cli [--cal-dir FOLDER] [--station-dir FOLDER] list [MODEL] "
              "[--format table|csv|json]\n"
              "\n"
              "The model folders, or one model's calibration files with serial number,\n"
              "dates and comment. Files the listing passes over are named on stderr with\n"
              "the reason, and the exit status is then 2.\n"
              "\n"
              "Options:\n"
              "  --format <format>       table (default), csv or json; due also ics (a calendar).\n"
              "  --cal-dir <folder>      Calibration data directory (default: as set in the "
              "program).\n"
              "  --station-dir <folder>  Station data directory (default: as set in the "
              "program).\n"
              "  -h, --help              Displays help on commandline options.\n");
    for (const char* command : {"due", "list", "show", "check"}) {
        const CliRun a = Bare({"help", command});
        const CliRun b = Bare({command, "--help"});
        EXPECT_EQ(a.status, 0) << command;
        EXPECT_EQ(b.status, 0) << command;
        EXPECT_EQ(a.out, b.out) << command;
        // In the usage line the command follows the closing bracket of the last folder option.
        // Searching for "] list" therefore finds that place and not the same word in the prose.
        EXPECT_NE(a.out.find(std::string("] ") + command), std::string::npos) << command;
    }
    const CliRun due = Bare({"due", "--help"});
    EXPECT_NE(due.out.find("  --needs-action "), std::string::npos);
    // Not upset by --station-dir, which is in every command's help: "--stations" and "--station-"
    // part at the last character.
    EXPECT_EQ(due.out.find("--stations"), std::string::npos);
    EXPECT_NE(Bare({"check", "--help"}).out.find("  --stations "), std::string::npos);

    const CliRun all = Bare({"--help-all"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.err, "");
    EXPECT_NE(all.out.find("--cal-dir <folder>"), std::string::npos);
    // Plain help and --help must give the same text; its content is not checked here.
    const CliRun general = Bare({"help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_EQ(general.out, Bare({"--help"}).out);

    const CliRun wrong = Bare({"help", "frobnicate"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err, "vantrel-cli: no such command: frobnicate; see --help\n");
}

TEST_F(CliDailyTest, NeedsActionPrintsNothingWhenNothingIsDue) {
    // Even the heading is left out. Cron mails whatever a job prints, so a heading alone would
    // send a message on each quiet day.
    CliRun r = Cli({"due", "--needs-action", "--today", "2023-01-01"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // JSON output is completely empty as well, not an object with no rows. A script reading it has
    // to allow for empty input.
    r = Cli({"due", "--needs-action", "--today", "2023-01-01", "--format", "json"});
    EXPECT_EQ(r.out, "");

    // The AT50H row, with 137 days left, is filtered out. The two rows due in 15 days remain and
    // set the status to 1.
    r = Cli({"due", "--needs-action", "--today", "2024-05-17", "--format", "csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              std::string(kDueHeading) +
                  "PW20A,2702A12345,2023-06-01,2024-06-01,15,Due soon,calibration file,BENCH1\r\n"
                  "PW20A,2702A12345,,2024-06-01,15,Due soon,station record,BENCH1\r\n");
    // Each column is as wide as its longest entry or heading plus two blanks. The record's missing
    // calibration date is filled with blanks so the later columns stay aligned.
    r = Cli({"due", "--needs-action", "--today", "2024-05-17"});
    EXPECT_EQ(r.out,
              "MODEL  SERIAL      CAL DATE    DUE DATE    DAYS LEFT  STATUS    SOURCE            "
              "STATIONS\n"
              "PW20A  2702A12345  2023-06-01  2024-06-01  15         Due soon  calibration file  "
              "BENCH1\n"
              "PW20A  2702A12345              2024-06-01  15         Due soon  station record    "
              "BENCH1\n");
}

// The calendar file read back as a calendar program reads it: lines
// unfolded, properties split, values unescaped.
struct Event {
    std::map<std::string, std::string> props;  // name with parameters -> value
};

// Undoes the calendar escaping in one pass from left to right: a backslash followed by n or N
// becomes a line break, and before any other character it is dropped. So A\;B\,C\\D gives A;B,C\D.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length check leaves a lone backslash at the very end as it is instead of reading
        // past the text.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out.push_back(c == 'n' || c == 'N' ? '\n' : c);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Works in two passes: first the physical lines are checked and unfolded, then the joined lines
// are split into properties and sorted into events. It holds expectations of its own, so parsing
// an output also tests its form.
std::vector<Event> ParseCalendar(const std::string& ics) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < ics.size()) {
        const size_t end = ics.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // The ASSERT macros need a function returning void, so the failure is recorded with
        // EXPECT_NE and the loop is left by hand; otherwise npos would be used as a position.
        if (end == std::string::npos) {
            break;
        }
        const std::string line = ics.substr(start, end - start);
        // The calendar format limits a line to 75 bytes without its line break. This is checked
        // before unfolding, and size() counts bytes, so an accented letter in UTF-8 counts as two.
        EXPECT_LE(line.size(), 75u) << line;
        // The line was cut at the first CR LF pair, so this catches a lone CR or LF left inside
        // it.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        // A leading blank marks a continuation. Exactly that one character is removed; a second
        // blank would belong to the text.
        if (!line.empty() && line[0] == ' ') {
            EXPECT_FALSE(lines.empty());
            lines.back() += line.substr(1);
        } else {
            lines.push_back(line);
        }
        start = end + 2;
    }
    std::vector<Event> events;
    // Stack of the components now open, innermost last. It decides which event a property belongs
    // to and shows whether each END matches its BEGIN.
    std::vector<std::string> nesting;
    for (const std::string& line : lines) {
        // Split at the first colon only, since values contain colons too: "SUMMARY:Calibration
        // due: PW20A" keeps "Calibration due: PW20A" whole. Parameters stay in the name, as in
        // "DTSTART;VALUE=DATE".
        const size_t colon = line.find(':');
        EXPECT_NE(colon, std::string::npos) << line;
        const std::string name = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        if (name == "BEGIN") {
            nesting.push_back(value);
            if (value == "VEVENT") {
                events.emplace_back();
            }
        } else if (name == "END") {
            EXPECT_FALSE(nesting.empty());
            EXPECT_EQ(nesting.back(), value);
            nesting.pop_back();
        } else if (!nesting.empty() && nesting.back() == "VEVENT") {
            // Checked before the assignment, because the map would silently replace the first
            // value of a repeated property.
            EXPECT_EQ(events.back().props.count(name), 0u) << name;
            events.back().props[name] = value;
        } else {
            // Outside events, properties may stand only directly in the calendar itself. A
            // property in any other component, even one nested inside an event, fails here.
            EXPECT_EQ(nesting, std::vector<std::string>{"VCALENDAR"}) << line;
        }
    }
    EXPECT_TRUE(nesting.empty());
    EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "VERSION:2.0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PRODID:-//Norvale//Vantrel A.02.61//EN"),
              lines.end());
    return events;
}

TEST_F(CliDailyTest, CalendarHasOneAllDayEventPerDueDateWithStableUids) {
    // A serial number and a station name that need escaping, a long one that
    // needs folding inside a two-byte character, and a file without a date.
    tmp_.Write("cal/PW20A/SN0;,7", CalFile("PW20A", "A;B,C\\D", "20230101", "20240229"));
    // 30 February does not exist, so this file has no usable due date and must give no event.
    tmp_.Write("cal/PW20A/SN00000", CalFile("PW20A", "Z0", "20230101", "20240230"));
    // Makes the 75-byte limit fall inside a character. "SUMMARY:Calibration due: AT50H " takes 31
    // bytes and the 41 letters bring it to 72; the first accented letter fills bytes 73 and 74,
    // and the second would take 75 and 76. The six Latin-1 bytes become two bytes each in the
    // output.
    const std::string longSerial = std::string(41, 'x') + "\xe9\xe9\xe9\xe9\xe9\xe9";
    tmp_.Write("cal/AT50H/SNLONG", CalFile("AT50H", longSerial, "20230101", "20241231"));
    tmp_.Write("st/LAB, EAST/PW20A", StationRecordFile("PW20A", "A;B,C\\D", "29 FEB 2024"));

    const CliRun r = Cli({"due", "--format", "ics", "--today", "2024-05-17"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // Tested on the raw output, before unfolding. A line break between the two bytes of a letter
    // makes the text invalid here, although joining the lines would repair it.
    EXPECT_TRUE(IsUtf8(r.out));
    const std::vector<Event> events = ParseCalendar(r.out);
    // Four calibration files and two station records; serial number Z0 is the one left out.
    ASSERT_EQ(events.size(), 6u);  // every file and record but the one without a date

    std::map<std::string, Event> bySummary;
    std::set<std::string> uids;
    for (const Event& e : events) {
        for (const char* p :
             {"UID", "DTSTAMP", "DTSTART;VALUE=DATE", "DTEND;VALUE=DATE", "SUMMARY"}) {
            EXPECT_EQ(e.props.count(p), 1u) << p;
        }
        // The stamp is midnight of the --today date and not the clock time, so the same call gives
        // the same output.
        EXPECT_EQ(e.props.at("DTSTAMP"), "20240517T000000Z");
        uids.insert(e.props.at("UID"));
        // Two events with equal summaries would overwrite each other here. The lookups below use
        // at(), which throws when an expected summary is missing.
        bySummary[Unescape(e.props.at("SUMMARY"))] = e;
    }
    // The file and the station record for the same instrument have the same model, serial number
    // and due date, yet each needs a UID of its own.
    EXPECT_EQ(uids.size(), 6u);
    const Event& leap = bySummary.at("Calibration due: PW20A A;B,C\\D");
    EXPECT_EQ(leap.props.at("DTSTART;VALUE=DATE"), "20240229");
    // The end date of an all-day event is the first day after it, so a due date of 29 February in
    // a leap year ends on 1 March.
    EXPECT_EQ(leap.props.at("DTEND;VALUE=DATE"), "20240301");
    EXPECT_EQ(leap.props.at("SUMMARY"), "Calibration due: PW20A A\\;B\\,C\\\\D");
    EXPECT_EQ(Unescape(leap.props.at("DESCRIPTION")),
              "Calibration date 2023-01-01.\nUsed at LAB, EAST.");
    // A record's summary names its station, which keeps it apart from the event of the calibration
    // file for the same instrument.
    const Event& record = bySummary.at("Calibration due: PW20A A;B,C\\D (station LAB, EAST)");
    EXPECT_EQ(record.props.at("DTSTART;VALUE=DATE"), "20240229");
    EXPECT_EQ(Unescape(record.props.at("DESCRIPTION")),
              "Due date of the station record of LAB, EAST.");
    const Event& used = bySummary.at("Calibration due: PW20A 2702A12345");
    EXPECT_EQ(Unescape(used.props.at("DESCRIPTION")),
              "Calibration date 2023-06-01.\nUsed at BENCH1.");
    const Event& year = bySummary.at("Calibration due: AT50H " + std::string(41, 'x') +
                                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    // The day after 31 December falls in the next year, so day, month and year all have to roll
    // over.
    EXPECT_EQ(year.props.at("DTEND;VALUE=DATE"), "20250101");

    // Another day, and the same folders copied elsewhere: the same UIDs.
    std::set<std::string> again;
    // Changes both the day and the --within limit. Neither may drop an event or alter a UID.
    for (const Event& e : ParseCalendar(
             Cli({"due", "--format", "ics", "--today", "2024-09-01", "--within", "3"}).out)) {
        again.insert(e.props.at("UID"));
    }
    EXPECT_EQ(again, uids);
    const testsupport::TempDir copy;
    const std::string cp =
        "cp -a '" + (tmp_ / "cal") + "' '" + (tmp_ / "st") + "' '" + copy.path() + "'";
    ASSERT_EQ(std::system(cp.c_str()), 0);
    std::set<std::string> moved;
    // Run without --today, so the current date applies; the UIDs must depend neither on it nor on
    // where the folders lie.
    const CliRun elsewhere = testsupport::RunCli(
        {"--cal-dir", copy / "cal", "--station-dir", copy / "st", "due", "--format", "ics"}, Env());
    for (const Event& e : ParseCalendar(elsewhere.out)) {
        moved.insert(e.props.at("UID"));
    }
    EXPECT_EQ(moved, uids);
}

// A station folder and a model folder named with Latin-1 bytes (copied from
// a Windows share) and Latin-1 file contents: CSV and JSON stay valid UTF-8,
// the contents converted, the names' odd bytes shown escaped.
TEST_F(CliDailyTest, ReportsAreValidUtf8WhateverTheNamesOnDisk) {
    // The byte E9 is an accented e in Latin-1 but on its own is not valid UTF-8. WriteRaw passes
    // the path to the system byte for byte, without converting it.
    WriteRaw(tmp_ / "st/\xe9tat/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
    // The serial number is written as two adjacent literals because a hex escape takes in all hex
    // digits that follow: "\xfc1" would be read as one escape.
    WriteRaw(tmp_ / "cal/PW\xe9/SN00001", CalFile("PW\xe9",
                                                  "s\xfc"
                                                  "1",
                                                  "20230101", "20250101"));
    const CliRun csv = Cli({"due", "--today", "2024-05-17", "--format", "csv"});
    EXPECT_EQ(csv.err, "");
    EXPECT_TRUE(IsUtf8(csv.out));
    // The serial number from the file's text is converted to UTF-8, while the folder names show
    // their odd byte as a visible \xE9. The first row lists both stations in one field, parted by
    // "; ".
    EXPECT_EQ(csv.out, std::string(kDueHeading) +
                           "PW20A,2702A12345,2023-06-01,2024-06-01,15,Due soon,calibration file,"
                           "BENCH1; \\xE9tat\r\n"
                           "PW20A,2702A12345,,2024-06-01,15,Due soon,station record,BENCH1\r\n"
                           "PW20A,2702A12345,,2024-06-01,15,Due soon,station record,\\xE9tat\r\n"
                           "AT50H,99042,2023-09-01,2024-10-01,137,OK,calibration file,\r\n"
                           "PW\\xE9,s\xc3\xbc"
                           "1,2023-01-01,2025-01-01,229,OK,calibration file,\r\n");

    const CliRun json = Cli({"due", "--today", "2024-05-17", "--format", "json"});
    EXPECT_TRUE(IsUtf8(json.out));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray rows = doc.object().value("rows").toArray();
    ASSERT_EQ(rows.size(), 5);
    // In JSON the stations are an array, not one joined field, so the second station is element 1.
    // Once parsed, the name holds a single backslash.
    EXPECT_EQ(rows[0].toObject().value("stations").toArray()[1].toString().toStdString(),
              "\\xE9tat");
    EXPECT_EQ(rows[4].toObject().value("model").toString().toStdString(), "PW\\xE9");
    EXPECT_EQ(rows[4].toObject().value("serial").toString(), QString::fromUtf8("s\xc3\xbc"
                                                                               "1"));

    const CliRun list = Cli({"list", "--format", "json"});
    EXPECT_TRUE(IsUtf8(list.out));
    // The raw JSON has two backslashes before xE9, because JSON escapes the one that belongs to
    // the shown name.
    EXPECT_EQ(list.out,
              "{\n    \"models\": [\n        \"AT50H\",\n        \"PW20A\",\n"
              "        \"PW\\\\xE9\"\n    ]\n}\n");
}

}  // namespace

namespace {

// One small lab holding each mismatch between station records and
// calibration files once, and a record whose due date is written the
// station's way ("15 MAR 2025") but is the file's date: no finding.
TEST_F(CliDailyTest, CheckStationsFindsEachMismatchBetweenRecordsAndFiles) {
    // Serial number 777 serves two cases: the station's spelling of the due date must match this
    // file's date, and the same instrument recorded at two stations must be found.
    tmp_.Write("cal/PW20A/SN00777", CalFile("PW20A", "777", "20240315", "20250315"));
    tmp_.Write("st/BENCH1/AT50H", StationRecordFile("AT50H", "99042", "1 NOV 2024"));
    tmp_.Write("st/BENCH1/PW10A", StationRecordFile("PW10A", "1", "1 JUN 2024"));
    // Overwrites the record made by SetUp, so 2702A12345 is no longer at BENCH1. Its only record
    // is then the one at BENCH3, which agrees with its file and gives no finding.
    tmp_.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "777", "15 MAR 2025"));
    tmp_.Write("st/BENCH2/PW20A", StationRecordFile("PW20A", "2702A99999", "1 JUN 2024"));
    // The file is called SPARE and its model is in lower case, yet the finding names PW20A. The
    // model must come from the record's contents and be matched without regard to case.
    tmp_.Write("st/BENCH2/SPARE", StationRecordFile("pw20a", "777", "15 MAR 2025"));
    tmp_.Write("st/BENCH3/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
    const CliRun r = Cli({"check", "--stations"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    const std::string st = tmp_ / "st";
    // Findings come ordered by station and then by record name. An instrument held at two stations
    // is reported twice, once from each side, so six records give five lines here.
    EXPECT_EQ(r.out, st +
                         "/BENCH1/AT50H: due date 2024-11-01 differs from 2024-10-01 in its "
                         "calibration file SN00042\n" +
                         st + "/BENCH1/PW10A: no model folder PW10A in the calibration data\n" +
                         st + "/BENCH1/PW20A: PW20A 777 is also at BENCH2\n" + st +
                         "/BENCH2/PW20A: no calibration file of PW20A has the serial number "
                         "2702A99999\n" +
                         st + "/BENCH2/SPARE: PW20A 777 is also at BENCH1\n");

    // Where all agree, nothing is found.
    testsupport::TempDir clean;
    // A second folder is needed because the fixture's own lab now holds the mismatches.
    clean.Write("cal/PW20A/SN12345", CalFile("PW20A", "2702A12345", "20230601", "20240601"));
    clean.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
    const CliRun ok = testsupport::RunCli(
        {"--cal-dir", clean / "cal", "--station-dir", clean / "st", "check", "--stations"}, Env());
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(ok.err, "");

    // The station check covers the whole lab, so a model beside it is refused with status 2
    // instead of being ignored.
    const CliRun wrong = Cli({"check", "PW20A", "--stations"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err, "vantrel-cli: check --stations takes no model, serial number or limit\n");
}

}  // namespace

namespace {

// The tabbed editor reads a capacitor set's file over the model's template,
// so it shows (and saves) the template's rows under a short page and on the
// pages the file lacks: show says which rows those are.
TEST_F(CliDailyTest, ShowSaysWhichRowsTheEditorAddsFromTheTemplate) {
    // Holds two rows of the first page and none of the other three pages, so both kinds of filling
    // occur: a short page and an absent one. The uncertainty is a percentage in the file and is
    // shown in ppm: 0.0100 % is 100 ppm.
    tmp_.Write("cal/CS300A/SN00300",
               CrLf({"#MODEL_NO : CS300A", "#SER_NO   : 300", "#CAL_DATE : 20240101",
                     "#CAL_NO   : C-7", "#DUE_DATE : 20250101", "#COMMENT  : ", "!",
                     "!Frequency     : Capacitance(pF)  :Unc.(%)    : Dissipation Factor : Unc.(%)",
                     "!", "#CS301A    :  12345",
                     "*          100 :       1.000100pF :    0.0100 :            0.00010 :   "
                     "0.00100",
                     "*          120 :        1.00020pF :    0.0100 :            0.00010 :   "
                     "0.00100",
                     "!END"}));
    CliRun r = Cli({"show", "CS300A", "300"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string page1 =
        "Page 1: CS301A, serial number 12345\n"
        "Frequency[Hz]  Capacitance[pF]  Unc.         Disspation Factor  Unc.\n"
        "100            1.000100pF       100 ppm      0.00010            0.00100\n"
        "120            1.00020pF        100.000 ppm  0.00010            0.00100\n"
        "Rows 3 to 8 are not in the file: the editor shows them from the model's template and "
        "saves them.\n"
        "Frequency[Hz]  Capacitance[pF]  Unc.       Disspation Factor  Unc.\n"
        "400            1.00000pF        0.000 ppm  0.00000            0.00000\n"
        "1000           1.00000pF        0.000 ppm  0.00000            0.00000\n"
        "1592           1.00000pF        0.000 ppm  0.00000            0.00000\n"
        "10000          1.0000pF         0.00 ppm   0.00000            0.00000\n"
        "100000         1.0000pF         0.00 ppm   0.00000            0.00000\n"
        "1000000        1.0000pF         0.00 ppm   0.00000            0.00000\n"
        "\n"
        "Page 2: CS302A\n"
        "Frequency[Hz]  Capacitance[pF]  Unc.  Disspation Factor  Unc.\n"
        "Rows 1 to 8 are not in the file: the editor shows them from the model's template and "
        "saves them.\n";
    // The comparison starts at the first page, so the text above it is not checked, and it stops
    // after the second page's note. The position is asserted first because substr throws when
    // given npos.
    const size_t start = r.out.find("Page 1:");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(r.out.substr(start, page1.size()), page1);

    // The CSV form has one record per cell: page, page name, page serial number, row, column
    // heading, value, and whether it comes from the file or the template.
    r = Cli({"show", "CS300A", "300", "--format", "csv"});
    EXPECT_EQ(r.status, 0);
    // The records of the first page's rows 2 and 3: the file's, the template's.
    EXPECT_NE(r.out.find("1,CS301A,12345,2,Unc.,0.00100,file\r\n"
                         "1,CS301A,12345,3,Frequency[Hz],400,template\r\n"),
              std::string::npos);
    // The serial number field is empty because the file has no heading line for this page, and all
    // its rows come from the template.
    EXPECT_NE(r.out.find("4,CS304A,,8,Frequency[Hz],1000000,template\r\n"), std::string::npos);

    r = Cli({"show", "CS300A", "300", "--format", "json"});
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray pages = doc.object().value("pages").toArray();
    ASSERT_EQ(pages.size(), 4);
    // File rows and template rows are kept in separate arrays that add up to the eight rows of a
    // page: 2 and 6 on the first page, 0 and 8 on the last.
    EXPECT_EQ(pages[0].toObject().value("rows").toArray().size(), 2);
    EXPECT_EQ(pages[0].toObject().value("templateRows").toArray().size(), 6);
    EXPECT_EQ(pages[0].toObject().value("templateRows").toArray()[0].toArray()[0].toString(),
              "400");
    EXPECT_EQ(pages[3].toObject().value("rows").toArray().size(), 0);
    EXPECT_EQ(pages[3].toObject().value("templateRows").toArray().size(), 8);

    // The single-table editor shows the file as it is: nothing is added.
    r = Cli({"show", "PW20A", "2702A12345"});
    // Looks for the bare word, so neither the note about added rows nor a source mark may appear.
    EXPECT_EQ(r.out.find("template"), std::string::npos);
}

}  // namespace
