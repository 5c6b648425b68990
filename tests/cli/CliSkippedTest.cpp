// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing is passed over in silence: the real vantrel-cli, run as a user
// without special rights, on a model folder and a station folder holding each
// kind of file the listing cannot read (no read permission, a named pipe, a
// link to a device, a file over the size limit, a link that leads nowhere, a
// file that is no calibration file). Each is named on stderr with the reason
// and the exit status is 2, while the rows that could be read still come.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string CalFile(const std::string& serial, const std::string& due) {
    return CrLf({"#MODEL_NO : PW20A", "#SER_NO   : " + serial, "#CAL_DATE : 20230601",
                 "#CAL_NO   : C-7", "#DUE_DATE : " + due, "#COMMENT  : ", "!",
                 "*      50:    100.0     : (Ref.)    :     0.0    :    0.0    :     0.0  ",
                 "!End"});
}

class CliSkippedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The unprivileged run must get through the test's folders.
        ASSERT_EQ(::chmod(tmp_.path().c_str(), 0755), 0);
        tmp_.MakeFolder("config");
        tmp_.Write("cal/PW20A/SN12345", CalFile("2702A12345", "20240601"));
        tmp_.Write("cal/PW20A/SN00001", CalFile("X00001", "20200101"));
        ASSERT_EQ(::chmod((tmp_ / "cal/PW20A/SN00001").c_str(), 0), 0);
        ASSERT_EQ(::mkfifo((tmp_ / "cal/PW20A/SN00002").c_str(), 0644), 0);
        ASSERT_EQ(::symlink("/dev/null", (tmp_ / "cal/PW20A/SN00003").c_str()), 0);
        tmp_.Write("cal/PW20A/SN00004", CalFile("X00004", "20200101"));
        ASSERT_EQ(::truncate((tmp_ / "cal/PW20A/SN00004").c_str(), 17 * 1024 * 1024), 0);
        ASSERT_EQ(::symlink((tmp_ / "gone").c_str(), (tmp_ / "cal/PW20A/SN00005").c_str()), 0);
        // An older-form file whose first item holds a line break.
        tmp_.Write("cal/PW20A/SN00006", "\"QX\r\nKT500A\",00006,15MAR2001\r\n");
        tmp_.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
        ASSERT_EQ(::mkfifo((tmp_ / "st/BENCH1/AT50H").c_str(), 0644), 0);
        tmp_.Write("st/BENCH1/PW10A", StationRecordFile("PW10A", "1", "1 JUN 2024"));
        ASSERT_EQ(::chmod((tmp_ / "st/BENCH1/PW10A").c_str(), 0), 0);
    }

    CliRun Cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--cal-dir", tmp_ / "cal", "--station-dir", tmp_ / "st"});
        CliEnvironment env;
        env.configHome = tmp_ / "config";
        env.configDirs = tmp_ / "config";
        env.unprivileged = true;
        return testsupport::RunCli(args, env);
    }

    std::string CalLines() const {
        const std::string f = "vantrel-cli: " + (tmp_ / "cal/PW20A/SN0000");
        return f + "1 was passed over: no read permission\n" + f +
               "2 was passed over: it is a named pipe\n" + f +
               "3 was passed over: it is a link to a device\n" + f +
               "4 was passed over: it is larger than 16 MB (17825792 bytes)\n" + f +
               "5 was passed over: it is a link that leads nowhere\n" + f +
               "6 was passed over: its first line is not a calibration file header\n";
    }

    testsupport::TempDir tmp_;
};

TEST_F(CliSkippedTest, DueNamesEveryFileItCouldNotReadAndExitsTwo) {
    const CliRun r = Cli({"due", "--today", "2024-05-17", "--format", "csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, CalLines() + "vantrel-cli: " + (tmp_ / "st/BENCH1/AT50H") +
                         " was passed over: it is a named pipe\n" + "vantrel-cli: " +
                         (tmp_ / "st/BENCH1/PW10A") + " was passed over: no read permission\n");
    EXPECT_EQ(r.out,
              "model,serial,calibration date,due date,days left,status,source,stations\r\n"
              "PW20A,2702A12345,2023-06-01,2024-06-01,15,Due soon,calibration file,BENCH1\r\n"
              "PW20A,2702A12345,,2024-06-01,15,Due soon,station record,BENCH1\r\n");

    // Cron's filter says so too, even with nothing due.
    const CliRun quiet = Cli({"due", "--needs-action", "--today", "2020-01-01"});
    EXPECT_EQ(quiet.status, 2);
    EXPECT_EQ(quiet.out, "");
    EXPECT_NE(quiet.err.find("SN00002 was passed over: it is a named pipe\n"), std::string::npos);
}

TEST_F(CliSkippedTest, CheckAndListNameThemToo) {
    CliRun r = Cli({"check"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, CalLines());
    EXPECT_EQ(r.out, "");

    r = Cli({"list", "PW20A"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, CalLines());
    EXPECT_EQ(r.out,
              "SERIAL      CAL DATE    DUE DATE    COMMENT\n"
              "2702A12345  2023-06-01  2024-06-01\n");
}

TEST_F(CliSkippedTest, ShowSaysWhyItCannotShowAFile) {
    CliRun r = Cli({"show", "PW20A", "X00002"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vantrel-cli: cannot show PW20A X00002: " + (tmp_ / "cal/PW20A/SN00002") +
                         " was passed over: it is a named pipe\n");
    r = Cli({"show", "PW20A", "X00004"});
    EXPECT_EQ(r.err, "vantrel-cli: cannot show PW20A X00004: " + (tmp_ / "cal/PW20A/SN00004") +
                         " was passed over: it is larger than 16 MB (17825792 bytes)\n");
    r = Cli({"show", "PW20A", "X00001"});
    EXPECT_EQ(r.err, "vantrel-cli: cannot show PW20A X00001: " + (tmp_ / "cal/PW20A/SN00001") +
                         " was passed over: no read permission\n");
    // Any file that could not be read might hold the serial number.
    r = Cli({"show", "PW20A", "NOPE"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "vantrel-cli: no calibration file of PW20A that could be read has the serial number "
              "NOPE; these could not be read:\n" +
                  CalLines());
}

}  // namespace
