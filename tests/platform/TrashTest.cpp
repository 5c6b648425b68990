// SPDX-License-Identifier: GPL-3.0-or-later
// Delete goes to the freedesktop trash or nowhere: when the trash cannot be
// made, the file stays where it was and the failure is reported (the menu
// then says "Can't delete cal data").

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "support/FakeClock.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "support/Tmpfs.h"

using testsupport::Exists;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// A file's bytes, its name taken as raw bytes.
std::string RawBytes(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    char buffer[4096];
    ssize_t n;
    while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return bytes;
}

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

// On a full volume the description of a trashed file cannot be written: the
// file stays where it was, no half description is left in the trash, and
// the failure says why (the menu then says "Can't delete cal data").
TEST_F(TrashTest, OnAFullVolumeTheFileStaysWhereItWas) {
    dir_.MakeFolder("volume");
    const testsupport::TinyTmpfs fs(dir_ / "volume", "64k");
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    dir_.Write("volume/PW20A/SN00001", "on the volume\r\n");
    ASSERT_TRUE(fs.Fill("filler"));
    const platform::Result r = platform::MoveToTrash(dir_ / "volume/PW20A/SN00001");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("Cannot move " + dir_ / "volume/PW20A/SN00001" + " to the trash"),
              std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find("No space left on device"), std::string::npos) << r.message;
    EXPECT_EQ(ReadBytes(dir_ / "volume/PW20A/SN00001"), "on the volume\r\n");
    const std::string trash = dir_ / ("volume/.Trash-" + std::to_string(::getuid()));
    EXPECT_TRUE(testsupport::AllNames(trash + "/files").empty());
    EXPECT_TRUE(testsupport::AllNames(trash + "/info").empty());

    // With room again the same delete goes through, described completely.
    ASSERT_EQ(::unlink((dir_ / "volume/filler").c_str()), 0);
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "volume/PW20A/SN00001").ok);
    EXPECT_EQ(
        ReadBytes(trash + "/info/SN00001.trashinfo").rfind("[Trash Info]\nPath=PW20A/SN00001\n", 0),
        0u);
}

// The description says where the file was (escaped as a URL path) and when
// it was deleted; a second file of the same name gets a name of its own.
TEST_F(TrashTest, TheDescriptionSaysWhereAndWhen) {
    testsupport::FakeClock clock(14 * 3600 + 3 * 60 + 9.5, 0);
    clock.SetToday(2024, 5, 17);
    // A name of raw Latin-1 bytes, as a Windows share gives it.
    const int fd = ::open((dir_ / "cal/PW20A/SN 1\xe9").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "cal/PW20A/SN 1\xe9").ok);
    char* real = ::realpath((dir_ / "cal/PW20A").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string folder(real);
    std::free(real);
    EXPECT_EQ(RawBytes(Share() + "/Trash/info/SN 1\xe9.trashinfo"),
              "[Trash Info]\nPath=" + folder + "/SN%201%E9\nDeletionDate=2024-05-17T14:03:09\n");

    ASSERT_TRUE(platform::MoveToTrash(dir_ / "cal/PW20A/SN12345").ok);
    dir_.Write("cal/PW20A/SN12345", "again\r\n");
    ASSERT_TRUE(platform::MoveToTrash(dir_ / "cal/PW20A/SN12345").ok);
    EXPECT_EQ(ReadBytes(Share() + "/Trash/files/SN12345"), "calibration\r\n");
    EXPECT_EQ(ReadBytes(Share() + "/Trash/files/SN12345.2"), "again\r\n");
    EXPECT_EQ(ReadBytes(Share() + "/Trash/info/SN12345.2.trashinfo")
                  .find("Path=" + folder + "/SN12345\n"),
              13u);
}

// A folder link planted in the station folder that leads outside: nothing
// behind it is moved to the trash; the link itself may go.
TEST_F(TrashTest, NothingOutsideTheDataFoldersIsMovedThroughALink) {
    dir_.Write("home/notes.txt", "mine\n");
    dir_.MakeFolder("st");
    const testsupport::ScopedDataFolders folders(dir_ / "cal", dir_ / "st");
    ASSERT_EQ(::symlink((dir_ / "home").c_str(), (dir_ / "st/LINE2").c_str()), 0);

    const platform::Result r = platform::MoveToTrash(dir_ / "st/LINE2/notes.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, dir_ / "st/LINE2" +
                             " is a link to a folder outside the data folders, so " +
                             dir_ / "st/LINE2/notes.txt" + " was not moved to the trash.");
    EXPECT_EQ(ReadBytes(dir_ / "home/notes.txt"), "mine\n");

    ASSERT_TRUE(platform::MoveToTrash(dir_ / "st/LINE2").ok);
    EXPECT_FALSE(testsupport::Exists(dir_ / "st/LINE2"));
    EXPECT_EQ(ReadBytes(dir_ / "home/notes.txt"), "mine\n");
    EXPECT_TRUE(StartFolderEmpty());
}

// The station folder is swapped for a link to the home while the delete
// writes the description: the file moved is the one of the folder opened.
TEST_F(TrashTest, AFolderSwappedForALinkMeanwhileIsNotFollowed) {
    dir_.Write("home/PW20A", "mine\n");
    dir_.Write("st/LINE1/PW20A", "record\r\n");
    const testsupport::ScopedDataFolders folders(dir_ / "cal", dir_ / "st");
    platform::Result r;
    {
        testsupport::SwapWhileSyncing swap([&] {
            ASSERT_EQ(::rename((dir_ / "st/LINE1").c_str(), (dir_ / "st/moved").c_str()), 0);
            ASSERT_EQ(::symlink((dir_ / "home").c_str(), (dir_ / "st/LINE1").c_str()), 0);
        });
        r = platform::MoveToTrash(dir_ / "st/LINE1/PW20A");
        EXPECT_TRUE(swap.swapped());
    }
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(ReadBytes(dir_ / "home/PW20A"), "mine\n");
    EXPECT_FALSE(testsupport::Exists(dir_ / "st/moved/PW20A"));
    EXPECT_EQ(ReadBytes(Share() + "/Trash/files/PW20A"), "record\r\n");
}

}  // namespace
