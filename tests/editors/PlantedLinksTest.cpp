// SPDX-License-Identifier: GPL-3.0-or-later
// Every calibration-side write path meets a planted link and a file marked
// read-only for real on disk: a calibration file save (an existing file or
// new data under a name where a link stands), the kit import and a delete.
// Nothing outside the data folders changes, the old file stays as it was,
// and the failure names the file.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "editors/KitImport.h"
#include "platform/FileSystem.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

using testsupport::AllNames;
using testsupport::AnyFileHolds;
using testsupport::CrLf;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const std::string kHome = "export PATH=/usr/bin\n";

std::string PowerSensorFile(const std::string& serial) {
    return CrLf({"#MODEL_NO : PW20A", "#SER_NO   : " + serial, "#CAL_DATE : 20050112",
                 "#CAL_NO   : C-0815", "#DUE_DATE : 20060112", "#COMMENT  : annual",
                 "!  FREQ     CAL FACTOR", "*     0.050 GHz :  100.0 %"});
}

// A data object holding a good file, to be saved elsewhere.
std::unique_ptr<cifCaldata> Loaded(const TempDir& dir) {
    dir.Write("source/SN99999", PowerSensorFile("2702A99999"));
    auto data = CreateCalData("PW20A");
    EXPECT_TRUE(data->LoadCalibrationDataFromFile(dir / "source/SN99999").ok);
    return data;
}

struct WritePath {
    const char* what;
    const char* target;  // the file the write replaces, in cal/
    std::function<platform::Result(const TempDir&)> write;
};

const WritePath kPaths[] = {
    {"a calibration file saved", "PW20A/SN12345",
     [](const TempDir& dir) {
         return Loaded(dir)->SaveCalibrationDataToFile(dir / "cal/PW20A/SN12345");
     }},
    {"new data saved under a new name", "PW20A/SN00007",
     [](const TempDir& dir) {
         return Loaded(dir)->SaveCalibrationDataToFile(dir / "cal/PW20A/SN00007");
     }},
    {"a kit file imported", "KT500A/SN12345",
     [](const TempDir& dir) {
         dir.Write("desk/kit.dat", CrLf({"KT500A", "2702A12345", "kit data"}));
         return kitimport::ImportKitFile(dir / "desk/kit.dat", dir / "cal/KT500A");
     }},
};

enum class Planted { LinkOutside, ReadOnly };

TEST(PlantedLinks, NoCalibrationWritePathReplacesALinkOrAReadOnlyFile) {
    for (const WritePath& path : kPaths) {
        for (const Planted planted : {Planted::LinkOutside, Planted::ReadOnly}) {
            const bool link = planted == Planted::LinkOutside;
            SCOPED_TRACE(std::string(path.what) + (link ? ", a link" : ", read-only"));
            TempDir dir;
            dir.Write("home/.profile", kHome);
            dir.MakeFolder("cal/PW20A");
            dir.MakeFolder("cal/KT500A");
            const testsupport::ScopedDataFolders folders(dir / "cal", dir / "st");
            const std::string target = dir / ("cal/" + std::string(path.target));
            const std::string old = "#MODEL_NO : PW20A\r\n#SER_NO   : released\r\n";
            if (link) {
                ASSERT_EQ(::symlink((dir / "home/.profile").c_str(), target.c_str()), 0);
            } else {
                dir.Write("cal/" + std::string(path.target), old);
                ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
            }
            const std::vector<std::string> before = AllNames(dir / "cal/PW20A");

            const platform::Result r = path.write(dir);
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find(target + (link ? " is a link, so it was not replaced."
                                                    : " is read-only, so it was not replaced.")),
                      std::string::npos)
                << r.message;
            EXPECT_EQ(ReadBytes(dir / "home/.profile"), kHome);
            EXPECT_EQ(AllNames(dir / "home"), std::vector<std::string>{".profile"});
            // Nothing of it was copied into the calibration folder's history.
            EXPECT_FALSE(AnyFileHolds(dir / "cal", kHome));
            if (!link) {
                EXPECT_EQ(ReadBytes(target), old);
            }
            EXPECT_EQ(AllNames(dir / "cal/PW20A"), before);
        }
    }
}

// A model folder that is a link to a folder outside: a save into it and a
// delete from it are refused, and nothing there changes.
TEST(PlantedLinks, AModelFolderLinkToAFolderOutsideTakesNothing) {
    TempDir dir;
    dir.Write("home/SN12345", kHome);
    dir.MakeFolder("cal");
    dir.MakeFolder("data");
    const testsupport::ScopedEnv home("HOME", dir.path());
    const testsupport::ScopedEnv dataHome("XDG_DATA_HOME", dir / "data");
    const testsupport::ScopedDataFolders folders(dir / "cal", dir / "st");
    ASSERT_EQ(::symlink((dir / "home").c_str(), (dir / "cal/PW20A").c_str()), 0);

    const std::string refused = dir / "cal/PW20A" +
                                " is a link to a folder outside the data folders, so " +
                                dir / "cal/PW20A/SN12345";
    const platform::Result saved =
        Loaded(dir)->SaveCalibrationDataToFile(dir / "cal/PW20A/SN12345");
    EXPECT_EQ(saved.message, refused + " was not replaced.");
    const platform::Result deleted = platform::MoveToTrash(dir / "cal/PW20A/SN12345");
    EXPECT_EQ(deleted.message, refused + " was not moved to the trash.");
    EXPECT_EQ(ReadBytes(dir / "home/SN12345"), kHome);
    EXPECT_EQ(AllNames(dir / "home"), std::vector<std::string>{"SN12345"});
    EXPECT_FALSE(AnyFileHolds(dir / "cal", kHome));
}

}  // namespace
