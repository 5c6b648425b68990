// SPDX-License-Identifier: GPL-3.0-or-later
// The real vantrel-cli's history, diff and drift on a calibration file with
// kept versions, a deleted one and a station record: the output, the exit
// status, and that the program writes nothing into the data folders.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "history/HistoryStore.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/FakeClock.h"
#include "support/GridRows.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::StationRecordFile;

namespace {

std::string Pw(const std::string& cal, const std::string& calNo,
               const std::vector<std::string>& rows) {
    return testsupport::Pw20aFile(cal, calNo, rows);
}

class CliHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::FakeClock clock;  // entries at 12:00:00, 12:00:01, ... UTC
        tmp_.Write("cal/PW20A/SN12345",
                   Pw("20220101", "C-1", {"50 : 100.0", "100 : 99.5", "1000 : 98.0"}));
        Save(cal_, Pw("20230101", "C-2", {"50 : 100.0", "100 : 99.3", "1000 : 97.5"}));
        Save(cal_,
             Pw("20240702", "C-3", {"50 : 100.0", "100 : 99.1", "1000 : 96.75", "2000 : 95.0"}));
        // A deleted file.
        tmp_.Write("cal/PW20A/SN99999", Pw("20200101", "D-1", {"50 : 100.0"}));
        EXPECT_TRUE(history::RemoveKeeping({gone_}, [&] {
                        return platform::MoveToTrash(gone_.Path());
                    }).ok);
        // A station record saved twice.
        tmp_.Write("st/LINE1/PW20A", StationRecordFile("PW20A", "111", "1 JUN 2024"));
        Save(record_, StationRecordFile("PW20A", "222", "1 JUN 2025"));
        who_ = platform::LoginName() + "@" + platform::HostName();
    }

    void Save(const history::FileRef& ref, const std::string& bytes) {
        const platform::Result r = history::ReplaceKeeping(ref, bytes, history::Action::Save);
        EXPECT_TRUE(r.ok) << r.message;
    }

    testsupport::CliRun Cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--cal-dir", tmp_ / "cal", "--station-dir", tmp_ / "st"});
        return testsupport::RunCli(args,
                                   {tmp_ / "config", tmp_ / "config", tmp_.path(), {}, false});
    }

    // Every file under the data folders, hidden ones too, with its bytes.
    std::map<std::string, std::string> Everything() const {
        std::map<std::string, std::string> out;
        QDirIterator it(QString::fromStdString(tmp_.path()),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            out[path.toStdString()] = f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "";
        }
        return out;
    }

    testsupport::TempDir tmp_;
    history::FileRef cal_{tmp_ / "cal", "PW20A", "SN12345"};
    history::FileRef gone_{tmp_ / "cal", "PW20A", "SN99999"};
    history::FileRef record_{tmp_ / "st", "LINE1", "PW20A"};
    std::string who_;
};

TEST_F(CliHistoryTest, HistoryListsTheVersionsNewestFirst) {
    const testsupport::CliRun r = Cli({"history", "PW20A", "2702A12345"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string pad(who_.size() - 2, ' ');
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              "VERSION  REPLACED                 BY" + pad +
                  "  ACTION  CAL NO  CAL DATE    DUE DATE    SHA-256\n");
    EXPECT_NE(r.out.find("2        2024-05-01 12:00:01 UTC  " + who_ +
                         "  save    C-2     2023-01-01  2099-01-01  "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1        2024-05-01 12:00:00 UTC  " + who_ +
                         "  save    C-1     2022-01-01  2099-01-01  "),
              std::string::npos)
        << r.out;
    EXPECT_LT(r.out.find("\n2 "), r.out.find("\n1 "));

    const testsupport::CliRun json = Cli({"history", "PW20A", "2702A12345", "--format", "json"});
    EXPECT_EQ(json.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    const QJsonArray versions = o["versions"].toArray();
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(versions[0].toObject()["calibrationNumber"].toString(), "C-2");
    EXPECT_EQ(versions[0].toObject()["replaced"].toString(), "2024-05-01T12:00:01Z");
    EXPECT_EQ(versions[1].toObject()["action"].toString(), "save");
    EXPECT_TRUE(o["exists"].toBool());

    // The file deleted: its last version, named by its serial number.
    const testsupport::CliRun gone = Cli({"history", "PW20A", "99999", "--format", "csv"});
    EXPECT_EQ(gone.status, 0) << gone.err;
    EXPECT_EQ(gone.out.substr(0, gone.out.find('\n') + 1),
              "version,replaced,who,action,calibration number,calibration date,due date,"
              "sha256\r\n");
    EXPECT_NE(gone.out.find("1,2024-05-01T12:00:02Z," + who_ + ",delete,D-1,2020-01-01,"),
              std::string::npos)
        << gone.out;

    // A station record.
    const testsupport::CliRun st = Cli({"history", "--station", "LINE1", "PW20A"});
    EXPECT_EQ(st.status, 0) << st.err;
    EXPECT_NE(st.out.find("save    111     1 JUN 2024"), std::string::npos) << st.out;

    const testsupport::CliRun none = Cli({"history", "PW20A", "55555"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no calibration file and no history"), std::string::npos);

    // A mistyped station or record, or a name that is no station: an error,
    // never an empty list.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"LINE2", "PW20A"}, {"LINE1", "PW30A"}, {"../cal", "PW20A"}, {"LINE1/.", "PW20A"}}) {
        const testsupport::CliRun wrong = Cli({"history", "--station", args[0], args[1]});
        EXPECT_EQ(wrong.status, 2) << args[0] << " " << args[1];
        EXPECT_EQ(wrong.out, "") << args[0];
        EXPECT_NE(wrong.err.find("no station record and no history of " + args[1] + " at station " +
                                 args[0]),
                  std::string::npos)
            << wrong.err;
    }
}

// 2023 (C-2) against the file (C-3): 100 MHz -0.2 (within 1), 1000 MHz -0.75
// (within 1), 2000 MHz added: nothing marked, exit 0. Against 2022 (C-1):
// 1000 MHz -1.25, marked, exit 1.
TEST_F(CliHistoryTest, DiffMarksWhatPassesTheLimitInItsExitStatus) {
    const testsupport::CliRun previous = Cli({"diff", "PW20A", "2702A12345", "--format", "csv"});
    EXPECT_EQ(previous.status, 0) << previous.out << previous.err;
    EXPECT_EQ(previous.out,
              "page,point,quantity,earlier,later,difference,unit,en,limit,marked\r\n"
              "1,50,Calibration factor[%],100.0,100.0,+0,%,,1,no\r\n"
              "1,100,Calibration factor[%],99.3,99.1,-0.2,%,,1,no\r\n"
              "1,1000,Calibration factor[%],97.5,96.75,-0.75,%,,1,no\r\n"
              "1,2000,,,2000 | 95.0,added,,,,\r\n");

    const testsupport::CliRun first = Cli({"diff", "PW20A", "2702A12345", "1"});
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(
        first.out.find(
            "1     1000   Calibration factor[%]  98.0     96.75        -1.25 %         1      *\n"),
        std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("Calibration number: C-1 -> C-3"), std::string::npos);
    // A wider limit: nothing marked.
    EXPECT_EQ(Cli({"diff", "PW20A", "2702A12345", "1", "--max-cf", "1.5"}).status, 0);
    // Two versions, one named by its hash.
    std::vector<history::Version> v;
    ASSERT_TRUE(history::ListVersions(cal_, v).ok);
    const testsupport::CliRun two =
        Cli({"diff", "PW20A", "2702A12345", v[1].hash.substr(0, 8), "2", "--format", "json"});
    EXPECT_EQ(two.status, 0) << two.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(two.out)).object();
    EXPECT_EQ(o["earlier"].toString(), "1");
    EXPECT_EQ(o["later"].toString(), "2");
    EXPECT_DOUBLE_EQ(o["points"]
                         .toArray()[2]
                         .toObject()["values"]
                         .toArray()[0]
                         .toObject()["difference"]
                         .toDouble(),
                     -0.5);

    const testsupport::CliRun bad = Cli({"diff", "PW20A", "2702A12345", "7"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("no version \"7\""), std::string::npos);
    EXPECT_EQ(Cli({"diff", "PW20A", "99999"}).status, 2);  // deleted: no current file
    EXPECT_EQ(Cli({"diff", "PW20A", "99999", "1", "1"}).status, 0);
}

// 98.0 (2022-01-01), 97.5 (2023-01-01, 365 days: -0.500342 per year),
// 96.75 (2024-07-02, 548 days: -0.499886 per year).
TEST_F(CliHistoryTest, DriftGivesTheChangePerYear) {
    const testsupport::CliRun r = Cli({"drift", "PW20A", "2702A12345", "--format", "csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1,1000,Calibration factor[%],1,2022-01-01,98,%,\r\n"
                         "1,1000,Calibration factor[%],2,2023-01-01,97.5,%,-0.500342\r\n"
                         "1,1000,Calibration factor[%],current,2024-07-02,96.75,%,-0.499886\r\n"),
              std::string::npos)
        << r.out;
}

// A version whose kept bytes were damaged or removed is named on stderr and
// the exit status says the drift is not whole; the other versions still show.
// The history lists such a version for what it is, never as one without a
// calibration.
TEST_F(CliHistoryTest, DriftAndHistoryNameAVersionTheyCouldNotRead) {
    const std::string first = Pw("20220101", "C-1", {"50 : 100.0", "100 : 99.5", "1000 : 98.0"});
    const std::string second = Pw("20230101", "C-2", {"50 : 100.0", "100 : 99.3", "1000 : 97.5"});
    std::string firstKept, secondKept;
    QDirIterator it(QString::fromStdString(tmp_ / "cal/.history/PW20A/SN12345"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::string bytes = f.readAll().toStdString();
        if (bytes == first) {
            firstKept = path.toStdString();
        } else if (bytes == second) {
            secondKept = path.toStdString();
        }
    }
    ASSERT_FALSE(firstKept.empty());
    ASSERT_FALSE(secondKept.empty());

    struct Case {
        const char* name;
        bool remove;  // removed, or damaged in place
        const char* reason;
    };
    for (const Case& c :
         {Case{"damaged", false, "is damaged"}, Case{"removed", true, "kept bytes are missing"}}) {
        SCOPED_TRACE(c.name);
        std::string damaged = first;  // the same size, other bytes
        damaged.replace(damaged.find("98.0"), 4, "13.5");
        if (c.remove) {
            ASSERT_TRUE(QFile::remove(QString::fromStdString(firstKept)));
        } else {
            QFile f(QString::fromStdString(firstKept));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::fromStdString(damaged));
        }
        const testsupport::CliRun list = Cli({"history", "PW20A", "2702A12345"});
        EXPECT_NE(list.out.find(c.remove ? "  save    (bytes missing)" : "  save    (unreadable)"),
                  std::string::npos)
            << list.out;
        EXPECT_NE(list.out.find("  save    C-2 "), std::string::npos) << list.out;
        if (!c.remove) {
            EXPECT_EQ(list.status, 2);
            EXPECT_NE(list.err.find("version 1: "), std::string::npos) << list.err;
            EXPECT_NE(list.err.find("is damaged"), std::string::npos) << list.err;
            const testsupport::CliRun json =
                Cli({"history", "PW20A", "2702A12345", "--format", "json"});
            EXPECT_EQ(json.status, 2);
            const QJsonArray versions = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))
                                            .object()["versions"]
                                            .toArray();
            ASSERT_EQ(versions.size(), 2);
            EXPECT_NE(versions[1].toObject()["problem"].toString().indexOf("is damaged"), -1);
            EXPECT_EQ(versions[0].toObject()["problem"].toString(), "");
        }
        for (const char* format : {"csv", "json"}) {
            const testsupport::CliRun r = Cli({"drift", "PW20A", "2702A12345", "--format", format});
            EXPECT_EQ(r.status, 2) << format;
            EXPECT_NE(r.err.find("version 1 "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find("13.5"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("97.5"), std::string::npos) << r.out;
        }
    }
    // Every version readable again: a clean run.
    QFile f(QString::fromStdString(firstKept));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromStdString(first));
    f.close();
    const testsupport::CliRun clean = Cli({"drift", "PW20A", "2702A12345"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
}

TEST_F(CliHistoryTest, TheCommandsWriteNothing) {
    const std::map<std::string, std::string> before = Everything();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"history", "PW20A", "2702A12345"},
                                               {"history", "PW20A", "99999"},
                                               {"history", "--station", "LINE1", "PW20A"},
                                               {"diff", "PW20A", "2702A12345"},
                                               {"diff", "PW20A", "2702A12345", "1", "2"},
                                               {"drift", "PW20A", "2702A12345", "--format", "json"},
                                               {"list"},
                                               {"due"}}) {
        Cli(args);
    }
    EXPECT_EQ(Everything(), before);
    // Nor is the history shown as a model or a station.
    EXPECT_EQ(Cli({"list"}).out, "PW20A\n");
}

}  // namespace
