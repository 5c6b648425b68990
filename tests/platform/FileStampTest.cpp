// SPDX-License-Identifier: GPL-3.0-or-later
// A file's stamp: what is a file to stamp, and the time taken through the
// same system calls as the rest of the file layer (so the tests' fault
// injection reaches it as well).

#include "platform/FileStamp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace {

using platform::FileModifiedNs;
using platform::StampFile;
using testsupport::TempDir;

constexpr long long kSeconds = 1234567890;
constexpr long kNanoseconds = 123456789;

// Reports every regular file as modified at one fixed moment.
class FixedTimes final : public platform::FileOps {
public:
    FixedTimes() : previous_(platform::SetFileOps(this)) {}
    ~FixedTimes() override { platform::SetFileOps(previous_); }
    FixedTimes(const FixedTimes&) = delete;
    FixedTimes& operator=(const FixedTimes&) = delete;

    int Stat(const char* path, struct stat* info) override {
        const int r = FileOps::Stat(path, info);
        info->st_mtim = {777, 5};
        return r;
    }

private:
    platform::FileOps* previous_;
};

TEST(FileStamp, TakesTheTimeOfTheFileItReads) {
    TempDir dir;
    dir.Write("SN1", "12345");
    const std::string path = dir / "SN1";
    const struct timespec times[2] = {{kSeconds, kNanoseconds}, {kSeconds, kNanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    const platform::FileStamp stamp = StampFile(path);
    EXPECT_TRUE(stamp.exists);
    EXPECT_EQ(stamp.size, 5);
    EXPECT_EQ(stamp.modifiedNs, kSeconds * 1000000000LL + kNanoseconds);

    // Through the installed system calls, as everything else of the layer.
    const FixedTimes fixed;
    EXPECT_EQ(FileModifiedNs(path), 777 * 1000000000LL + 5);
    EXPECT_EQ(StampFile(path).modifiedNs, 777 * 1000000000LL + 5);
}

TEST(FileStamp, OnlyRegularFilesHaveOne) {
    TempDir dir;
    dir.Write("SN1", "12345");
    dir.MakeFolder("PW20A");
    const std::string fifo = dir / "SN2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir / "SN3";
    ASSERT_EQ(::symlink((dir / "SN1").c_str(), link.c_str()), 0);

    for (const char* name : {"PW20A", "SN2", "missing"}) {
        EXPECT_FALSE(StampFile(dir / name).exists) << name;
        EXPECT_EQ(FileModifiedNs(dir / name), -1) << name;
    }
    EXPECT_EQ(FileModifiedNs(""), -1);
    // A link stands for the file it names.
    EXPECT_TRUE(StampFile(link).exists);
    EXPECT_EQ(FileModifiedNs(link), FileModifiedNs(dir / "SN1"));
}

}  // namespace
