// SPDX-License-Identifier: GPL-3.0-or-later
// Every station write path meets a planted link and a read-only file for
// real on disk: a record save, the station's index, the station list's
// index, clearing a station and deleting one. Nothing outside the data
// folders changes, and the failure names the file.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "station/StationFolders.h"
#include "station/StationRecord.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

using testsupport::AllNames;
using testsupport::AnyFileHolds;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const std::string kHome = "export PATH=/usr/bin\n";

InstrumentRecord Pw20a() {
    InstrumentRecord record = EmptyRecord();
    record.ModelNumber = "PW20A";
    record.SerialNumber = "2702A12345";
    return record;
}

struct WritePath {
    const char* what;
    const char* target;                                // the file the write replaces, in st/
    std::function<std::string(const TempDir&)> write;  // the failure's text
};

const WritePath kPaths[] = {
    {"a record saved", "LINE1/PW20A",
     [](const TempDir& dir) {
         const RecordSaveResult r = SaveInstrumentRecord(dir / "st/LINE1", Pw20a());
         EXPECT_EQ(r.outcome, RecordSaveOutcome::CannotSave);
         return r.reason;
     }},
    {"the station's index", "LINE1/INDEX",
     [](const TempDir& dir) {
         const platform::Result r = WriteInstrumentIndex(dir / "st/LINE1", {"PW20A"});
         EXPECT_FALSE(r.ok);
         return r.message;
     }},
    {"the station list's index", "INDEX",
     [](const TempDir& dir) {
         const platform::Result r = WriteStationIndex(dir / "st", {"LINE1"});
         EXPECT_FALSE(r.ok);
         return r.message;
     }},
};

TEST(StationPlantedLinks, NoStationWritePathReplacesALinkOrAReadOnlyFile) {
    for (const WritePath& path : kPaths) {
        for (const bool link : {true, false}) {
            SCOPED_TRACE(std::string(path.what) + (link ? ", a link" : ", read-only"));
            TempDir dir;
            dir.Write("home/.profile", kHome);
            dir.MakeFolder("st/LINE1");
            // An empty file named like a shell command, for the index to list.
            dir.Write("st/LINE1/curl example.org|sh", "");
            const testsupport::ScopedDataFolders folders(dir / "cal", dir / "st");
            const std::string target = dir / ("st/" + std::string(path.target));
            if (link) {
                ASSERT_EQ(::symlink((dir / "home/.profile").c_str(), target.c_str()), 0);
            } else {
                dir.Write("st/" + std::string(path.target), "old\r\n");
                ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
            }
            const std::string why = path.write(dir);
            EXPECT_NE(why.find(target + (link ? " is a link, so it was not replaced."
                                              : " is read-only, so it was not replaced.")),
                      std::string::npos)
                << why;
            EXPECT_EQ(ReadBytes(dir / "home/.profile"), kHome);
            EXPECT_FALSE(AnyFileHolds(dir / "st", kHome));
            if (!link) {
                EXPECT_EQ(ReadBytes(target), "old\r\n");
            }
        }
    }
}

// A station folder that is a link to the user's home: clearing it moves
// nothing of the home to the trash; deleting the station takes the link
// alone.
TEST(StationPlantedLinks, AStationFolderLinkToAFolderOutsideIsNeverEmptied) {
    TempDir dir;
    dir.Write("home/.profile", kHome);
    dir.Write("home/notes", "mine\n");
    dir.MakeFolder("st");
    dir.MakeFolder("data");
    const testsupport::ScopedEnv home("HOME", dir.path());
    const testsupport::ScopedEnv dataHome("XDG_DATA_HOME", dir / "data");
    const testsupport::ScopedDataFolders folders(dir / "cal", dir / "st");
    ASSERT_EQ(::symlink((dir / "home").c_str(), (dir / "st/LINE2").c_str()), 0);

    EXPECT_FALSE(ClearStationFolder(dir / "st/LINE2").ok);
    EXPECT_EQ(AllNames(dir / "home"), (std::vector<std::string>{".profile", "notes"}));
    EXPECT_TRUE(ListStations(dir / "st").empty());  // not listed as a station

    ASSERT_TRUE(DeleteStation(dir / "st", "LINE2").ok);
    EXPECT_FALSE(testsupport::Exists(dir / "st/LINE2"));
    EXPECT_FALSE(AnyFileHolds(dir / "st", kHome));
    EXPECT_FALSE(AnyFileHolds(dir / "st", "mine\n"));
    EXPECT_EQ(AllNames(dir / "home"), (std::vector<std::string>{".profile", "notes"}));
    EXPECT_EQ(ReadBytes(dir / "home/.profile"), kHome);
}

}  // namespace
