// SPDX-License-Identifier: GPL-3.0-or-later
// The folders the file dialogs used last: kept for the run and in the state
// file for the next run, beside what else that file holds.
#include "store/LastFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/SystemInfo.h"
#include "support/Overrides.h"
#include "support/ScopedHome.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

class LastFoldersTest : public ::testing::Test {
protected:
    LastFoldersTest() {
        tmp_.MakeFolder("kits");
        tmp_.MakeFolder("exports");
    }
    // The program started again: only the state file is left.
    static void NextRun() { ForgetLastFoldersForTests(); }

    TempDir tmp_;
    // Two levels of it do not exist yet.
    testsupport::ScopedStateFolder state_{tmp_ / "home/.local/state/vantrel"};
};

TEST_F(LastFoldersTest, AFolderIsKeptForTheRunAndInTheStateFileForTheNext) {
    EXPECT_EQ(LastFolder(FolderUse::KitImport), "");
    EXPECT_EQ(LastFolder(FolderUse::CsvExport), "");
    RememberFolderOf(FolderUse::KitImport, tmp_ / "kits/kt500a.dat");
    RememberFolder(FolderUse::CsvExport, tmp_ / "exports");
    EXPECT_EQ(LastFolder(FolderUse::KitImport), tmp_ / "kits");
    EXPECT_EQ(ReadBytes(tmp_ / "home/.local/state/vantrel/folders"),
              CrLf({"kit=" + (tmp_ / "kits"), "csv=" + (tmp_ / "exports")}));
    NextRun();
    EXPECT_EQ(LastFolder(FolderUse::KitImport), tmp_ / "kits");
    EXPECT_EQ(LastFolder(FolderUse::CsvExport), tmp_ / "exports");
    // A newer choice replaces its own line only.
    RememberFolder(FolderUse::KitImport, tmp_ / "exports");
    EXPECT_EQ(ReadBytes(LastFoldersFilePath()),
              CrLf({"kit=" + (tmp_ / "exports"), "csv=" + (tmp_ / "exports")}));
}

TEST_F(LastFoldersTest, LinesOfAnotherRunOrVersionStay) {
    // Another instance saved its export folder after this run read the file,
    // and a later version keeps a line this one does not know.
    RememberFolder(FolderUse::KitImport, tmp_ / "kits");
    tmp_.Write("home/.local/state/vantrel/folders",
               CrLf({"kit=" + (tmp_ / "kits"), "csv=" + (tmp_ / "exports"), "window=1,2"}));
    RememberFolder(FolderUse::KitImport, tmp_ / "exports");
    EXPECT_EQ(ReadBytes(LastFoldersFilePath()),
              CrLf({"kit=" + (tmp_ / "exports"), "csv=" + (tmp_ / "exports"), "window=1,2"}));
}

TEST_F(LastFoldersTest, AFolderThatIsGoneOrAnUnreadableFileGivesNone) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"folder removed since", CrLf({"kit=" + (tmp_ / "gone")})},
        {"a file, not a folder", CrLf({"kit=" + (tmp_ / "home/.local/state/vantrel/folders")})},
        {"empty value", CrLf({"kit="})},
        {"no key", CrLf({"=" + (tmp_ / "kits")})},
        {"binary junk", std::string("\0\xff\x01kit", 6)},
    };
    for (const Case& c : cases) {
        tmp_.Write("home/.local/state/vantrel/folders", c.bytes);
        NextRun();
        EXPECT_EQ(LastFolder(FolderUse::KitImport), "") << c.name;
    }
}

TEST_F(LastFoldersTest, ALatin1FolderNameComesBackAsItsBytes) {
    tmp_.MakeFolder("K\xe4lte");
    RememberFolder(FolderUse::KitImport, tmp_ / "K\xe4lte");
    NextRun();
    EXPECT_EQ(LastFolder(FolderUse::KitImport), tmp_ / "K\xe4lte");
}

TEST_F(LastFoldersTest, AStateFileThatCannotBeWrittenStillKeepsTheRunsFolder) {
    // A file where the state folder should be: nothing can be written there.
    tmp_.Write("home/.local/state", "not a folder");
    RememberFolder(FolderUse::KitImport, tmp_ / "kits");
    EXPECT_EQ(LastFolder(FolderUse::KitImport), tmp_ / "kits");
    EXPECT_FALSE(testsupport::ReadBytes(tmp_ / "home/.local/state").empty());
    NextRun();
    EXPECT_EQ(LastFolder(FolderUse::KitImport), "");
}

TEST_F(LastFoldersTest, AFolderNameWithALineBreakIsKeptForTheRunOnly) {
    // Its line would split in two, the second a line of its own.
    tmp_.MakeFolder("a\ncsv=x");
    RememberFolder(FolderUse::KitImport, tmp_ / "kits");
    RememberFolder(FolderUse::CsvExport, tmp_ / "a\ncsv=x");
    EXPECT_EQ(LastFolder(FolderUse::CsvExport), tmp_ / "a\ncsv=x");
    EXPECT_EQ(ReadBytes(LastFoldersFilePath()), CrLf({"kit=" + (tmp_ / "kits")}));
    NextRun();
    EXPECT_EQ(LastFolder(FolderUse::CsvExport), "");
}

TEST(StateFolder, FollowsAnAbsoluteXdgStateHomeElseTheHomesLocalState) {
    TempDir home;
    const testsupport::ScopedHome scopedHome(home.path());
    const testsupport::ScopedStateFolder noOverride("");
    {
        const testsupport::ScopedEnv state("XDG_STATE_HOME", "/var/tmp/st");
        EXPECT_EQ(platform::StateFolder(), "/var/tmp/st/vantrel");
    }
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/state"}) {
        const testsupport::ScopedEnv state("XDG_STATE_HOME", value);
        EXPECT_EQ(platform::StateFolder(), home / ".local/state/vantrel")
            << (value == nullptr ? "unset" : value);
    }
}

}  // namespace
