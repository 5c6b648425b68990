// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file: every step of the replacement failing in turn, at the
// system-call layer, leaves the old file as it was and says why.

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

using testsupport::FileFault;
using testsupport::FileStep;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

std::vector<std::string> Names(const std::string& folder) {
    return testsupport::AllNames(folder);
}

struct StepCase {
    FileStep step;
    int error;
    std::int64_t writeBudget;  // bytes written before the write fails
    const char* why;           // the reason the message gives
};

// 9000 bytes of new contents: more than two pages, so a cut at 4096 shows.
const std::string kNew = std::string(8998, 'n') + "\r\n";
const std::string kOld = "old\r\ncontents\r\n";

const StepCase kSteps[] = {
    {FileStep::CreateTemp, ENOSPC, 0, "No space left on device"},
    {FileStep::Write, ENOSPC, 0, "No space left on device"},
    {FileStep::Write, ENOSPC, 4096, "No space left on device"},
    // The last byte fails: what a final flush of buffered data would meet.
    {FileStep::Write, EIO, 8999, "Input/output error"},
    {FileStep::Write, EDQUOT, 100, "Disk quota exceeded"},
    {FileStep::Sync, EIO, 0, "Input/output error"},
    {FileStep::Close, EIO, 0, "Input/output error"},
    {FileStep::Rename, EXDEV, 0, "Invalid cross-device link"},
    {FileStep::Rename, EACCES, 0, "Permission denied"},
};

TEST(ReplaceFileContents, EachFailingStepLeavesTheOldFileAndNoTemporaryFile) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(std::string(testsupport::StepName(c.step)) + " " + c.why + " after " +
                     std::to_string(c.writeBudget));
        TempDir dir;
        dir.Write("SN12345", kOld);
        ASSERT_EQ(::chmod((dir / "SN12345").c_str(), 0640), 0);
        platform::Result r;
        {
            FileFault fault(c.step, c.error, c.writeBudget);
            r = platform::ReplaceFileContents(dir / "SN12345", kNew);
            EXPECT_GT(fault.failures(), 0);
        }
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(dir / "SN12345"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.why), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(dir / "SN12345"), kOld);
        struct stat info {};
        ASSERT_EQ(::stat((dir / "SN12345").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"SN12345"});
    }
}

TEST(ReplaceFileContents, EachFailingStepCreatesNoNewFile) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(testsupport::StepName(c.step));
        TempDir dir;
        FileFault fault(c.step, c.error, c.writeBudget);
        EXPECT_FALSE(platform::ReplaceFileContents(dir / "SN12345", kNew).ok);
        EXPECT_TRUE(Names(dir.path()).empty());
    }
}

// After the rename the new contents are in place; a folder that cannot be
// synced is still reported, since the rename may not survive a power cut.
TEST(ReplaceFileContents, FolderSyncFailureIsReported) {
    TempDir dir;
    dir.Write("SN12345", kOld);
    FileFault fault(FileStep::SyncFolder, EIO);
    const platform::Result r = platform::ReplaceFileContents(dir / "SN12345", kNew);
    EXPECT_EQ(fault.failures(), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("Input/output error"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("in place"), std::string::npos) << r.message;
    EXPECT_EQ(ReadBytes(dir / "SN12345"), kNew);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"SN12345"});
}

TEST(ReplaceFileContents, ShortWritesAreContinuedToTheEnd) {
    TempDir dir;
    testsupport::ShortWrites shortWrites(1000);
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "f", kNew).ok);
    EXPECT_EQ(ReadBytes(dir / "f"), kNew);
    EXPECT_EQ(shortWrites.calls(), 9);
}

TEST(ReplaceFileContents, KeepsTheModeAndTheGroupOfTheReplacedFile) {
    TempDir dir;
    dir.Write("SN12345", kOld);
    ASSERT_EQ(::chmod((dir / "SN12345").c_str(), 0604), 0);
    // Root may give the file any group; others only one of their own.
    const gid_t group = ::geteuid() == 0 ? 12345 : ::getegid();
    ASSERT_EQ(::chown((dir / "SN12345").c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "SN12345", kNew).ok);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "SN12345").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(ReadBytes(dir / "SN12345"), kNew);

    // A new file gets the usual mode of new files.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "SN00001", kNew).ok);
    ::umask(mask);
    ASSERT_EQ(::stat((dir / "SN00001").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// Outside the data folders a link may be followed when asked (the settings
// file): the file it points to is replaced and the link stays.
TEST(ReplaceFileContents, ALinkFollowedStaysALinkToTheReplacedFile) {
    TempDir dir;
    dir.Write("real/SN12345", kOld);
    dir.MakeFolder("cal");
    ASSERT_EQ(::symlink((dir / "real/SN12345").c_str(), (dir / "cal/SN12345").c_str()), 0);
    ASSERT_TRUE(
        platform::ReplaceFileContents(dir / "cal/SN12345", kNew, platform::LinkRule::kFollow).ok);
    struct stat info {};
    ASSERT_EQ(::lstat((dir / "cal/SN12345").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(dir / "real/SN12345"), kNew);
    EXPECT_EQ(Names(dir / "real"), std::vector<std::string>{"SN12345"});
}

void SetAge(const std::string& path, long seconds) {
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

// Temporary files of ours left by saves that never finished are removed by
// the next save into the folder; a young one may be another program's save
// running now and stays, and so do files of other names.
TEST(ReplaceFileContents, RemovesOurOwnStaleTemporaryFilesOnly) {
    TempDir dir;
    const std::vector<std::string> stale = {".vantrel-SN12345-Ab3dE9.tmp",
                                            ".vantrel-SN99999-zzzzzz.tmp"};
    for (const std::string& name : stale) {
        dir.Write(name, "half a fi");
        SetAge(dir / name, 2 * 3600);
    }
    const std::vector<std::string> kept = {".vantrel-SN12345-Young1.tmp", ".vantrel-notes.tmp",
                                           "vantrel-SN1-abcdef.tmp", ".vantrel-SN1-abc.tmp"};
    for (const std::string& name : kept) {
        dir.Write(name, "x");
    }
    SetAge(dir / kept[1], 2 * 3600);
    SetAge(dir / kept[2], 2 * 3600);
    SetAge(dir / kept[3], 2 * 3600);
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "SN12345", kNew).ok);

    for (const std::string& name : stale) {
        EXPECT_FALSE(testsupport::Exists(dir / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(testsupport::Exists(dir / name)) << name;
    }
    EXPECT_TRUE(platform::IsOwnTempFileName(".vantrel-SN12345-Ab3dE9.tmp"));
    EXPECT_FALSE(platform::IsOwnTempFileName(".vantrel-SN12345-Ab3d.9.tmp"));
}

TEST(ReplaceFileContents, RefusesWhatIsNoRegularFile) {
    TempDir dir;
    dir.MakeFolder("sub");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    for (const char* name : {"sub", "fifo"}) {
        const platform::Result r = platform::ReplaceFileContents(dir / name, kNew);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_NE(r.message.find(dir / name), std::string::npos) << r.message;
    }
    EXPECT_TRUE(platform::IsFolder(dir / "sub"));
    struct stat info {};
    ASSERT_EQ(::lstat((dir / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    const platform::Result r = platform::ReplaceFileContents(dir / "missing/f", kNew);
    EXPECT_NE(r.message.find("the folder does not exist"), std::string::npos) << r.message;
}

}  // namespace

namespace {

// Only the first save into a folder in a run reads the folder for stale
// temporary files; later saves remove the ones a listing of the folder met,
// and so never read a large folder on every save.
TEST(ReplaceFileContents, LaterSavesRemoveTheStaleTemporaryFilesAListingMet) {
    TempDir dir;
    dir.Write("SN00001", kOld);
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "SN12345", kNew).ok);  // the first save
    const std::string leftover = ".vantrel-SN12345-Ab3dE9.tmp";
    dir.Write(leftover, "half a fi");
    SetAge(dir / leftover, 2 * 3600);
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "SN12345", kNew).ok);
    EXPECT_TRUE(testsupport::Exists(dir / leftover)) << "a later save read the folder";

    const std::vector<platform::DirEntry> listed = platform::ListFolder(dir.path());
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_TRUE(testsupport::Exists(dir / leftover));  // a listing removes nothing
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "SN12345", kNew).ok);
    EXPECT_FALSE(testsupport::Exists(dir / leftover));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"SN00001", "SN12345"}));
}

}  // namespace
