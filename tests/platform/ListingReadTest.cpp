// SPDX-License-Identifier: GPL-3.0-or-later
// The listing reads every file with one open, one read and one close where
// the folder's own listing tells the kind: the order is the NTFS one for any
// names, and what is found on the open file still decides (a pipe or a link
// put in a file's place after the folder was read is passed over, a file
// larger than a page is sized on its descriptor).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

using testsupport::TempDir;

namespace {

// The folder's listing order against the comparison itself, over names that
// share long starts, differ only in letter case, hold 8-bit bytes or
// characters that sort between the letters.
TEST(ListingRead, TheOrderIsTheNtfsOrderForAnyNames) {
    TempDir dir;
    std::vector<std::string> names = {"SN00001",
                                      "sn00001",
                                      "SN000010",
                                      "SN00001a",
                                      "SN00001B",
                                      "longname12345x",
                                      "LONGNAME12345Y",
                                      "longname12345",
                                      "LongName12345x",
                                      "_under",
                                      "Zed",
                                      "zed",
                                      "[bracket",
                                      "\xe9tat",
                                      "\xc9TAT",
                                      "a",
                                      "A",
                                      "ab",
                                      "aB",
                                      "Ab",
                                      "12345678",
                                      "123456789",
                                      "1234567",
                                      "~tilde",
                                      "SN0000\xe9",
                                      "SN0000\xe9x",
                                      "x",
                                      "X1"};
    for (const std::string& name : names) {
        const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    std::vector<std::string> listed;
    for (const platform::DirEntry& e : platform::ListFolder(dir.path())) {
        listed.push_back(e.name);
    }
    std::sort(names.begin(), names.end(), platform::NtfsNameLess);
    EXPECT_EQ(listed, names);
}

// Runs `meddle` when the listing opens `name` (after the folder was read).
class MeddleAtOpen final : public platform::FileOps {
public:
    MeddleAtOpen(std::string name, std::function<void()> meddle)
        : name_(std::move(name)),
          meddle_(std::move(meddle)),
          previous_(platform::SetFileOps(this)) {}
    ~MeddleAtOpen() override { platform::SetFileOps(previous_); }
    int OpenAt(int folderFd, const char* name, int flags, mode_t mode) override {
        if (name_ == name && meddle_) {
            auto meddle = std::move(meddle_);
            meddle_ = nullptr;
            meddle();
        }
        return FileOps::OpenAt(folderFd, name, flags, mode);
    }

private:
    std::string name_;
    std::function<void()> meddle_;
    platform::FileOps* previous_;
};

struct Started {
    std::vector<std::string> names;
    std::vector<std::string> bytes;
    std::vector<bool> whole;
    std::vector<platform::PassedOver> passed;
};

Started Starts(const std::string& folder, size_t limit = 1024) {
    Started s;
    platform::ReadFolderFileStarts(
        folder, limit, [](const platform::DirEntry&) { return true; },
        [&](const platform::DirEntry& e, std::string_view bytes, bool whole) {
            s.names.push_back(e.name);
            s.bytes.emplace_back(bytes);
            s.whole.push_back(whole);
        },
        &s.passed);
    return s;
}

TEST(ListingRead, APipeOrALinkPutInAFilesPlaceAfterTheListingIsPassedOver) {
    TempDir dir;
    dir.Write("outside/secret", "not for the listing");
    dir.Write("models/SN00001", "one");
    dir.Write("models/SN00002", "two");
    dir.Write("models/SN00003", "three");
    {
        MeddleAtOpen pipe("SN00001", [&] {
            ASSERT_EQ(::unlink((dir / "models/SN00001").c_str()), 0);
            ASSERT_EQ(::mkfifo((dir / "models/SN00001").c_str(), 0644), 0);
        });
        const Started s = Starts(dir / "models");
        EXPECT_EQ(s.names, (std::vector<std::string>{"SN00002", "SN00003"}));
        ASSERT_EQ(s.passed.size(), 1u);
        EXPECT_EQ(s.passed[0].name, "SN00001");
        EXPECT_EQ(s.passed[0].reason, "it is a named pipe");
    }
    {
        MeddleAtOpen link("SN00002", [&] {
            ASSERT_EQ(::unlink((dir / "models/SN00002").c_str()), 0);
            ASSERT_EQ(::symlink((dir / "outside/secret").c_str(), (dir / "models/SN00002").c_str()),
                      0);
        });
        const Started s = Starts(dir / "models");
        EXPECT_EQ(s.names, (std::vector<std::string>{"SN00003"}));
        for (const std::string& bytes : s.bytes) {
            EXPECT_EQ(bytes.find("not for the listing"), std::string::npos);
        }
        ASSERT_EQ(s.passed.size(), 2u);
        EXPECT_EQ(s.passed[1].name, "SN00002");
        EXPECT_EQ(s.passed[1].reason, "it is a link to a file");
    }
}

// A file of up to a page is read whole at once; a larger one is sized on its
// descriptor: its start is handed over as not whole, and one above the size
// limit is passed over.
TEST(ListingRead, FilesLargerThanAPageAreSizedOnTheirDescriptor) {
    TempDir dir;
    dir.Write("models/SN00001", std::string(4095, 'a'));
    dir.Write("models/SN00002", std::string(4096, 'b'));
    dir.Write("models/SN00003", std::string(4097, 'c'));
    dir.Write("models/SN00004", "");
    dir.Write("models/SN00005", "x");
    ASSERT_EQ(::truncate((dir / "models/SN00005").c_str(), 17 * 1024 * 1024), 0);
    const Started s = Starts(dir / "models");
    EXPECT_EQ(s.names, (std::vector<std::string>{"SN00001", "SN00002", "SN00003", "SN00004"}));
    EXPECT_EQ(s.whole, (std::vector<bool>{true, true, false, true}));
    ASSERT_EQ(s.bytes.size(), 4u);
    EXPECT_EQ(s.bytes[0], std::string(4095, 'a'));
    EXPECT_EQ(s.bytes[1], std::string(4096, 'b'));
    EXPECT_GE(s.bytes[2].size(), 1024u);
    EXPECT_EQ(s.bytes[2], std::string(s.bytes[2].size(), 'c'));
    EXPECT_EQ(s.bytes[3], "");
    ASSERT_EQ(s.passed.size(), 1u);
    EXPECT_EQ(s.passed[0].name, "SN00005");
    EXPECT_EQ(s.passed[0].reason, "it is larger than 16 MB (17825792 bytes)");
}

}  // namespace
