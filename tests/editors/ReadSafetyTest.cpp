// SPDX-License-Identifier: GPL-3.0-or-later
// Reading never hangs on a named pipe and never reads a device or a huge file
// whole: only regular files are opened, and only up to a sane size. Every
// reader of the program is tried for real (mkfifo, a link to /dev/zero, a
// sparse file of 2 GB).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "editors/CalDataOpen.h"
#include "editors/KitImport.h"
#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"
#include "store/Settings.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::TempDir;

namespace {

// A reader that blocks would hang the test; the alarm ends it instead.
class HangGuard {
public:
    HangGuard() { ::alarm(30); }
    ~HangGuard() { ::alarm(0); }
};

// Counts what is read through the file-system seam.
class CountingFileOps final : public platform::FileOps {
public:
    CountingFileOps() : previous_(platform::SetFileOps(this)) {}
    ~CountingFileOps() override { platform::SetFileOps(previous_); }
    ssize_t Read(int fd, void* buffer, size_t count) override {
        const ssize_t n = FileOps::Read(fd, buffer, count);
        if (n > 0) {
            bytes += n;
        }
        ++reads;
        return n;
    }
    long long bytes = 0;
    long reads = 0;

private:
    platform::FileOps* previous_;
};

const std::string kCalFile =
    CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 2702A12345", "#CAL_DATE : 20050112",
          "#CAL_NO   : C-0815", "#DUE_DATE : 20060112", "#COMMENT  : annual", "*  0.05 : 100.0"});

// A model folder with one good file and one of each thing that is no file:
// a named pipe, a link to a device, a 2 GB sparse file, a folder.
class Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("cal/PW20A/SN12345", kCalFile);
        ASSERT_EQ(::mkfifo(Path("SN11111").c_str(), 0644), 0);
        ASSERT_EQ(::symlink("/dev/zero", Path("SN22222").c_str()), 0);
        const int fd = ::open(Path("SN33333").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 2LL * 1024 * 1024 * 1024), 0);
        ::close(fd);
        dir_.MakeFolder("cal/PW20A/SN44444");
    }
    std::string Path(const std::string& name) const { return dir_ / ("cal/PW20A/" + name); }

    TempDir dir_;
    HangGuard guard_;
};

TEST_F(Hostile, TheListingShowsOnlyTheRegularFile) {
    const std::vector<CalListEntry> listed = ListCalFiles(dir_ / "cal/PW20A");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].SerialNumber, "2702A12345");
    std::vector<std::string> models;
    ListSubFolders(dir_ / "cal", models);
    EXPECT_EQ(models, std::vector<std::string>{"PW20A"});
}

struct Refusal {
    const char* name;
    const char* why;
};
const Refusal kRefusals[] = {
    {"SN11111", "named pipe"},
    {"SN22222", "device"},
    {"SN33333", "too large"},
    {"SN44444", "folder"},
};

TEST_F(Hostile, LoadingOneFailsWithTheReasonAndReadsNothing) {
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        CountingFileOps counting;
        auto data = CreateCalData("PW20A");
        const platform::Result r = data->LoadCalibrationDataFromFile(Path(c.name));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(Path(c.name)), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.why), std::string::npos) << r.message;
        EXPECT_EQ(counting.reads, 0);
    }
}

TEST_F(Hostile, TheEditorsOpeningStepSaysWhy) {
    CalListEntry entry;
    entry.Path = Path("SN11111");
    const editors::OpenedCalData opened =
        editors::OpenCalData("PW20A", 0, {entry}, editors::LoadOrder::FileOnly);
    EXPECT_EQ(opened.data, nullptr);
    EXPECT_EQ(opened.what, "The calibration data could not be read.");
    EXPECT_NE(opened.reason.message.find("is a named pipe, not a file"), std::string::npos)
        << opened.reason.message;
}

TEST_F(Hostile, AKitImportOfOneIsRefusedNamingTheFile) {
    dir_.MakeFolder("cal/KT500A");
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        const platform::Result r = kitimport::ImportKitFile(Path(c.name), dir_ / "cal/KT500A");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(Path(c.name)), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.why), std::string::npos) << r.message;
    }
    EXPECT_TRUE(platform::ListFolder(dir_ / "cal/KT500A").empty());
}

TEST_F(Hostile, ASettingsFileThatIsAPipeGivesTheDefaults) {
    const testsupport::ScopedSettingsFolder settings(dir_ / "cal/PW20A");
    ASSERT_EQ(::mkfifo((dir_ / "cal/PW20A/vantrel.ini").c_str(), 0644), 0);
    std::string cal, station;
    LoadSettings(cal, station);
    EXPECT_EQ(cal, DefaultCalibrationDir());
    EXPECT_EQ(station, DefaultStationDir());
}

// The name is checked, then opened: a pipe put in its place in between is
// still found out on the open descriptor, and the non-blocking open does not
// wait for a writer.
TEST_F(Hostile, APipeSlippedInAfterTheCheckIsFoundOnTheOpenFile) {
    class SaysRegular final : public platform::FileOps {
    public:
        SaysRegular() : previous_(platform::SetFileOps(this)) {}
        ~SaysRegular() override { platform::SetFileOps(previous_); }
        int Stat(const char*, struct stat* info) override {
            *info = {};
            info->st_mode = S_IFREG | 0644;
            info->st_size = 10;
            return 0;
        }

    private:
        platform::FileOps* previous_;
    };
    SaysRegular lying;
    std::string bytes;
    const platform::Result r = platform::ReadFileBytes(Path("SN11111"), bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("named pipe"), std::string::npos) << r.message;
}

TEST(ListCalFiles, ReadsOnlyTheStartOfEachFile) {
    TempDir dir;
    std::string big = kCalFile;
    while (big.size() < 200000) {
        big += "*  0.10 GHz :  99.0 %\r\n";
    }
    dir.Write("PW20A/SN12345", big);
    // A header with a very long comment still lists whole.
    const std::string longComment(5000, 'c');
    dir.Write("PW20A/SN00001",
              CrLf({"#MODEL_NO : PW20A", "#SER_NO   : LONG", "#CAL_DATE : 20050112",
                    "#CAL_NO   : C-1", "#DUE_DATE : 20060112", "#COMMENT  : " + longComment}));
    CountingFileOps counting;
    const std::vector<CalListEntry> listed = ListCalFiles(dir / "PW20A");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Comment, longComment);
    EXPECT_EQ(listed[1].SerialNumber, "2702A12345");
    EXPECT_EQ(listed[1].DueYear, 2006);
    EXPECT_GT(counting.reads, 0);
    EXPECT_LT(counting.bytes, 5200 + 2 * 4096);
}

}  // namespace
