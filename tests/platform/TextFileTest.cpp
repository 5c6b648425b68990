// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QtGlobal>
#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Exercises the text and file helpers: saving lines, reading items back, listing, copying, making
// folders, moving to the trash and checking names. Tests that touch the disk work in a TempDir of
// their own and look at the bytes or names left there, not just at the returned Result. A failed
// save or copy must leave the old bytes in place. The reader tests run on strings in memory and
// loop until AtEnd, and the trash tests redirect HOME and XDG_DATA_HOME before they move a file.
TEST(SaveTextLines, WritesEveryLineWithCrLf) {
    TempDir dir;
    ASSERT_TRUE(platform::SaveTextLines(dir / "f", {"a", "", "b c"}));
    EXPECT_EQ(ReadBytes(dir / "f"), "a\r\n\r\nb c\r\n");
    // An empty list is a valid save: it replaces the earlier content with a file of zero bytes.
    ASSERT_TRUE(platform::SaveTextLines(dir / "f", {}));
    EXPECT_EQ(ReadBytes(dir / "f"), "");
}

TEST(SaveTextLines, FailedWriteLeavesOldFileByteIdentical) {
    TempDir dir;
    const std::string old = "old\r\ncontent\r\n";
    dir.Write("f", old);
    // 2000 lines of 40 characters plus CR LF make 84,000 bytes, more than the largest `after`
    // value of 60000.
    std::vector<std::string> lines(2000, std::string(40, 'x'));
    for (std::int64_t after : {0, 1, 5000, 60000}) {
        testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, after);
        const platform::Result r = platform::SaveTextLines(dir / "f", lines);
        EXPECT_FALSE(r.ok) << after;
        EXPECT_NE(r.message.find("No space left"), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(dir / "f"), old) << after;
    }
    // Nothing but the file itself is left in the folder.
    const auto entries = platform::ListFolder(dir.path());
    // A leftover temporary file would raise the count. The ASSERT also keeps the index below from
    // reading an empty list.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "f");
}

TEST(SaveTextLines, ReportsMissingFolderAndFolderInTheWay) {
    TempDir dir;
    EXPECT_FALSE(platform::SaveTextLines(dir / "missing/f", {"a"}).ok);
    EXPECT_FALSE(testsupport::Exists(dir / "missing"));
    dir.MakeFolder("sub");
    // The target name is taken by a folder, which a save must not replace; the Result has to carry
    // a message for the user.
    const platform::Result r = platform::SaveTextLines(dir / "sub", {"a"});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
}

struct ItemCase {
    const char* text;
    std::vector<std::string> items;  // ReadItem until AtEnd
    std::vector<std::string> lines;  // ReadLine until AtEnd
};

TEST(TextItemReader, ItemsAndLines) {
    // The rows fix the parsing rules. Leading blanks go, trailing ones stay. A quoted item may
    // hold commas and line breaks, and text after its closing quote is skipped: `"q,1"rest,b`
    // gives the items `q,1` and `b`, but as a line only `q,1`. A quote that is never closed ends
    // at the line break. A CR without LF is ordinary content, and a final line break adds no empty
    // entry.
    const ItemCase cases[] = {
        {"abc\r\ndef\r\n", {"abc", "def"}, {"abc", "def"}},
        {"  lead\r\n", {"lead"}, {"lead"}},
        {"a,b\r\n", {"a", "b"}, {"a,b"}},
        {"\r\n\r\nx", {"", "", "x"}, {"", "", "x"}},
        {"trail  \n", {"trail  "}, {"trail  "}},
        {"\"q,1\"rest,b\r\nn", {"q,1", "b", "n"}, {"q,1", "n"}},
        {"\"multi\r\nline\"\r\nnext\r\n", {"multi\r\nline", "next"}, {"multi\r\nline", "next"}},
        {"lone\rcr\r\n", {"lone\rcr"}, {"lone\rcr"}},
        {"\"open, no close\r\nnext\r\n", {"open, no close", "next"}, {"open, no close", "next"}},
        {"", {}, {}},
    };
    for (const ItemCase& c : cases) {
        platform::TextItemReader items{std::string(c.text)};
        std::vector<std::string> got;
        while (!items.AtEnd()) {
            got.push_back(items.ReadItem());
        }
        EXPECT_EQ(got, c.items) << c.text;
        // Reading uses up the text, so the pass by lines needs a second reader on the same input.
        platform::TextItemReader lines{std::string(c.text)};
        got.clear();
        while (!lines.AtEnd()) {
            got.push_back(lines.ReadLine());
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(TextItemReader, RawLinesKeepBlanksQuotesAndCommas) {
    // A raw line ends at LF, with a CR directly before it removed. The lone CR therefore stays
    // inside the third line, and the unclosed quote is plain text.
    platform::TextItemReader reader{std::string("  lead, x \r\n\"open\r\nlone\rcr\nlast")};
    std::vector<std::string> got;
    while (!reader.AtEnd()) {
        got.push_back(reader.ReadRawLine());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"  lead, x ", "\"open", "lone\rcr", "last"}));
}

TEST(FileSystem, ListsInNtfsOrderWithoutDots) {
    TempDir dir;
    // The expected order ignores case by comparing upper-case forms: '_' (0x5F) comes after 'C'
    // (0x43), while lower-case 'c' (0x63) would have put it before.
    for (const char* n : {"b", "A", "a.txt", "C", "_x", "a"}) {
        dir.Write(n, "");
    }
    // The folder sorts among the files by name, between "b" and "C", and is not grouped apart.
    dir.MakeFolder("B2");
    std::vector<std::string> names;
    for (const auto& e : platform::ListFolder(dir.path())) {
        names.push_back(e.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "a.txt", "b", "B2", "C", "_x"}));
    EXPECT_TRUE(platform::ListFolder(dir / "missing").empty());
}

TEST(FileSystem, CopyReplacesAndMakeFolderNeedsParent) {
    TempDir dir;
    // The length is given because the text holds a zero byte; without it the string would end
    // after "bin". The nine bytes include CR LF, which a copy must not translate.
    dir.Write("src", std::string("bin\0ary\r\n", 9));
    dir.Write("dst", "old");
    ASSERT_TRUE(platform::CopyFileReplacing(dir / "src", dir / "dst"));
    EXPECT_EQ(ReadBytes(dir / "dst"), std::string("bin\0ary\r\n", 9));
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "nope", dir / "dst").ok);
    EXPECT_EQ(ReadBytes(dir / "dst"), std::string("bin\0ary\r\n", 9));

    EXPECT_TRUE(platform::MakeFolder(dir / "one").ok);
    EXPECT_TRUE(platform::IsFolder(dir / "one"));
    EXPECT_FALSE(platform::MakeFolder(dir / "two/three").ok);
    // A folder that already exists is a failure here, not a silent success.
    EXPECT_FALSE(platform::MakeFolder(dir / "one").ok);
}

TEST(FileSystem, MakeFolderTakesATrailingSeparator) {
    TempDir dir;
    EXPECT_TRUE(platform::MakeFolder(dir / "one/").ok);
    EXPECT_TRUE(platform::IsFolder(dir / "one"));
    // Several separators at the end are accepted as well as one, but a missing parent still fails
    // and is not created.
    EXPECT_TRUE(platform::MakeFolder(dir / "two//").ok);
    EXPECT_TRUE(platform::IsFolder(dir / "two"));
    EXPECT_FALSE(platform::MakeFolder(dir / "no/three/").ok);
    EXPECT_FALSE(testsupport::Exists(dir / "no"));
    EXPECT_FALSE(platform::MakeFolder("").ok);
}

// The trash is the freedesktop one under $XDG_DATA_HOME, pointed into the
// test's own folder here. The home is there too: a file on another volume
// than the home goes to that volume's trash instead.
TEST(FileSystem, MoveToTrashTakesFilesAndFoldersAway) {
    TempDir dir;
    const testsupport::ScopedEnv home("HOME", dir.path());
    const testsupport::ScopedEnv dataHome("XDG_DATA_HOME", dir / "data");
    dir.MakeFolder("data");
    dir.Write("models/PW20A/SN12345", "cal");
    dir.Write("models/AT50G/SN00001", "cal");

    EXPECT_TRUE(platform::MoveToTrash(dir / "models/PW20A/SN12345").ok);
    EXPECT_FALSE(testsupport::Exists(dir / "models/PW20A/SN12345"));
    EXPECT_EQ(ReadBytes(dir / "data/Trash/files/SN12345"), "cal");

    EXPECT_TRUE(platform::MoveToTrash(dir / "models/AT50G").ok);
    EXPECT_FALSE(testsupport::Exists(dir / "models/AT50G"));
    // Its only file was trashed above, yet the emptied folder stays: only the named entry is taken
    // away.
    EXPECT_TRUE(platform::IsFolder(dir / "models/PW20A"));

    const platform::Result missing = platform::MoveToTrash(dir / "models/nothing");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.empty());
}

// A fresh account has no ~/.local/share yet: the trash is made there all
// the same, and nothing lands in the folder the program was started from.
TEST(FileSystem, MoveToTrashMakesTheTrashOfAFreshAccount) {
    TempDir dir;
    const testsupport::ScopedEnv home("HOME", dir.path());
    const testsupport::ScopedEnv dataHome("XDG_DATA_HOME", dir / "home/.local/share");
    dir.MakeFolder("home");
    dir.MakeFolder("started-here");
    dir.Write("models/PW20A/SN12345", "cal");
    {
        // The current folder is a known empty one, so a trash path wrongly taken as relative would
        // leave something in it for the last check to find.
        const testsupport::ScopedCurrentFolder startedHere(dir / "started-here");
        ASSERT_TRUE(startedHere.ok());
        EXPECT_TRUE(platform::MoveToTrash(dir / "models/PW20A/SN12345").ok);
    }
    EXPECT_FALSE(testsupport::Exists(dir / "models/PW20A/SN12345"));
    EXPECT_EQ(ReadBytes(dir / "home/.local/share/Trash/files/SN12345"), "cal");
    EXPECT_TRUE(QDir(QString::fromStdString(dir / "started-here")).isEmpty());
}

TEST(Path, JoinAndSafeNames) {
    EXPECT_EQ(platform::JoinPath("/a/b", "c"), "/a/b/c");
    EXPECT_EQ(platform::JoinPath("/a/b/", "c"), "/a/b/c");
    // Rejected are the empty name, the two dot entries, both kinds of slash, the colon, wildcards,
    // quotes, angle brackets, the pipe and a control character. Blanks and inner dots are allowed,
    // as the next list shows.
    for (const char* bad :
         {"", ".", "..", "a/b", "a\\b", "a:b", "a*", "a?", "\"", "a\tb", "<>", "|"}) {
        EXPECT_FALSE(platform::IsSafeFileName(bad)) << bad;
    }
    for (const char* good : {"SN12345", "SN 1 2", "SN.ab", "SN-_#"}) {
        EXPECT_TRUE(platform::IsSafeFileName(good)) << good;
    }
}

}  // namespace
