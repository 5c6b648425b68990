// SPDX-License-Identifier: GPL-3.0-or-later
// The real vantrel-cli run on small calibration and station folders: stdout,
// stderr and the exit status compared exactly.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <map>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"

using testsupport::CliRun;
using testsupport::CrLf;
using testsupport::StationRecordFile;

namespace {

// Builds small calibration files and station records in a temporary folder, runs the program on
// them and compares what comes back. CalFile and PwRow make the file text, the fixture writes a
// common set of files before each test, and Cli adds the folder options and a private settings
// folder to the arguments. A test may add or overwrite files between two runs, so the order of
// writes and runs within it matters. The expected exit status is 0 for a clean run, 1 when
// something is due or a check finds something, and 2 for an error or a file that was passed over.
std::string CalFile(const std::string& model, const std::string& serial, const std::string& cal,
                    const std::string& due, const std::string& comment,
                    const std::vector<std::string>& body) {
    // The header is fixed in form, and the arguments go in unchecked, so a test can pass an
    // impossible date or raw Latin-1 bytes. The dates are written as yyyymmdd.
    std::string out = CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial, "#CAL_DATE : " + cal,
                            "#CAL_NO   : C-7", "#DUE_DATE : " + due, "#COMMENT  : " + comment});
    // Body lines come without a line end and get CR LF here; an empty body leaves a file of header
    // lines alone.
    for (const std::string& line : body) {
        out += line + "\r\n";
    }
    return out;
}

// Makes one table row of a power sensor. Both texts go in as given, so the caller pads them to
// keep the columns in line. With ref set, the column after the factor holds the (Ref.) mark in
// place of a number. The columns after the factor do not appear in the output expected of show.
std::string PwRow(const std::string& f, const std::string& factor, bool ref = false) {
    return "*" + f + ":    " + factor + "     :" +
           (ref ? " (Ref.)    :     0.0    :    0.0    :     0.0  "
                : "    0.0    :     0.0    :    0.0    :     0.0  ");
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared by the three PW20A files, so they differ in their headers alone. The 50 MHz row
        // is there because check reports a table without one.
        const std::vector<std::string> body = {"!", "!", PwRow("     0.1", " 98.5"),
                                               PwRow("      50", "100.0", true), "!End"};
        // The file name and the serial number differ on purpose: the tests ask for 2702A12345,
        // which stands in the header, and not for 12345.
        tmp_.Write("cal/PW20A/SN12345",
                   CalFile("PW20A", "2702A12345", "20230601", "20240601", "annual", body));
        // A serial number with a comma, a double quote and a Latin-1 letter.
        tmp_.Write("cal/PW20A/SN00007", CalFile("PW20A",
                                                "A,\"\xe9"
                                                "7",
                                                "20230101", "20240101", "m\xfcller, lab 2", body));
        // 30 February passes as text but is no date. This file gives the "No due date" row in due
        // and the one finding that check has on the untouched fixture.
        tmp_.Write("cal/PW20A/SN00000",
                   CalFile("PW20A", "Z0", "20230101", "20240230", "impossible due date", body));
        // The frequencies rise within the setting, so this file is clean for check. A test that
        // needs a faulty table writes its own file beside it.
        tmp_.Write("cal/AT50H/SN00042", CalFile("AT50H", "99042", "20230901", "20241001", "",
                                                {"!", "* 10  :   5.00E07   :  10.0123",
                                                 "* 10  :   1.00E09   :  10.0456", "!End"}));
        // The records carry the same model and serial number as the calibration files above, which
        // is how due can name the stations on a calibration file's row. 2702A12345 is at two
        // stations, so its row must show both.
        tmp_.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
        tmp_.Write("st/BENCH1/AT50H", StationRecordFile("AT50H", "99042", "1 OCT 2024"));
        // INDEX lies among the records and also names itself; the expected due output has no row
        // for it and no error.
        tmp_.Write("st/BENCH1/INDEX", CrLf({"PW20A", "AT50H", "INDEX"}));
        tmp_.Write("st/BENCH2/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
        // Stays empty unless a test writes vantrel.ini into it, so a run finds no settings there
        // by default.
        tmp_.MakeFolder("config");
    }

    // Runs the program with the fixture's folders put before the given arguments. Pass false for
    // folders when the test gives its own folder options, relies on the settings file or needs no
    // data at all.
    CliRun Cli(const std::vector<std::string>& args, bool folders = true) const {
        std::vector<std::string> all;
        if (folders) {
            all = {"--cal-dir", tmp_ / "cal", "--station-dir", tmp_ / "st"};
        }
        all.insert(all.end(), args.begin(), args.end());
        testsupport::CliEnvironment env;
        // Both places for settings point into the temporary folder, so the settings of whoever
        // runs the tests cannot change a result. Nothing here creates the xdg folder.
        env.configHome = tmp_ / "config";
        env.configDirs = tmp_ / "xdg";
        return testsupport::RunCli(all, env);
    }

    // Every file under the folder with its bytes and time of change.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> out;
        // Folders are entries too: one whose contents gain or lose a name gets a new time of
        // change, so even a file made and removed again during a run can show.
        QDirIterator it(QString::fromStdString(tmp_.path()),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            // The time is kept beside the bytes because a file rewritten with the same content
            // would otherwise look untouched.
            out[path.toStdString()] = testsupport::ReadBytes(path.toStdString()) + "@" +
                                      std::to_string(info.lastModified().toMSecsSinceEpoch());
        }
        return out;
    }

    // GoogleTest makes a new fixture object for each test, so each test starts with a folder of
    // its own and may change it freely. The / operator gives the full path as a string.
    testsupport::TempDir tmp_;
};

// The date is fixed so that the day counts stay the same: from 17 May to 1 June 2024 is 15 days,
// to 1 October 137, and back to 1 January -137. The rows go by due date, with the impossible date
// last. A station record has no calibration date, so that column stays blank.
TEST_F(CliTest, DueAsTable) {
    const CliRun r = Cli({"due", "--today", "2024-05-17"});
    EXPECT_EQ(r.err, "");
    // One overdue row or one due within the default 30 days is enough for status 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.out,
        "MODEL  SERIAL      CAL DATE    DUE DATE    DAYS LEFT  STATUS       SOURCE          "
        "  STATIONS\n"
        "PW20A  A,\"\xc3\xa9"
        "7       2023-01-01  2024-01-01  -137       Overdue      calibration file\n"
        "PW20A  2702A12345  2023-06-01  2024-06-01  15         Due soon     calibration file  "
        "BENCH1, BENCH2\n"
        "PW20A  2702A12345              2024-06-01  15         Due soon     station record    "
        "BENCH1\n"
        "PW20A  2702A12345              2024-06-01  15         Due soon     station record    "
        "BENCH2\n"
        "AT50H  99042       2023-09-01  2024-10-01  137        OK           calibration file  "
        "BENCH1\n"
        "AT50H  99042                   2024-10-01  137        OK           station record    "
        "BENCH1\n"
        "PW20A  Z0          2023-01-01  2024-02-30             No due date  calibration file\n");
}

TEST_F(CliTest, DueAsCsvAndJson) {
    // With a window of 10 days the rows with 15 days left turn from "Due soon" to "OK"; the
    // overdue row alone still makes the status 1.
    const CliRun csv = Cli({"due", "--today", "2024-05-17", "--within", "10", "--format", "csv"});
    EXPECT_EQ(csv.status, 1);
    // The serial number has a comma and a quote, so it is quoted and its quote doubled. Its
    // Latin-1 byte E9 comes out as the UTF-8 pair C3 A9. Two stations are joined with a semicolon
    // and so need no quotes.
    EXPECT_EQ(csv.out,
              "model,serial,calibration date,due date,days left,status,source,stations\r\n"
              "PW20A,\"A,\"\"\xc3\xa9"
              "7\",2023-01-01,2024-01-01,-137,Overdue,calibration file,\r\n"
              "PW20A,2702A12345,2023-06-01,2024-06-01,15,OK,calibration file,BENCH1; BENCH2\r\n"
              "PW20A,2702A12345,,2024-06-01,15,OK,station record,BENCH1\r\n"
              "PW20A,2702A12345,,2024-06-01,15,OK,station record,BENCH2\r\n"
              "AT50H,99042,2023-09-01,2024-10-01,137,OK,calibration file,BENCH1\r\n"
              "AT50H,99042,,2024-10-01,137,OK,station record,BENCH1\r\n"
              "PW20A,Z0,2023-01-01,2024-02-30,,No due date,calibration file,\r\n");

    // Built by Qt's JSON classes: keys in order, four blanks a level.
    const CliRun json = Cli({"due", "--today", "2024-05-17", "--format", "json"});
    EXPECT_EQ(json.status, 1);
    // The raw string stops around the accented letter because escapes are not read inside it; the
    // \" before the break is JSON's own escape and must stay as it is. A missing calibration date
    // is an empty string, while a day count that cannot be worked out is null.
    EXPECT_EQ(json.out, R"({
    "rows": [
        {
            "calibrationDate": "2023-01-01",
            "daysLeft": -137,
            "dueDate": "2024-01-01",
            "model": "PW20A",
            "serial": "A,\")"
                        "\xc3\xa9"
                        "7"
                        R"(",
            "source": "calibration file",
            "stations": [
            ],
            "status": "Overdue"
        },
        {
            "calibrationDate": "2023-06-01",
            "daysLeft": 15,
            "dueDate": "2024-06-01",
            "model": "PW20A",
            "serial": "2702A12345",
            "source": "calibration file",
            "stations": [
                "BENCH1",
                "BENCH2"
            ],
            "status": "Due soon"
        },
        {
            "calibrationDate": "",
            "daysLeft": 15,
            "dueDate": "2024-06-01",
            "model": "PW20A",
            "serial": "2702A12345",
            "source": "station record",
            "stations": [
                "BENCH1"
            ],
            "status": "Due soon"
        },
        {
            "calibrationDate": "",
            "daysLeft": 15,
            "dueDate": "2024-06-01",
            "model": "PW20A",
            "serial": "2702A12345",
            "source": "station record",
            "stations": [
                "BENCH2"
            ],
            "status": "Due soon"
        },
        {
            "calibrationDate": "2023-09-01",
            "daysLeft": 137,
            "dueDate": "2024-10-01",
            "model": "AT50H",
            "serial": "99042",
            "source": "calibration file",
            "stations": [
                "BENCH1"
            ],
            "status": "OK"
        },
        {
            "calibrationDate": "",
            "daysLeft": 137,
            "dueDate": "2024-10-01",
            "model": "AT50H",
            "serial": "99042",
            "source": "station record",
            "stations": [
                "BENCH1"
            ],
            "status": "OK"
        },
        {
            "calibrationDate": "2023-01-01",
            "daysLeft": null,
            "dueDate": "2024-02-30",
            "model": "PW20A",
            "serial": "Z0",
            "source": "calibration file",
            "stations": [
            ],
            "status": "No due date"
        }
    ],
    "today": "2024-05-17",
    "within": 30
}
)");
}

// Uses a folder of its own, since the fixture's due dates of 2024 would count as overdue once the
// real date has passed them and the status could not be 0.
TEST_F(CliTest, DueIsCleanWhenNothingIsDueAndCountsFromTodaysDate) {
    // Without --today the days are counted from the real date.
    const QDate today = QDate::currentDate();
    // 40 days is beyond the default window of 30, so the row must be "OK". The file and the
    // expected text both come from the one date read above.
    const std::string due = today.addDays(40).toString("yyyyMMdd").toStdString();
    testsupport::TempDir other;
    // The body is empty: due needs nothing but the header.
    other.Write("cal/PW10A/SN00001", CalFile("PW10A", "X1", "20200101", due, "", {}));
    other.MakeFolder("st");
    const QStringList args = {"--cal-dir",
                              QString::fromStdString(other / "cal"),
                              "--station-dir",
                              QString::fromStdString(other / "st"),
                              "due",
                              "--format",
                              "csv"};
    QProcess p;
    // Started without Cli, so the folder options are spelled out here and the process inherits the
    // environment of the test.
    p.start(QStringLiteral(VANTREL_CLI), args);
    // Stops the test if the program did not start or has not ended after 60 seconds; the exit code
    // below means something only once the process has finished.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().toStdString(),
              "model,serial,calibration date,due date,days left,status,source,stations\r\n"
              "PW10A,X1,2020-01-01," +
                  today.addDays(40).toString("yyyy-MM-dd").toStdString() +
                  ",40,OK,calibration file,\r\n");
}

TEST_F(CliTest, ListModelsAndFiles) {
    CliRun r = Cli({"list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "AT50H\nPW20A\n");
    // The model is given in lower case and must still find the folder PW20A.
    r = Cli({"list", "pw20a"});
    EXPECT_EQ(r.status, 0);
    // The rows follow the file names SN00000, SN00007, SN12345, not the serial numbers or the
    // dates. The impossible due date is shown as written.
    EXPECT_EQ(r.out,
              "SERIAL      CAL DATE    DUE DATE    COMMENT\n"
              "Z0          2023-01-01  2024-02-30  impossible due date\n"
              "A,\"\xc3\xa9"
              "7       2023-01-01  2024-01-01  m\xc3\xbcller, lab 2\n"
              "2702A12345  2023-06-01  2024-06-01  annual\n");
}

TEST_F(CliTest, ShowInEachFormat) {
    CliRun r = Cli({"show", "AT50H", "99042"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // The "!" lines of the file give no rows. The empty comment leaves its label with no blanks
    // behind it.
    EXPECT_EQ(r.out,
              "Model:               AT50H\n"
              "Serial number:       99042\n"
              "Calibration number:  C-7\n"
              "Calibration date:    2023-09-01\n"
              "Due date:            2024-10-01\n"
              "Comment:\n"
              "\n"
              "Page 1\n"
              "Setting [dB]  Frequency[Hz]  Cal Data [dB]\n"
              "10            5.00E07        10.0123\n"
              "10            1.00E09        10.0456\n");

    // The argument is UTF-8 while the file holds the same letter as one Latin-1 byte, so the match
    // works only if the file's text is decoded before the two are compared.
    r = Cli({"show", "PW20A",
             "A,\"\xc3\xa9"
             "7",
             "--format", "csv"});
    EXPECT_EQ(r.status, 0);
    // One line for each cell, not for each table row: the row number ties "0.1" and "98.5"
    // together. The header lines come first, with the page and row columns empty.
    EXPECT_EQ(r.out,
              "page,page name,page serial,row,heading,text,source\r\n"
              ",,,,Model,PW20A,file\r\n"
              ",,,,Serial number,\"A,\"\"\xc3\xa9"
              "7\",file\r\n"
              ",,,,Calibration number,C-7,file\r\n"
              ",,,,Calibration date,2023-01-01,file\r\n"
              ",,,,Due date,2024-01-01,file\r\n"
              ",,,,Comment,\"m\xc3\xbcller, lab 2\",file\r\n"
              "1,,,1,Frequency  [MHz],0.1,file\r\n"
              "1,,,1,Calibration factor[%],98.5,file\r\n"
              "1,,,2,Frequency  [MHz],50,file\r\n"
              "1,,,2,Calibration factor[%],100.0,file\r\n");

    r = Cli({"show", "PW20A", "2702A12345", "--format", "json"});
    EXPECT_EQ(r.status, 0);
    // Cell values are strings, so "100.0" keeps its last zero, which a JSON number need not do.
    EXPECT_EQ(r.out, R"({
    "calibrationDate": "2023-06-01",
    "calibrationNumber": "C-7",
    "comment": "annual",
    "dueDate": "2024-06-01",
    "model": "PW20A",
    "pages": [
        {
            "headings": [
                "Frequency  [MHz]",
                "Calibration factor[%]"
            ],
            "name": "",
            "page": 1,
            "rows": [
                [
                    "0.1",
                    "98.5"
                ],
                [
                    "50",
                    "100.0"
                ]
            ],
            "serial": "",
            "templateRows": [
            ]
        }
    ],
    "serial": "2702A12345"
}
)");
}

TEST_F(CliTest, CheckFindsAndIsCleanOtherwise) {
    // One file with three faults: a due date equal to the calibration date, a value that is no
    // number, and a frequency that falls from 1.00E09 to 5.00E07 at the same setting. The last two
    // are in the same row, so both must be reported for it.
    tmp_.Write("cal/AT50H/SN00043",
               CalFile("AT50H", "99043", "20230901", "20230901", "",
                       {"* 10  :   1.00E09   :  10.0123", "* 10  :   5.00E07   :  x", "!End"}));
    CliRun r = Cli({"check"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    const std::string at = tmp_ / "cal/AT50H/SN00043";
    const std::string z = tmp_ / "cal/PW20A/SN00000";
    // Findings go to stdout and leave stderr empty. The AT50H file comes before the PW20A one, and
    // within a file the header comes before the rows.
    EXPECT_EQ(r.out,
              at + ": header: due date 2023-09-01 is not after the calibration date 2023-09-01\n" +
                  at + ": page 1, row 2: \"Cal Data [dB]\": \"x\" is not a number\n" + at +
                  ": page 1, row 2: setting / frequency 10 / 5.00E07 is not above the row "
                  "before (10 / 1.00E09)\n" +
                  z + ": header: due date 2024-02-30 cannot exist\n");

    // Naming the model and the serial number must leave out the faulty file in the same folder.
    r = Cli({"check", "AT50H", "99042"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, ErrorsAreOneLineNamingTheFile) {
    // Must run before the write below, which creates the KT500A folder and would make this error
    // go away.
    CliRun r = Cli({"check", "KT500A"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: no model folder KT500A in " + (tmp_ / "cal") + "\n");

    // This file has three plain lines in place of the "#" header, yet show finds it by its serial
    // number and fails later, on the model.
    tmp_.Write("cal/KT500A/SN00001", "QX KT500A\r\n00001\r\n15MAR2001\r\n");
    r = Cli({"show", "KT500A", "00001"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: " + (tmp_ / "cal/KT500A/SN00001") +
                         ": the program does not know the model KT500A\n");
    // Over every model, a kit's file gets the header checks only.
    r = Cli({"check"});
    // The 1 comes from the impossible due date in the fixture; the model that show refused does
    // not raise the status to 2 here.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");

    r = Cli({"show", "PW20A", "nope"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: no calibration file of PW20A with the serial number nope in " +
                         (tmp_ / "cal/PW20A") + "\n");

    // Every file the listing shows is shown and checked, however large: the
    // one size limit of every read (16 MB) applies, no smaller one.
    const std::string dueDateFinding =
        (tmp_ / "cal/PW20A/SN00000") + ": header: due date 2024-02-30 cannot exist\n";
    tmp_.Write("cal/PW20A/SN99999", CalFile("PW20A", "BIG", "20230101", "20250101", "",
                                            {std::string(5 * 1024 * 1024, '!')}));
    // The body is one line of 5 MiB of "!" and holds no rows, so show succeeds with an empty table
    // and check then misses the 50 MHz row.
    r = Cli({"show", "PW20A", "BIG"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    r = Cli({"check", "PW20A"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, dueDateFinding + (tmp_ / "cal/PW20A/SN99999") +
                         ": page 1: no 50 MHz reference row\n");
    // A file above the limit is not listed, so neither shown nor checked (the
    // other files still are), and the run says so.
    tmp_.Write("cal/PW20A/SN99999", CalFile("PW20A", "BIG", "20230101", "20250101", "",
                                            {std::string(17 * 1024 * 1024, '!')}));
    // The size is read from the disk because the header adds its own bytes to the 17 MiB body and
    // the message gives the exact number.
    struct stat big {};
    ASSERT_EQ(::stat((tmp_ / "cal/PW20A/SN99999").c_str(), &big), 0);
    const std::string passed = (tmp_ / "cal/PW20A/SN99999") +
                               " was passed over: it is larger than 16 MB (" +
                               std::to_string(big.st_size) + " bytes)";
    r = Cli({"check", "PW20A"});
    // Status 2 wins over 1: the finding for the other file is still printed, but the run could not
    // look at everything.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: " + passed + "\n");
    EXPECT_EQ(r.out, dueDateFinding);
    r = Cli({"show", "PW20A", "BIG"});
    EXPECT_EQ(r.status, 2);

    r = Cli({"due", "--within", "soon"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: --within wants a number of days, not soon\n");
    r = Cli({"due", "--format", "xml"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: unknown format xml for due; use table, csv, json or ics\n");
    r = Cli({"frobnicate"});
    EXPECT_EQ(r.status, 2);

    // Gives its own folder options, hence the false. The station folder exists, so the calibration
    // folder is the one at fault.
    r = Cli({"--cal-dir", tmp_ / "gone", "--station-dir", tmp_ / "st", "due"}, false);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: The calibration data directory " + (tmp_ / "gone") +
                         " does not exist.\n");
}

TEST_F(CliTest, ReadsTheProgramsSettingsFile) {
    // Written where Cli points the program for its settings, with comment lines and a section that
    // names no folder, so the two Dir entries must be told apart by their sections.
    tmp_.Write(
        "config/vantrel.ini",
        CrLf({";", ";  Vantrel    Ini file", ";", "[Vantrel]", "SysRevision=A.02.61", "",
              "[Calfactors]", "Dir=" + (tmp_ / "cal"), "", "[Stations]", "Dir=" + (tmp_ / "st")}));
    const CliRun r = Cli({"list"}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "AT50H\nPW20A\n");
    // The command line wins over the settings file.
    EXPECT_EQ(Cli({"--cal-dir", tmp_ / "st", "list"}, false).out, "BENCH1\nBENCH2\n");
}

TEST_F(CliTest, NeverWritesIntoTheDataFolders) {
    // Taken after SetUp has written its files. It covers the whole temporary folder, so a settings
    // file left in config would show as well.
    const auto before = Snapshot();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"due"},
                                               {"due", "--format", "json"},
                                               {"list"},
                                               {"list", "PW20A"},
                                               {"show", "PW20A", "2702A12345"},
                                               {"check"}}) {
        // The results are dropped on purpose: some of these runs end with status 1, and what
        // counts here is the state of the files.
        Cli(args);
    }
    EXPECT_EQ(Snapshot(), before);
}

// A named pipe named like a calibration file (left by a hand-made script, a
// half-finished copy) must not stop a run on a shared folder; the run names
// it and says it could not look at everything.
TEST_F(CliTest, ANamedPipeInAModelFolderDoesNotStopTheRun) {
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a program that opened it like a plain file would hang.
    ASSERT_EQ(mkfifo((tmp_ / "cal/PW20A/SN99999").c_str(), 0644), 0);
    const std::string passed =
        "vantrel-cli: " + (tmp_ / "cal/PW20A/SN99999") + " was passed over: it is a named pipe\n";
    CliRun r = Cli({"due", "--today", "2024-05-17", "--format", "csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, passed);
    // A row of a real file is looked for, since status 2 alone would not show that the rest was
    // still read.
    EXPECT_NE(r.out.find("2702A12345,2023-06-01"), std::string::npos);
    r = Cli({"check", "PW20A"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, passed);
    EXPECT_EQ(r.out, (tmp_ / "cal/PW20A/SN00000") + ": header: due date 2024-02-30 cannot exist\n");
}

// An empty station record (a station's software creates one before it
// fills it) holds nothing: no row, no error, the exit status as the rows
// alone say.
TEST_F(CliTest, AnEmptyStationRecordIsNoError) {
    // The first date gives status 1 and the second 0, so an empty record that changed the status
    // would show in either case. In 2020 nothing is due yet, and the row without a usable due date
    // does not count as due.
    const std::vector<std::vector<std::string>> runs = {{"due", "--today", "2024-05-17"},
                                                        {"due", "--today", "2020-01-01"}};
    std::vector<CliRun> before;
    for (const std::vector<std::string>& args : runs) {
        before.push_back(Cli(args));
    }
    // If the fixture's dates change and the two runs no longer differ in status, the test stops
    // here instead of passing with half its meaning.
    ASSERT_EQ(before[0].status, 1);
    ASSERT_EQ(before[1].status, 0);
    // One empty record joins a station that has others; the next is the sole file of a new
    // station, which must not appear either.
    tmp_.Write("st/BENCH1/PW10A", "");
    tmp_.Write("st/BENCH3/AT50H", "");
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i][2]);
        const CliRun r = Cli(runs[i]);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, before[i].status);
        EXPECT_EQ(r.out, before[i].out);
    }
}

// Control characters from the files and names (escape sequences a terminal
// would act on, a C1 character) are shown escaped in table output and on
// stderr; CSV and JSON keep them exact.
TEST_F(CliTest, TablesShowControlCharactersEscaped) {
    // The literal is split after \x9b because a hex escape takes in every hex digit that follows,
    // and the 1 would become part of it.
    tmp_.Write("cal/AT50H/SN00043", CalFile("AT50H",
                                            "Q\x9b"
                                            "1",
                                            "20230901", "20241001", "\x1b[31mred\x1b[0m",
                                            {"!", "* 10  :   5.00E07   :  10.0123", "!End"}));
    tmp_.Write("st/B\x1bX/AT50H", StationRecordFile("AT50H",
                                                    "Q\x9b"
                                                    "1",
                                                    "1 OCT 2024"));
    CliRun r = Cli({"list", "AT50H"});
    EXPECT_EQ(r.status, 0);
    // The column widths count the escaped text: Q\x9B1 takes six places, as many as the heading
    // SERIAL, so two blanks follow both.
    EXPECT_EQ(r.out,
              "SERIAL  CAL DATE    DUE DATE    COMMENT\n"
              "99042   2023-09-01  2024-10-01\n"
              "Q\\x9B1  2023-09-01  2024-10-01  \\x1B[31mred\\x1B[0m\n");

    r = Cli({"list", "AT50H", "--format", "csv"});
    EXPECT_EQ(r.out,
              "serial,calibration date,due date,comment\r\n"
              "99042,2023-09-01,2024-10-01,\r\n"
              "Q\xc2\x9b"
              "1,2023-09-01,2024-10-01,\x1b[31mred\x1b[0m\r\n");
    r = Cli({"list", "AT50H", "--format", "json"});
    // The JSON is parsed because the escape character cannot stand raw in JSON text; the exact
    // value shows only after decoding.
    const QJsonArray files =
        QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["files"].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].toObject()["comment"].toString().toStdString(), "\x1b[31mred\x1b[0m");
    EXPECT_EQ(files[1].toObject()["serial"].toString().toStdString(),
              "Q\xc2\x9b"
              "1");

    r = Cli({"due", "--today", "2024-05-17"});
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("AT50H  Q\\x9B1"), std::string::npos) << r.out;
    // The station's name comes from its folder, so names on the disk need escaping as much as file
    // contents do.
    EXPECT_NE(r.out.find("station record    B\\x1BX\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos) << r.out;

    // A path on stderr: the same.
    tmp_.Write("st/B\x1bX/PW10A", "x");
    // Stretches the one-byte file to 17 MiB, past the size limit, without writing the bytes, so
    // that a message naming its path appears on stderr.
    ASSERT_EQ(::truncate((tmp_ / "st/B\x1bX/PW10A").c_str(), 17 * 1024 * 1024), 0);
    r = Cli({"due", "--today", "2024-05-17"});
    // The doubled backslash makes this the escaped spelling of the path as text; no folder of that
    // name exists.
    EXPECT_NE(r.err.find(tmp_ / "st/B\\x1BX/PW10A"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

TEST_F(CliTest, HelpAndVersion) {
    // Run without folder options and with no settings file, so neither option may depend on the
    // data folders.
    CliRun r = Cli({"--version"}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "vantrel-cli A.02.61\n");
    r = Cli({"--help"}, false);
    EXPECT_EQ(r.status, 0);
    // Two pieces of the help are looked for, not the whole, so its wording can change without
    // breaking this test.
    EXPECT_NE(r.out.find("check [MODEL [SERIAL]]"), std::string::npos);
    EXPECT_NE(r.out.find("--cal-dir <folder>"), std::string::npos);
}

}  // namespace
