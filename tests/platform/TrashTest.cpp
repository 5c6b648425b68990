// Delete goes to the freedesktop trash or nowhere: when the trash cannot be
// made, the file stays where it was and the failure is reported (the menu
// then says "Can't delete cal data").

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "support/FakeClock.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/Tmpfs.h"

using testsupport::Exists;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// An account whose home and data folder are in the test's folder, started
// from a folder of its own.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.MakeFolder("home/.local/share");
        dir_.MakeFolder("started-here");
        dir_.Write("cal/PW20A/SN12345", "calibration\r\n");
        cwd_.emplace(dir_ / "started-here");
        ASSERT_TRUE(cwd_->ok());
    }
    std::string Share() const { return dir_ / "home/.local/share"; }
    bool StartFolderEmpty() const { return platform::ListFolder(dir_ / "started-here").empty(); }

    TempDir dir_;
    testsupport::ScopedEnv home_{"HOME", dir_ / "home"};
    testsupport::ScopedEnv dataHome_{"XDG_DATA_HOME", nullptr};
    std::optional<testsupport::ScopedCurrentFolder> cwd_;
};

TEST_F(TrashTest, AFileGoesToFilesAndInfoOfTheHomeTrash) {
    const platform::Result r = platform::MoveToTrash(dir_ / "cal/PW20A/SN12345");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(Exists(dir_ / "cal/PW20A/SN12345"));
    EXPECT_EQ(ReadBytes(Share() + "/Trash/files/SN12345"), "calibration\r\n");
    EXPECT_TRUE(Exists(Share() + "/Trash/info/SN12345.trashinfo"));
    EXPECT_TRUE(StartFolderEmpty());
}

TEST_F(TrashTest, ATrashThatCannotBeMadeLeavesTheFileWhereItWas) {
    const std::function<void(const TempDir&, const std::string&)> breakages[] = {
        // A file named Trash where the trash folder belongs.
        [](const TempDir& d, const std::string& share) {
            d.Write(share.substr(d.path().size() + 1) + "/Trash", "not a folder");
        },
        [](const TempDir& d, const std::string& share) {
            d.MakeFolder(share.substr(d.path().size() + 1) + "/Trash/files");
            d.Write(share.substr(d.path().size() + 1) + "/Trash/info", "not a folder");
        },
        // A file in place of the data folder itself.
        [](const TempDir& d, const std::string&) {
            d.MakeFolder("home/.local");
            ::rmdir((d / "home/.local/share").c_str());
            d.Write("home/.local/share", "not a folder");
        },
    };
    int n = 0;
    for (const auto& breakTrash : breakages) {
        SCOPED_TRACE(n++);
        TempDir dir;
        dir.MakeFolder("home/.local/share");
        dir.MakeFolder("started-here");
        dir.Write("cal/PW20A/SN12345", "calibration\r\n");
        const testsupport::ScopedEnv home("HOME", dir / "home");
        const testsupport::ScopedCurrentFolder cwd(dir / "started-here");
        breakTrash(dir, dir / "home/.local/share");

        const platform::Result r = platform::MoveToTrash(dir / "cal/PW20A/SN12345");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(dir / "cal/PW20A/SN12345"), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(dir / "cal/PW20A/SN12345"), "calibration\r\n");
        EXPECT_TRUE(platform::ListFolder(dir / "started-here").empty());
    }
}

// A file on another volume goes to the trash at the top of that volume, as
// the freedesktop trash has it (root only: a real tmpfs).
TEST_F(TrashTest, AFileOnAnotherVolumeGoesToThatVolumesTrash) {
    dir_.MakeFolder("volume");
    const testsupport::TinyTmpfs fs(dir_ / "volume", "1m");
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    dir_.Write("volume/PW20A/SN00001", "on the volume\r\n");
    const platform::Result r = platform::MoveToTrash(dir_ / "volume/PW20A/SN00001");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(Exists(dir_ / "volume/PW20A/SN00001"));
    const std::string trash = dir_ / ("volume/.Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(ReadBytes(trash + "/files/SN00001"), "on the volume\r\n");
    EXPECT_TRUE(Exists(trash + "/info/SN00001.trashinfo"));
    EXPECT_TRUE(StartFolderEmpty());
}

// A name of Latin-1 bytes (a folder copied from a Windows share) goes to the
// trash by its bytes, described by its percent-encoded path, the date from
// the clock; a second one of the same name gets a name of its own.
TEST_F(TrashTest, ANameThatIsNotUtf8GoesToTheTrashByItsBytes) {
    testsupport::FakeClock clock(7 * 3600 + 21 * 60 + 23, 0);
    clock.SetToday(2027, 1, 3);
    dir_.Write("st/\xe9tat/PW\xe9", "record\r\n");
    dir_.Write("st/\xe9tat/AT50G", "other\r\n");
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "st/\xe9tat/PW\xe9"));
    EXPECT_FALSE(Exists(dir_ / "st/\xe9tat/PW\xe9"));
    EXPECT_EQ(ReadBytes(Share() + "/Trash/files/PW\xe9"), "record\r\n");
    EXPECT_EQ(ReadBytes(Share() + "/Trash/info/PW\xe9.trashinfo"),
              "[Trash Info]\nPath=" + dir_.path() +
                  "/st/%E9tat/PW%E9\nDeletionDate=2027-01-03T07:21:23\n");

    dir_.Write("st/\xe9tat/PW\xe9", "again\r\n");
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "st/\xe9tat/PW\xe9"));
    EXPECT_EQ(ReadBytes(Share() + "/Trash/files/PW\xe9.2"), "again\r\n");
    EXPECT_TRUE(Exists(Share() + "/Trash/info/PW\xe9.2.trashinfo"));

    // A folder, with what it holds.
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "st/\xe9tat"));
    EXPECT_EQ(ReadBytes(Share() + "/Trash/files/\xe9tat/AT50G"), "other\r\n");
    EXPECT_TRUE(StartFolderEmpty());
}

// Its description cannot be written (a full disk): the entry stays where it
// was and no half description is left.
TEST_F(TrashTest, ANameThatIsNotUtf8StaysWhenItsDescriptionCannotBeWritten) {
    dir_.Write("st/\xe9tat/PW\xe9", "record\r\n");
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "cal/PW20A/SN12345"));  // the trash exists
    for (const testsupport::FileStep step :
         {testsupport::FileStep::Write, testsupport::FileStep::Sync,
          testsupport::FileStep::Rename}) {
        SCOPED_TRACE(testsupport::StepName(step));
        const testsupport::FileFault fault(step, ENOSPC);
        const platform::Result r = platform::MoveToTrash(dir_ / "st/\xe9tat/PW\xe9");
        EXPECT_FALSE(r.ok);
        EXPECT_GT(fault.failures(), 0);
        EXPECT_NE(r.message.find(dir_ / "st/\xe9tat/PW\xe9"), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(dir_ / "st/\xe9tat/PW\xe9"), "record\r\n");
        EXPECT_EQ(testsupport::AllNames(Share() + "/Trash/info"),
                  std::vector<std::string>{"SN12345.trashinfo"});
    }
}

// On another volume, the trash at its top, the path relative to that top.
TEST_F(TrashTest, ANameThatIsNotUtf8OnAnotherVolumeGoesToThatVolumesTrash) {
    dir_.MakeFolder("volume");
    const testsupport::TinyTmpfs fs(dir_ / "volume", "1m");
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    dir_.Write("volume/\xe9tat/PW\xe9", "on the volume\r\n");
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "volume/\xe9tat/PW\xe9"));
    const std::string trash = dir_ / ("volume/.Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(ReadBytes(trash + "/files/PW\xe9"), "on the volume\r\n");
    const std::string info = ReadBytes(trash + "/info/PW\xe9.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=%E9tat/PW%E9\nDeletionDate=", 0), 0U) << info;
}

}  // namespace
