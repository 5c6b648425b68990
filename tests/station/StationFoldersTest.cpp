// SPDX-License-Identifier: GPL-3.0-or-later

#include "station/StationFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <string>
#include <vector>

#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/Tmpfs.h"

using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

using Names = std::vector<std::string>;

// Deleted files go to a trash of the test's own, in a home on the same
// volume (a file on another volume goes to that volume's trash).
class StationFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The trash needs the data folder that XDG_DATA_HOME names, and `st` is the root that
        // Dir() hands to the tests.
        tmp_.MakeFolder("data");
        tmp_.MakeFolder("st");
    }
    std::string Dir() const { return tmp_ / "st"; }

    // Declared before the environment overrides, which take their paths from it and are undone
    // before the folder goes.
    TempDir tmp_;
    testsupport::ScopedEnv home_{"HOME", tmp_.path()};
    testsupport::ScopedEnv dataHome_{"XDG_DATA_HOME", tmp_ / "data"};
};

TEST_F(StationFolders, StationsInListingOrderWithoutExtensionOrIndex) {
    // The folder "index" and the file "INDEX" stand side by side, so this needs a file system that
    // tells letter case apart. Only the exact spelling INDEX is left out of the listing; "has.dot"
    // and "notes.txt" drop out because of their dots.
    for (const char* folder : {"line2", "Line1", "LINE3", "index", "has.dot", " lead"}) {
        tmp_.MakeFolder(std::string("st/") + folder);
    }
    tmp_.Write("st/INDEX", "x\r\n");
    tmp_.Write("st/LOOSE", "");
    tmp_.Write("st/notes.txt", "");
    // Listing order folds letter case; files without a dot count as stations.
    EXPECT_EQ(ListStations(Dir()), (Names{" lead", "index", "Line1", "line2", "LINE3", "LOOSE"}));
    // A missing root gives an empty list, not an error.
    EXPECT_TRUE(ListStations(tmp_ / "missing").empty());
}

TEST_F(StationFolders, StationNameRules) {
    // Making a station is stricter than listing: "index" is listed when it exists but cannot be
    // made, in any letter case. "ST.1" is refused as well, since a name with a dot would not show
    // up in the listing.
    for (const char* bad : {"", ".", "..", "a/b", "../up", "a\\b", "c:", "x*", "tab\there",
                            "new\nline", "INDEX", "index", "Index", "ST.1"}) {
        EXPECT_FALSE(IsStationName(bad)) << bad;
        EXPECT_FALSE(MakeStation(Dir(), bad)) << bad;
    }
    EXPECT_EQ(ListStations(Dir()), Names{});
    // "../up" would have landed here, next to the station root.
    EXPECT_FALSE(Exists(tmp_ / "up"));
    EXPECT_FALSE(Exists(tmp_ / "b"));
    // A leading blank is part of the name, and INDEX is reserved only as the whole name, so INDEX2
    // is allowed.
    for (const char* good : {"LINE 1", " lead", "INDEX2", "Prüfplatz"}) {
        EXPECT_TRUE(IsStationName(good)) << good;
        EXPECT_TRUE(MakeStation(Dir(), good)) << good;
    }
    EXPECT_EQ(ListStations(Dir()), (Names{" lead", "INDEX2", "LINE 1", "Prüfplatz"}));
    // A second folder of the same name cannot be made.
    EXPECT_FALSE(MakeStation(Dir(), "LINE 1"));
}

TEST_F(StationFolders, DeleteStationMovesItToTheTrash) {
    tmp_.Write("st/LINE1/PW20A", "record");
    ASSERT_TRUE(DeleteStation(Dir(), "LINE1"));
    EXPECT_FALSE(Exists(Dir() + "/LINE1"));
    // The folder is moved as a whole, under its own name, into the trash below XDG_DATA_HOME, so
    // its records can still be recovered.
    EXPECT_EQ(ReadBytes(tmp_ / "data/Trash/files/LINE1/PW20A"), "record");
    EXPECT_FALSE(DeleteStation(Dir(), "LINE1"));
    // ".." would name the parent of the station root, so it must be refused before anything is
    // moved.
    EXPECT_FALSE(DeleteStation(Dir(), ".."));
    EXPECT_TRUE(Exists(Dir()));
}

TEST_F(StationFolders, InstrumentFilesAreFilesOnlyWithoutTheIndex) {
    // The rule differs from the one for stations: a dot in the name is fine here, so HP.8481 is
    // listed, while the folder SUB is not.
    tmp_.Write("st/L/PW20A", "");
    tmp_.Write("st/L/at50g", "");
    tmp_.Write("st/L/HP.8481", "");
    tmp_.Write("st/L/INDEX", "");
    tmp_.Write("st/L/index", "");
    tmp_.MakeFolder("st/L/SUB");
    // A named pipe and a link to a device are no records: reading one would
    // block or never end, so they are not listed.
    ASSERT_EQ(::mkfifo((tmp_ / "st/L/PW30A").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", (tmp_ / "st/L/AT50H").c_str()), 0);
    EXPECT_EQ(ListInstrumentFiles(Dir() + "/L"), (Names{"at50g", "HP.8481", "index", "PW20A"}));
}

TEST_F(StationFolders, IndexFiles) {
    // The station index holds just the names given, one to a line. The instrument index further
    // down ends with a line for INDEX itself, so an empty station list makes an empty file but an
    // empty instrument list still makes one line.
    ASSERT_TRUE(WriteStationIndex(Dir(), {"LINE1", " lead"}));
    EXPECT_EQ(ReadBytes(Dir() + "/INDEX"), CrLf({"LINE1", " lead"}));
    ASSERT_TRUE(WriteStationIndex(Dir(), {}));
    EXPECT_EQ(ReadBytes(Dir() + "/INDEX"), "");
    EXPECT_TRUE(Exists(Dir() + "/INDEX"));

    tmp_.MakeFolder("st/L");
    ASSERT_TRUE(WriteInstrumentIndex(Dir() + "/L", {"PW20A", "AT50G"}));
    EXPECT_EQ(ReadBytes(Dir() + "/L/INDEX"), CrLf({"PW20A", "AT50G", "INDEX"}));
    ASSERT_TRUE(WriteInstrumentIndex(Dir() + "/L", {}));
    EXPECT_EQ(ReadBytes(Dir() + "/L/INDEX"), CrLf({"INDEX"}));

    // A folder that is not there gives a failure with a message.
    const platform::Result gone = WriteInstrumentIndex(Dir() + "/gone", {"PW20A"});
    EXPECT_FALSE(gone);
    EXPECT_FALSE(gone.message.empty());
}

// A full disk, for real: a 64 KiB tmpfs. The old index and record stay whole.
TEST_F(StationFolders, FullDiskKeepsTheOldIndexAndRecord) {
    tmp_.MakeFolder("small");
    const std::string mountPoint = tmp_ / "small";
    const testsupport::TinyTmpfs fs(mountPoint, "64k");
    // Mounting may not be possible where the tests run; the test is then skipped with the reason.
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    ASSERT_TRUE(WriteStationIndex(mountPoint, {"LINE1", "LINE2"}));
    // Each line takes 14 characters and a line end, 16 bytes, so 20000 of them need 320000 bytes
    // where 65536 fit.
    Names many(20000, "A STATION NAME");
    const platform::Result full = WriteStationIndex(mountPoint, many);
    EXPECT_FALSE(full);
    EXPECT_NE(full.message.find("INDEX"), std::string::npos) << full.message;
    EXPECT_EQ(ReadBytes(mountPoint + "/INDEX"), CrLf({"LINE1", "LINE2"}));
    EXPECT_EQ(ListStations(mountPoint), Names{});  // no temporary file left behind

    // A record: the same.
    InstrumentRecord r;
    // The date is filled in because a record without a valid one is refused as InvalidDate before
    // the disk matters.
    r.ModelNumber = "PW20A";
    r.DueDay = "1";
    r.DueMonth = "JAN";
    r.DueYear = "2000";
    ASSERT_EQ(SaveInstrumentRecord(mountPoint, r).outcome, RecordSaveOutcome::Saved);
    const std::string saved = ReadBytes(mountPoint + "/PW20A");
    // 200000 bytes of comment alone are more than the volume holds, so the second save has to fail
    // after the first one fitted.
    r.Comment.assign(200000, 'c');
    const RecordSaveResult failed = SaveInstrumentRecord(mountPoint, r);
    EXPECT_EQ(failed.outcome, RecordSaveOutcome::CannotSave);
    EXPECT_FALSE(failed.reason.empty());
    EXPECT_EQ(ReadBytes(mountPoint + "/PW20A"), saved);
}

TEST_F(StationFolders, ClearMovesEverythingIncludingTheIndex) {
    // One of each kind: a record, the index, a file with an extension and a subfolder. The station
    // folder itself must remain.
    tmp_.Write("st/L/PW20A", "a");
    tmp_.Write("st/L/INDEX", "PW20A\r\nINDEX\r\n");
    tmp_.Write("st/L/x.txt", "b");
    tmp_.MakeFolder("st/L/SUB");
    ASSERT_TRUE(ClearStationFolder(Dir() + "/L"));
    EXPECT_TRUE(Exists(Dir() + "/L"));
    EXPECT_TRUE(ListInstrumentFiles(Dir() + "/L").empty());
    EXPECT_FALSE(Exists(Dir() + "/L/INDEX"));
    EXPECT_FALSE(Exists(Dir() + "/L/SUB"));
}

TEST_F(StationFolders, ListStationRecordsReadsEveryRecord) {
    // LOOSE would count as a station by name, but it holds no records and adds no entry. The two
    // INDEX files add none either, which leaves three files in LINE1 and one in LINE2.
    tmp_.Write("st/LINE1/PW20A",
               CrLf({"MODEL NUMBER PW20A", "SERIAL NUMBER 1", "CAL DUE DATE 15 MAR 2002"}));
    tmp_.Write("st/LINE1/AT50G", CrLf({"MODEL NUMBER AT50G", "CAL DUE DATE "}));
    tmp_.Write("st/LINE1/INDEX", CrLf({"PW20A", "AT50G", "INDEX"}));
    tmp_.Write("st/LINE1/EMPTY", "");
    tmp_.Write("st/LINE2/PW10A", CrLf({"MODEL NUMBER PW10A", "CAL DUE DATE 29 FEB 2004"}));
    tmp_.Write("st/INDEX", CrLf({"LINE1", "LINE2"}));
    tmp_.Write("st/LOOSE", "not a folder");

    const std::vector<StationRecordEntry> all = ListStationRecords(Dir());
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].station, "LINE1");
    EXPECT_EQ(all[0].fileName, "AT50G");
    EXPECT_TRUE(all[0].loaded);
    // The blank due date is read as 1 January 2000.
    EXPECT_EQ(all[0].due.year, 2000);
    EXPECT_EQ(all[0].due.month, 1);
    EXPECT_EQ(all[0].due.day, 1);
    EXPECT_EQ(all[1].fileName, "EMPTY");
    // A file that cannot be loaded still gets an entry, marked as not loaded and with month 0, so
    // a caller must look at `loaded` before using the date.
    EXPECT_FALSE(all[1].loaded);
    EXPECT_EQ(all[1].due.month, 0);
    EXPECT_EQ(all[2].fileName, "PW20A");
    EXPECT_EQ(all[2].record.SerialNumber, "1");
    EXPECT_EQ(all[2].due.year, 2002);
    EXPECT_EQ(all[2].due.month, 3);
    EXPECT_EQ(all[2].due.day, 15);
    EXPECT_EQ(all[2].path, Dir() + "/LINE1/PW20A");
    EXPECT_EQ(all[3].station, "LINE2");
    EXPECT_EQ(all[3].record.ModelNumber, "PW10A");
}

}  // namespace
