// SPDX-License-Identifier: GPL-3.0-or-later
// A file this user may not write is not replaced: a file marked read-only
// (also for root, who could write it) and a file of another user in a folder
// this user may write. The second is tried for real in a child that gives up
// root for the "nobody" account.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "support/TempDir.h"

using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const std::string kOld = "#MODEL_NO : PW20A\r\n#SER_NO   : released\r\n";
const std::string kNew = "#MODEL_NO : PW20A\r\n#SER_NO   : changed\r\n";

TEST(ReadOnlyReplace, AFileMarkedReadOnlyIsNotReplaced) {
    for (const mode_t mode : {0444u, 0400u, 0440u, 0555u}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        dir.Write("PW20A/SN12345", kOld);
        ASSERT_EQ(::chmod((dir / "PW20A/SN12345").c_str(), mode), 0);
        const platform::Result r = platform::ReplaceFileContents(dir / "PW20A/SN12345", kNew);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, dir / "PW20A/SN12345" + " is read-only, so it was not replaced.");
        EXPECT_EQ(ReadBytes(dir / "PW20A/SN12345"), kOld);
        EXPECT_EQ(testsupport::AllNames(dir / "PW20A"), std::vector<std::string>{"SN12345"});
        struct stat info {};
        ASSERT_EQ(::stat((dir / "PW20A/SN12345").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
}

// Runs `save` in a child that has given up root for "nobody"; the message of
// its result comes back ("OK" on success).
std::string AsNobody(const std::function<platform::Result()>& save) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        return "no nobody account";
    }
    int out[2];
    if (::pipe(out) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string said = "could not drop privileges";
        if (::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
            ::setuid(nobody->pw_uid) == 0 && ::geteuid() != 0) {
            const platform::Result r = save();
            said = r.ok ? "OK" : r.message;
        }
        static_cast<void>(::write(out[1], said.data(), said.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

TEST(ReadOnlyReplace, AFileOfAnotherUserInAWritableFolderIsNotReplaced) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving up privileges for another account needs root";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    TempDir dir;
    dir.Write("PW20A/SN12345", kOld);  // root's, 0644: nobody may read it, not write it
    dir.Write("PW20A/SN00001", kOld);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir / "PW20A").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((dir / "PW20A/SN12345").c_str(), 0644), 0);
    ASSERT_EQ(::chown((dir / "PW20A/SN00001").c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    EXPECT_EQ(AsNobody([&] { return platform::ReplaceFileContents(dir / "PW20A/SN12345", kNew); }),
              dir / "PW20A/SN12345" + " is read-only, so it was not replaced.");
    EXPECT_EQ(ReadBytes(dir / "PW20A/SN12345"), kOld);
    // The same child may write its own file and make a new one there.
    EXPECT_EQ(AsNobody([&] { return platform::ReplaceFileContents(dir / "PW20A/SN00001", kNew); }),
              "OK");
    EXPECT_EQ(ReadBytes(dir / "PW20A/SN00001"), kNew);
    EXPECT_EQ(AsNobody([&] { return platform::ReplaceFileContents(dir / "PW20A/SN00002", kNew); }),
              "OK");
    EXPECT_EQ(testsupport::AllNames(dir / "PW20A"),
              (std::vector<std::string>{"SN00001", "SN00002", "SN12345"}));
}

}  // namespace
