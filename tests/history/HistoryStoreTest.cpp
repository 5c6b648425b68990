// SPDX-License-Identifier: GPL-3.0-or-later
// The history kept by every replacing write, against the real file system:
// the kept bytes and entries, a failing history write (each step at the
// system-call seam, a really full file system under the history), a crash
// between the history write and the replacement, two programs saving the
// same file at once, and links planted where the history goes.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "history/HistoryStore.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "platform/Sha256.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"
#include "support/Tmpfs.h"

using history::Action;
using history::FileRef;
using history::Version;
using testsupport::AllNames;
using testsupport::FileFault;
using testsupport::FileStep;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const std::string kFirst = "#MODEL_NO : PW20A\r\n#SER_NO   : 12345\r\n* 50 : 100.0\r\n";
const std::string kSecond = "#MODEL_NO : PW20A\r\n#SER_NO   : 12345\r\n* 50 : 100.4\r\n";
const std::string kThird = "#MODEL_NO : PW20A\r\n#SER_NO   : 12345\r\n* 50 : 99.8\r\n";

FileRef Ref(const TempDir& dir) {
    return FileRef{dir.path(), "PW20A", "SN12345"};
}

std::vector<Version> Versions(const FileRef& ref) {
    std::vector<Version> out;
    const platform::Result r = history::ListVersions(ref, out);
    EXPECT_TRUE(r.ok) << r.message;
    return out;
}

std::string Kept(const FileRef& ref, const Version& v) {
    std::string bytes;
    const platform::Result r = history::ReadVersionBytes(ref, v.hash, bytes);
    EXPECT_TRUE(r.ok) << r.message;
    return bytes;
}

std::string HistoryFolder(const TempDir& dir) {
    return dir / ".history/PW20A/SN12345";
}

// Reads one byte from `fd`; false when none comes within ten seconds (only
// a broken program waits that long).
bool ReadSignal(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return ::poll(&p, 1, 10000) == 1 && ::read(fd, &c, 1) == 1;
}

// Runs `body` in a child process and gives its exit status (-signal when it
// was killed).
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(HistoryStore, EveryReplacementKeepsTheBytesItReplacedOnce) {
    TempDir dir;
    const FileRef ref = Ref(dir);
    dir.Write("PW20A/SN12345", kFirst);

    ASSERT_TRUE(history::ReplaceKeeping(ref, kSecond, Action::Save).ok);
    ASSERT_TRUE(history::ReplaceKeeping(ref, kFirst, Action::Restore).ok);
    ASSERT_TRUE(history::ReplaceKeeping(ref, kFirst, Action::Save).ok);  // no change: nothing kept
    ASSERT_TRUE(history::ReplaceKeeping(ref, kThird, Action::Import).ok);
    EXPECT_EQ(ReadBytes(ref.Path()), kThird);

    const std::vector<Version> v = Versions(ref);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(Kept(ref, v[0]), kFirst);
    EXPECT_EQ(v[0].entry.action, "import");
    EXPECT_EQ(v[0].entry.newHash, platform::Sha256Hex(kThird));
    EXPECT_EQ(Kept(ref, v[1]), kSecond);
    EXPECT_EQ(v[1].entry.action, "restore");
    EXPECT_EQ(Kept(ref, v[2]), kFirst);
    EXPECT_EQ(v[2].entry.action, "save");
    EXPECT_EQ(v[2].entry.program, "A.02.61");
    EXPECT_FALSE(v[2].entry.who.empty());
    EXPECT_FALSE(v[2].entry.host.empty());
    EXPECT_EQ(v[2].number, 1);
    EXPECT_EQ(v[0].number, 3);
    EXPECT_EQ(v[2].entry.when.size(), std::string("2024-05-01T12:34:56Z").size());

    // kFirst is kept twice but stored once: two byte files, three entries, a lock.
    std::vector<std::string> names = AllNames(HistoryFolder(dir));
    int objects = 0, entries = 0;
    for (const std::string& n : names) {
        objects += platform::IsSha256Hex(n) ? 1 : 0;
        entries += n.size() > 6 && n.substr(n.size() - 6) == ".entry" ? 1 : 0;
    }
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(names.size(), 6u) << "a lock file and nothing else";
    // Nothing new beside the data file.
    EXPECT_EQ(AllNames(dir / "PW20A"), std::vector<std::string>{"SN12345"});
}

TEST(HistoryStore, ANewFileKeepsNothingAndADeleteKeepsTheLastVersion) {
    TempDir dir;
    dir.MakeFolder("PW20A");
    const FileRef ref = Ref(dir);
    ASSERT_TRUE(history::ReplaceKeeping(ref, kFirst, Action::Save).ok);
    EXPECT_TRUE(Versions(ref).empty());

    const platform::Result removed =
        history::RemoveKeeping({ref}, [&] { return platform::MoveToTrash(ref.Path()); });
    ASSERT_TRUE(removed.ok) << removed.message;
    EXPECT_FALSE(testsupport::Exists(ref.Path()));
    const std::vector<Version> v = Versions(ref);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].entry.action, "delete");
    EXPECT_TRUE(v[0].entry.newHash.empty());
    EXPECT_EQ(Kept(ref, v[0]), kFirst);
    EXPECT_EQ(history::FilesWithHistory(dir.path(), "PW20A"), std::vector<std::string>{"SN12345"});

    // Brought back even with the trash emptied, byte for byte.
    ASSERT_TRUE(history::ReplaceKeeping(ref, Kept(ref, v[0]), Action::Restore).ok);
    EXPECT_EQ(platform::Sha256Hex(ReadBytes(ref.Path())), v[0].hash);
}

TEST(HistoryStore, AFailedRemovalTakesItsEntryBack) {
    TempDir dir;
    dir.Write("PW20A/SN12345", kFirst);
    const FileRef ref = Ref(dir);
    const platform::Result r =
        history::RemoveKeeping({ref}, [] { return platform::Result::Fail("the trash is full"); });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Versions(ref).empty());
    EXPECT_EQ(ReadBytes(ref.Path()), kFirst);
}

TEST(HistoryStore, APreviousVersionIsTheNewestThatDiffersFromWhatIsShown) {
    TempDir dir;
    const FileRef ref = Ref(dir);
    dir.Write("PW20A/SN12345", kFirst);
    EXPECT_FALSE(history::PreviousVersionBytes(ref, kFirst));
    EXPECT_EQ(history::PreviousVersionBytes(ref, kSecond).value_or(""), kFirst);  // an edit
    ASSERT_TRUE(history::ReplaceKeeping(ref, kSecond, Action::Save).ok);
    std::optional<Version> which;
    EXPECT_EQ(history::PreviousVersionBytes(ref, kSecond, &which).value_or(""), kFirst);
    ASSERT_TRUE(which);
    EXPECT_EQ(which->number, 1);
}

// Each step of the history write failing in turn, at the system-call seam:
// the save fails with the reason, the data file keeps every byte, and no
// version is listed.
TEST(HistoryStore, AFailingHistoryWriteFailsTheSaveAndKeepsTheFile) {
    struct Case {
        FileStep step;
        int error;
        std::int64_t budget;
    };
    const Case cases[] = {
        {FileStep::CreateTemp, EACCES, 0}, {FileStep::Write, ENOSPC, 0},
        {FileStep::Write, ENOSPC, 20},     {FileStep::Sync, EIO, 0},
        {FileStep::Close, EIO, 0},         {FileStep::Rename, EBUSY, 0},
        {FileStep::SyncFolder, EIO, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(testsupport::StepName(c.step)) + " after " +
                     std::to_string(c.budget));
        TempDir dir;
        const FileRef ref = Ref(dir);
        dir.Write("PW20A/SN12345", kFirst);
        // The history folder exists already, so the fault meets the history's
        // own files.
        dir.MakeFolder(".history/PW20A/SN12345");
        platform::Result r;
        {
            FileFault fault(c.step, c.error, c.budget);
            r = history::ReplaceKeeping(ref, kSecond, Action::Save);
            EXPECT_GT(fault.failures(), 0);
        }
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("could not be kept in the history"), std::string::npos)
            << r.message;
        EXPECT_NE(r.message.find(std::generic_category().message(c.error)), std::string::npos)
            << r.message;
        EXPECT_EQ(ReadBytes(ref.Path()), kFirst);
        EXPECT_EQ(AllNames(dir / "PW20A"), std::vector<std::string>{"SN12345"});
        EXPECT_TRUE(Versions(ref).empty());
        // With the fault gone the same save works and keeps its version.
        ASSERT_TRUE(history::ReplaceKeeping(ref, kSecond, Action::Save).ok);
        EXPECT_EQ(Versions(ref).size(), 1u);
    }
}

// A really full file system under the history (a tiny tmpfs mounted on
// .history, filled to the last byte) while the data folder has room.
TEST(HistoryStore, AFullFileSystemUnderTheHistoryFailsTheSave) {
    TempDir dir;
    const FileRef ref = Ref(dir);
    dir.Write("PW20A/SN12345", kFirst);
    dir.MakeFolder(".history");
    const testsupport::TinyTmpfs fs(dir / ".history", "64k");
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    ASSERT_TRUE(fs.Fill("filler"));
    const platform::Result r = history::ReplaceKeeping(ref, kSecond, Action::Save);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("No space left on device"), std::string::npos) << r.message;
    EXPECT_EQ(ReadBytes(ref.Path()), kFirst);
    EXPECT_TRUE(Versions(ref).empty());
}

// The program dies between the history write and the replacement (here the
// replacement's rename never comes): the file is as it was, its bytes are
// kept, and no half version is listed, now or after the next save.
TEST(HistoryStore, ACrashBeforeTheReplacementListsNoHalfVersion) {
    TempDir dir;
    const FileRef ref = Ref(dir);
    dir.Write("PW20A/SN12345", kFirst);
    // Dies when the data file's replacement would be renamed into place.
    class DieAtRename final : public platform::FileOps {
    public:
        int Rename(const char* from, const char* to) override {
            return std::string_view(to).ends_with("SN12345") ? (::_exit(7), -1)
                                                             : FileOps::Rename(from, to);
        }
        int RenameAt(int fromFd, const char* from, int toFd, const char* to) override {
            return std::string_view(to).ends_with("SN12345")
                       ? (::_exit(7), -1)
                       : FileOps::RenameAt(fromFd, from, toFd, to);
        }
    };
    const int status = InChild([&] {
        DieAtRename dying;
        platform::SetFileOps(&dying);
        static_cast<void>(history::ReplaceKeeping(ref, kSecond, Action::Save));
        return 0;
    });
    ASSERT_EQ(status, 7);
    EXPECT_EQ(ReadBytes(ref.Path()), kFirst);
    EXPECT_TRUE(testsupport::Exists(HistoryFolder(dir) + "/" + platform::Sha256Hex(kFirst)));
    EXPECT_TRUE(Versions(ref).empty());

    ASSERT_TRUE(history::ReplaceKeeping(ref, kThird, Action::Save).ok);
    const std::vector<Version> v = Versions(ref);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(Kept(ref, v[0]), kFirst);
    EXPECT_EQ(v[0].entry.newHash, platform::Sha256Hex(kThird));
}

// Two programs save the same file at once: the second waits for the first's
// replacement and keeps what the first wrote, so both versions are kept.
TEST(HistoryStore, TwoProgramsSavingAtOnceKeepTwoVersions) {
    TempDir dir;
    const FileRef ref = Ref(dir);
    dir.Write("PW20A/SN12345", kFirst);
    int firstInside[2], release[2], secondWaits[2];
    ASSERT_EQ(::pipe(firstInside), 0);
    ASSERT_EQ(::pipe(release), 0);
    ASSERT_EQ(::pipe(secondWaits), 0);

    const pid_t first = ::fork();
    if (first == 0) {
        // Holds the file's history while it replaces the file, until told.
        const platform::Result r = history::ReplaceKeeping(
            ref, kSecond, Action::Save, [&](const std::string& path, std::string_view bytes) {
                char c = 'x';
                static_cast<void>(::write(firstInside[1], &c, 1));
                static_cast<void>(::read(release[0], &c, 1));
                return platform::ReplaceFileContents(path, bytes);
            });
        ::_exit(r.ok ? 0 : 1);
    }
    char c = 0;
    ASSERT_TRUE(ReadSignal(firstInside[0]));

    const pid_t second = ::fork();
    if (second == 0) {
        // Says when it finds the file held, then waits its turn.
        class TellingClock final : public platform::Clock {
        public:
            explicit TellingClock(int fd) : fd_(fd) {}
            double SecondsSinceMidnight() override { return 0; }
            void Pause(double) override {
                if (!told_) {
                    char t = 'w';
                    static_cast<void>(::write(fd_, &t, 1));
                    told_ = true;
                }
                ::usleep(2000);
            }

        private:
            int fd_;
            bool told_ = false;
        } clock(secondWaits[1]);
        platform::SetClock(&clock);
        const platform::Result r = history::ReplaceKeeping(ref, kThird, Action::Save);
        ::_exit(r.ok ? 0 : 1);
    }
    // Without the lock the second would not wait: it would read the old
    // bytes while the first replaces them, and the first's would be lost.
    EXPECT_TRUE(ReadSignal(secondWaits[0])) << "the second save did not wait for the first";
    ASSERT_EQ(::write(release[1], &c, 1), 1);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd :
         {firstInside[0], firstInside[1], release[0], release[1], secondWaits[0], secondWaits[1]}) {
        ::close(fd);
    }

    EXPECT_EQ(ReadBytes(ref.Path()), kThird);
    const std::vector<Version> v = Versions(ref);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(Kept(ref, v[0]), kSecond);
    EXPECT_EQ(Kept(ref, v[1]), kFirst);
    EXPECT_NE(v[0].entry.id, v[1].entry.id);
}

// A link planted where the history goes (the history folder, a model's
// history folder, a kept byte file) is never written through: the save
// fails, or the link is replaced, and nothing lands outside.
TEST(HistoryStore, LinksPlantedInTheHistoryAreNotFollowed) {
    for (const std::string planted : {".history", ".history/PW20A", ".history/PW20A/SN12345"}) {
        SCOPED_TRACE(planted);
        TempDir dir, outside;
        const FileRef ref = Ref(dir);
        dir.Write("PW20A/SN12345", kFirst);
        const size_t slash = planted.find_last_of('/');
        if (slash != std::string::npos) {
            dir.MakeFolder(planted.substr(0, slash));
        }
        ASSERT_EQ(::symlink(outside.path().c_str(), (dir / planted).c_str()), 0);
        const platform::Result r = history::ReplaceKeeping(ref, kSecond, Action::Save);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("is a link"), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(ref.Path()), kFirst);
        EXPECT_TRUE(AllNames(outside.path()).empty());
    }
    // A kept byte file replaced by a link to a file outside: the link itself
    // is replaced, the file outside keeps its bytes.
    TempDir dir, outside;
    const FileRef ref = Ref(dir);
    dir.Write("PW20A/SN12345", kFirst);
    dir.MakeFolder(".history/PW20A/SN12345");
    outside.Write("victim", "mine\n");
    ASSERT_EQ(::symlink((outside / "victim").c_str(),
                        (HistoryFolder(dir) + "/" + platform::Sha256Hex(kFirst)).c_str()),
              0);
    ASSERT_TRUE(history::ReplaceKeeping(ref, kSecond, Action::Save).ok);
    EXPECT_EQ(ReadBytes(outside / "victim"), "mine\n");
    const std::vector<Version> v = Versions(ref);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(Kept(ref, v[0]), kFirst);
}

// A data file replaced by a link to a file outside (a colleague's planted
// link to ~/.profile): nothing is read through it into the shared history;
// a save is refused, a delete takes the link alone.
TEST(HistoryStore, NothingIsReadThroughALinkInTheDataFilesPlace) {
    TempDir dir, outside;
    const FileRef ref = Ref(dir);
    outside.Write("profile", "secret\n");
    dir.MakeFolder("PW20A");
    ASSERT_EQ(::symlink((outside / "profile").c_str(), ref.Path().c_str()), 0);
    const platform::Result saved = history::ReplaceKeeping(ref, kSecond, Action::Save);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.message.find("is a link"), std::string::npos) << saved.message;
    const platform::Result removed =
        history::RemoveKeeping({ref}, [&] { return platform::MoveToTrash(ref.Path()); });
    EXPECT_TRUE(removed.ok) << removed.message;
    EXPECT_EQ(ReadBytes(outside / "profile"), "secret\n");
    EXPECT_FALSE(
        testsupport::Exists(dir / ".history/PW20A/SN12345/" + platform::Sha256Hex("secret\n")));
    EXPECT_TRUE(Versions(ref).empty());
}

}  // namespace
