// SPDX-License-Identifier: GPL-3.0-or-later
// Every place the program replaces a file (a calibration file saved by the
// editor, the settings file at exit, a kit file imported, the station files
// written through the generic replacement) fails with the reason and leaves
// the old file byte-identical when any step of the replacement fails: on the
// system-call seam for each step in turn, and for real on a full file system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "editors/KitImport.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/Settings.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/Tmpfs.h"

using testsupport::CrLf;
using testsupport::FileFault;
using testsupport::FileStep;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

struct WritePath {
    const char* name;
    const char* file;  // the file replaced in the destination folder
    // Prepares what the save needs under `work` (outside `folder`).
    std::function<void(const TempDir& work)> prepare;
    // Saves into `folder`, replacing `file`.
    std::function<platform::Result(const TempDir& work, const std::string& folder)> save;
};

std::string PowerSensorFile(int rows) {
    std::string bytes =
        CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 2702A12345", "#CAL_DATE : 20050112",
              "#CAL_NO   : C-0815", "#DUE_DATE : 20060112", "#COMMENT  : annual calibration"});
    for (int i = 0; i < rows; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "*  %8.3f GHz :  %5.1f %%\r\n", 0.05 + i * 0.1,
                      99.0 - i * 0.01);
        bytes += row;
    }
    return bytes;
}

const std::string kLongFolder = "/data/" + std::string(3000, 'c');

const std::vector<WritePath>& WritePaths() {
    static const std::vector<WritePath> paths = {
        {"calibration save", "SN12345",
         [](const TempDir& work) { work.Write("src/SN12345", PowerSensorFile(300)); },
         [](const TempDir& work, const std::string& folder) {
             auto d = CreateCalData("PW20A");
             if (platform::Result r = d->LoadCalibrationDataFromFile(work / "src/SN12345"); !r) {
                 return r;
             }
             return d->SaveCalibrationDataToFile(platform::JoinPath(folder, "SN12345"));
         }},
        {"settings save", "vantrel.ini", [](const TempDir&) {},
         [](const TempDir&, const std::string& folder) {
             const testsupport::ScopedSettingsFolder settings(folder);
             return SaveSettings(kLongFolder, kLongFolder + "/st");
         }},
        {"kit import", "SN12345",
         [](const TempDir& work) {
             work.Write("desk/kit.dat",
                        CrLf({"KT500A", "2702A12345", "15MAR2001"}) + std::string(9000, 'k'));
         },
         [](const TempDir& work, const std::string& folder) {
             return kitimport::ImportKitFile(work / "desk/kit.dat", folder);
         }},
        {"station file", "PW20A", [](const TempDir&) {},
         [](const TempDir&, const std::string& folder) {
             return platform::ReplaceFileContents(platform::JoinPath(folder, "PW20A"),
                                                  std::string(9000, 's') + "\r\n");
         }},
    };
    return paths;
}

const std::string kOld = "old contents\r\nof the file\r\n";

std::vector<std::string> Names(const std::string& folder) {
    return testsupport::AllNames(folder);
}

// What a successful save writes, and how long it is.
std::string SavedBytes(const WritePath& path) {
    TempDir work;
    path.prepare(work);
    work.MakeFolder("dest");
    const platform::Result r = path.save(work, work / "dest");
    EXPECT_TRUE(r.ok) << path.name << ": " << r.message;
    return ReadBytes(platform::JoinPath(work / "dest", path.file));
}

TEST(WritePaths, EveryStepFailingInTurnKeepsTheOldFile) {
    for (const WritePath& path : WritePaths()) {
        const std::string saved = SavedBytes(path);
        ASSERT_GT(saved.size(), 4096u + 100u) << path.name;
        struct StepCase {
            FileStep step;
            int error;
            std::int64_t budget;
        };
        const StepCase steps[] = {
            {FileStep::CreateTemp, EACCES, 0},
            {FileStep::Write, ENOSPC, 0},
            {FileStep::Write, ENOSPC, 4096},  // cut at a page boundary
            {FileStep::Write, ENOSPC, static_cast<std::int64_t>(saved.size()) - 1},
            {FileStep::Sync, EIO, 0},
            {FileStep::Close, EIO, 0},
            {FileStep::Rename, EBUSY, 0},
        };
        for (const StepCase& c : steps) {
            SCOPED_TRACE(std::string(path.name) + ", " + testsupport::StepName(c.step) + " after " +
                         std::to_string(c.budget));
            TempDir work;
            path.prepare(work);
            work.Write(std::string("dest/") + path.file, kOld);
            platform::Result r;
            {
                FileFault fault(c.step, c.error, c.budget);
                r = path.save(work, work / "dest");
                EXPECT_GT(fault.failures(), 0);
            }
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find(std::generic_category().message(c.error)), std::string::npos)
                << r.message;
            EXPECT_EQ(ReadBytes(platform::JoinPath(work / "dest", path.file)), kOld);
            EXPECT_EQ(Names(work / "dest"), std::vector<std::string>{path.file});
        }
    }
}

// A really full file system: a tiny tmpfs filled to the last byte. Written
// through a buffer and renamed without checking the final flush, the file
// became empty or cut while the save said it had worked.
TEST(WritePaths, AFullFileSystemKeepsTheOldFileAndReportsIt) {
    for (const WritePath& path : WritePaths()) {
        SCOPED_TRACE(path.name);
        const std::string saved = SavedBytes(path);
        TempDir work;
        path.prepare(work);
        work.MakeFolder("dest");
        const testsupport::TinyTmpfs fs(work / "dest", "64k");
        if (!fs.mounted()) {
            GTEST_SKIP() << fs.error();
        }
        const std::string target = platform::JoinPath(work / "dest", path.file);
        work.Write(std::string("dest/") + path.file, kOld);
        ASSERT_TRUE(fs.Fill("filler"));

        const platform::Result r = path.save(work, work / "dest");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("No space left on device"), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(target), kOld);
        std::vector<std::string> names = Names(work / "dest");
        names.erase(std::remove(names.begin(), names.end(), "filler"), names.end());
        EXPECT_EQ(names, std::vector<std::string>{path.file});

        // With room again the same save works.
        ASSERT_EQ(std::remove((work / "dest/filler").c_str()), 0);
        const platform::Result again = path.save(work, work / "dest");
        EXPECT_TRUE(again.ok) << again.message;
        EXPECT_EQ(ReadBytes(target), saved);
    }
}

}  // namespace
