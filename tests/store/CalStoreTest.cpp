// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/CalStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::TempDir;

namespace {

std::string NewHeader(const std::string& model, const std::string& serial,
                      const std::string& calDate = "20050112", const std::string& calNo = "C-1",
                      const std::string& dueDate = "20060112",
                      const std::string& comment = "annual") {
    return CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial, "#CAL_DATE : " + calDate,
                 "#CAL_NO   : " + calNo, "#DUE_DATE : " + dueDate, "#COMMENT  : " + comment,
                 "*  0.05 GHz : 100.0 %"});
}

std::vector<std::string> ListedFileNames() {
    std::vector<std::string> names;
    for (const CalListEntry& e : gCalList) {
        names.push_back(e.Path.substr(e.Path.find_last_of("/\\") + 1));
    }
    return names;
}

std::vector<std::string> ListedSerials() {
    std::vector<std::string> serials;
    for (const CalListEntry& e : gCalList) {
        serials.push_back(e.SerialNumber);
    }
    return serials;
}

TEST(ListSerialFiles, ListsOnlyCalibrationFileNamesInFolderOrder) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    // The listing order folds letter case (as NTFS does): sn00001 comes first
    // although "SN" sorts before "sn" byte by byte.
    for (const std::string name :
         {"SN00003", "sn00001", "Sn00002", "sN00004", "SN00005.dat", "XX00006", "S", "SNX"}) {
        dir.Write("PW20A/" + name, NewHeader("PW20A", "A" + name));
    }
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 4);
    EXPECT_EQ(ListedFileNames(),
              (std::vector<std::string>{"sn00001", "Sn00002", "SN00003", "SNX"}));
    EXPECT_EQ(gCalList[0].Path, platform::JoinPath(dir / "PW20A", "sn00001"));
}

TEST(ListSerialFiles, NewHeaderFormByPosition) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    dir.Write("PW20A/SN12345",
              CrLf({"#MODEL_NO : PW20A", "#SER_NO   :   2702A12345   ", "#CAL_DATE : 20051231",
                    "#CAL_NO   : C-0815, second", "#DUE_DATE : 00000",
                    "#COMMENT  : sent in: by hand, at 10:30", "*  0.05 GHz : 100.0 %"}));
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 1);
    const CalListEntry& e = gCalList[0];
    EXPECT_EQ(e.Path, platform::JoinPath(dir / "PW20A", "SN12345"));
    EXPECT_EQ(e.ModelNumber, "PW20A");
    EXPECT_EQ(e.SerialNumber, "2702A12345");
    EXPECT_EQ(e.CalYear, 2005);
    EXPECT_EQ(e.CalMonth, 12);
    EXPECT_EQ(e.CalDay, 31);
    // Whole lines are read: a comma does not cut a value.
    EXPECT_EQ(e.CalibrationNumber, "C-0815, second");
    EXPECT_EQ(e.DueYear, 0);
    EXPECT_EQ(e.DueMonth, 0);
    EXPECT_EQ(e.DueDay, 0);
    EXPECT_EQ(e.Comment, "sent in: by hand, at 10:30");
    EXPECT_EQ(e.Option, "");
}

TEST(ListSerialFiles, NewHeaderLinesAreTakenByPositionNotByName) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    // Line 2 is the serial number whatever its label says; a line without a
    // colon gives its whole text.
    dir.Write("AT50H/SN00001", CrLf({"#MODEL_NO : AT50H", "#COMMENT  : first", "#CAL_DATE",
                                     "#CAL_NO   :", "#DUE_DATE : 2006011", "#SER_NO   : last"}));
    ASSERT_EQ(ListSerialFiles(dir / "AT50H"), 1);
    const CalListEntry& e = gCalList[0];
    EXPECT_EQ(e.SerialNumber, "first");
    EXPECT_EQ(e.CalYear, 0);  // "#CAL_DATE" spells no number
    EXPECT_EQ(e.CalibrationNumber, "");
    EXPECT_EQ(e.DueYear, 2006);
    EXPECT_EQ(e.DueMonth, 1);
    EXPECT_EQ(e.DueDay, 11);  // the last two characters
    EXPECT_EQ(e.Comment, "last");
}

struct OlderFormCase {
    const char* firstLine;
    const char* model;
    const char* option;
};

TEST(ListSerialFiles, OlderHeaderFormModelLine) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    const OlderFormCase cases[] = {
        {"QX CS300A Opt001", "CS300A", "001"},
        {"QX PW20A", "PW20A", ""},
        {"   QXPW10A   ", "PW10A", ""},
        {"PW30A", "PW30A", ""},
        {"CS300C Opt001", "CS300C", "001"},
        {"QX AT5 Opt001", "AT5 Op", "001"},  // the first six characters, trimmed
        {"QX RS400A opt001", "RS400A opt001", ""},
        {"", "", ""},
    };
    for (const OlderFormCase& c : cases) {
        SCOPED_TRACE(c.firstLine);
        TempDir dir;
        dir.Write("M/SN12345", CrLf({c.firstLine, "  2702A12345 ", "15MAR2001", "rest"}));
        ASSERT_EQ(ListSerialFiles(dir / "M"), 1);
        EXPECT_EQ(gCalList[0].ModelNumber, c.model);
        EXPECT_EQ(gCalList[0].Option, c.option);
        EXPECT_EQ(gCalList[0].SerialNumber, "2702A12345");
    }
}

// The older form is read by items, each ending at a comma or at the end of
// its line; the "#" lines are read whole.
TEST(ListSerialFiles, OlderHeaderFormIsReadByItems) {
    struct Case {
        std::string bytes;
        const char* model;
        const char* serial;
        std::int16_t calYear, calMonth, calDay;
    };
    const Case cases[] = {
        {CrLf({"QX PW20A, 4711", "15MAR2001"}), "PW20A", "4711", 2001, 3, 15},
        {CrLf({"QX KT500A, lot 12345", "CD99999"}), "KT500A", "lot 12345", 9999, 0, 0},
        {CrLf({"QX PW20A,2702A12345,15MAR2001,more"}), "PW20A", "2702A12345", 2001, 3, 15},
        {CrLf({"QX PW20A", "\"2702A, 12345\"", "15MAR2001"}), "PW20A", "2702A, 12345", 2001, 3, 15},
        {CrLf({"#MODEL_NO : PW20A, 4711", "#SER_NO   : 2702A, 12345", "#CAL_DATE : 20050112"}),
         "PW20A, 4711", "2702A, 12345", 2005, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempDir dir;
        dir.Write("M/SN12345", c.bytes);
        const std::vector<CalListEntry> listed = ListCalFiles(dir / "M");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].ModelNumber, c.model);
        EXPECT_EQ(listed[0].SerialNumber, c.serial);
        EXPECT_EQ(listed[0].CalYear, c.calYear);
        EXPECT_EQ(listed[0].CalMonth, c.calMonth);
        EXPECT_EQ(listed[0].CalDay, c.calDay);
    }
}

// No listed field holds a line break: station records and index lines are
// written from them.
TEST(ListCalFiles, ListedFieldsNeverHoldALineBreak) {
    const std::string files[] = {
        CrLf({"#MODEL_NO : PW20A\rX", "#SER_NO   : \"2702A", "#CAL_DATE : 20050112",
              "#CAL_NO   : C\r1", "#DUE_DATE : 20060112", "#COMMENT  : a\rb"}),
        CrLf({"QX PW20A", "\"2702A", "12345\"", "15MAR2001"}),
        CrLf({"QX PW20A", "2702A\r12345", "15MAR2001"}),
        "QX PW20A\n\"2702A\n\n12345",
    };
    TempDir dir;
    int n = 0;
    for (const std::string& bytes : files) {
        dir.Write("M/SN0000" + std::to_string(n++), bytes);
    }
    const std::vector<CalListEntry> listed = ListCalFiles(dir / "M");
    ASSERT_EQ(listed.size(), 4u);
    for (const CalListEntry& e : listed) {
        for (const std::string* field :
             {&e.ModelNumber, &e.SerialNumber, &e.CalibrationNumber, &e.Comment, &e.Option}) {
            EXPECT_EQ(field->find_first_of("\r\n"), std::string::npos) << *field;
        }
    }
    EXPECT_EQ(listed[0].SerialNumber, "\"2702A");
    EXPECT_EQ(listed[0].CalibrationNumber, "C 1");
    EXPECT_EQ(listed[0].Comment, "a b");
    EXPECT_EQ(listed[1].SerialNumber, "2702A  12345");
}

TEST(ListSerialFiles, OlderHeaderFormDateAndDueDateOneYearLater) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    dir.Write("PW20A/SN12345", CrLf({"QX PW20A", "2702A12345", "15MAR2001"}));
    dir.Write("PW20A/SN12346", CrLf({"QX PW20A", "2702A12346", "01xyz1999"}));
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 2);
    const CalListEntry& e = gCalList[0];
    EXPECT_EQ(e.CalYear, 2001);
    EXPECT_EQ(e.CalMonth, 3);
    EXPECT_EQ(e.CalDay, 15);
    EXPECT_EQ(e.DueYear, 2002);
    EXPECT_EQ(e.DueMonth, 3);
    EXPECT_EQ(e.DueDay, 15);
    EXPECT_EQ(e.CalibrationNumber, "");
    EXPECT_EQ(e.Comment, "");
    // An unknown month name gives month 0.
    EXPECT_EQ(gCalList[1].CalMonth, 0);
    EXPECT_EQ(gCalList[1].CalYear, 1999);
    EXPECT_EQ(gCalList[1].DueYear, 2000);
}

TEST(ListSerialFiles, FirstItemWithLineBreakIsNoCalibrationFile) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    // A quoted first item runs to its closing quote, across the line break.
    dir.Write("PW20A/SN00001", CrLf({"\"QX PW20A", "2702A00001\"", "15MAR2001"}));
    dir.Write("PW20A/SN00002", CrLf({"QX PW20A", "2702A00002", "15MAR2001"}));
    // A lone CR is no line end, so it stays in the first line.
    dir.Write("PW20A/SN00003", "QX PW20A\rX\r\n2702A00003\r\n15MAR2001\r\n");
    // Quoted without a line break: an ordinary model line.
    dir.Write("PW20A/SN00004", CrLf({"\"QX PW20A\"", "2702A00004", "15MAR2001"}));
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 2);
    EXPECT_EQ(ListedSerials(), (std::vector<std::string>{"2702A00002", "2702A00004"}));
    EXPECT_EQ(gCalList[1].ModelNumber, "PW20A");
}

TEST(ListSerialFiles, ShortAndUnreadableFiles) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    dir.Write("PW20A/SN00001",
              CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 2702A00001", "#CAL_DATE : 20050112"}));
    dir.Write("PW20A/SN00002", "QX PW20A");
    dir.Write("PW20A/SN00003", "");
    dir.MakeFolder("PW20A/SN00004");  // a folder of that name cannot be opened
    dir.Write("PW20A/SN00004/x", "x");
    dir.Write("PW20A/SN00005", CrLf({"QX PW20A", "2702A00005"}));
    // Files that end inside the header are listed with what they hold.
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 4);
    EXPECT_EQ(ListedFileNames(),
              (std::vector<std::string>{"SN00001", "SN00002", "SN00003", "SN00005"}));
    EXPECT_EQ(gCalList[0].SerialNumber, "2702A00001");
    EXPECT_EQ(gCalList[0].CalYear, 2005);
    EXPECT_EQ(gCalList[0].CalibrationNumber, "");
    EXPECT_EQ(gCalList[0].DueYear, 0);
    EXPECT_EQ(gCalList[1].ModelNumber, "PW20A");
    EXPECT_EQ(gCalList[1].SerialNumber, "");
    EXPECT_EQ(gCalList[1].DueYear, 0);  // no date read, no due date made up
    EXPECT_EQ(gCalList[2].ModelNumber, "");
    EXPECT_EQ(gCalList[3].SerialNumber, "2702A00005");
    EXPECT_EQ(gCalList[3].CalYear, 0);
    EXPECT_EQ(gCalList[3].DueYear, 0);
}

// A file over the size limit is not listed even when its first lines are a
// sound header (no editor could open it); one at the limit is. The files
// are sparse: a header, then zeros up to their size.
TEST(ListCalFiles, AFileOverTheSizeLimitIsNotListedWhateverItsHeader) {
    TempDir dir;
    dir.Write("PW20A/SN00001", NewHeader("PW20A", "AT-LIMIT"));
    dir.Write("PW20A/SN00002", NewHeader("PW20A", "OVER-LIMIT"));
    ASSERT_EQ(::truncate((dir / "PW20A/SN00001").c_str(), platform::kMaxFileBytes), 0);
    ASSERT_EQ(::truncate((dir / "PW20A/SN00002").c_str(), platform::kMaxFileBytes + 1), 0);
    std::vector<std::string> serials;
    for (const CalListEntry& e : ListCalFiles(dir / "PW20A")) {
        serials.push_back(e.SerialNumber);
    }
    EXPECT_EQ(serials, std::vector<std::string>{"AT-LIMIT"});
}

TEST(ListSerialFiles, MoreThanFiftyOneFilesAreAllListed) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    for (int i = 0; i < 60; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%05d", i);
        dir.Write(std::string("PW20A/SN") + name, NewHeader("PW20A", std::string("X") + name));
    }
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 60);
    ASSERT_EQ(gCalList.size(), 60u);
    EXPECT_EQ(gCalList[59].SerialNumber, "X00059");
    EXPECT_EQ(FindCalListIndex("X00059"), 59);
    EXPECT_EQ(FindCalListIndex("X00051"), 51);
}

TEST(ListSerialFiles, EmptyFolderTextMissingFolderAndRefill) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    dir.Write("PW20A/SN00001", NewHeader("PW20A", "A1"));
    dir.Write("PW20A/SN00002", NewHeader("PW20A", "A2"));
    dir.MakeFolder("PW10A");
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 2);
    // An empty folder text changes nothing.
    EXPECT_EQ(ListSerialFiles(""), -1);
    EXPECT_EQ(gCalList.size(), 2u);
    // A new listing replaces the old one entirely.
    EXPECT_EQ(ListSerialFiles(dir / "PW10A"), 0);
    EXPECT_TRUE(gCalList.empty());
    ASSERT_EQ(ListSerialFiles(dir / "PW20A"), 2);
    EXPECT_EQ(ListSerialFiles(dir / "missing"), 0);
    EXPECT_TRUE(gCalList.empty());
}

TEST(ListCalFiles, ReturnsTheListingWithoutTouchingTheSharedTable) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    dir.Write("PW20A/SN00001", NewHeader("PW20A", "A1"));
    dir.Write("PW20A/SN00002", NewHeader("PW20A", "A2"));
    dir.Write("PW10A/SN00003", NewHeader("PW10A", "B3"));
    ASSERT_EQ(ListSerialFiles(dir / "PW10A"), 1);

    const std::vector<CalListEntry> listed = ListCalFiles(dir / "PW20A");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].SerialNumber, "A1");
    EXPECT_EQ(listed[1].Path, platform::JoinPath(dir / "PW20A", "SN00002"));
    // The shared table still holds the earlier listing.
    ASSERT_EQ(gCalList.size(), 1u);
    EXPECT_EQ(gCalList[0].SerialNumber, "B3");
    EXPECT_TRUE(ListCalFiles("").empty());
    EXPECT_EQ(gCalList.size(), 1u);
}

// One file read again gives the entry the listing gave: every field, for the
// header forms the listing reads, and nothing where the listing passes over.
TEST(ListCalFile, GivesTheEntryTheListingGives) {
    TempDir dir;
    dir.Write("PW20A/SN00001", NewHeader("PW20A", "A1", "20230601", "C-9", "20240601"));
    dir.Write("PW20A/SN00002", CrLf({"QX PW20A", "2702A00002", "15MAR2001"}));
    // A header longer than the part the listing reads at first.
    dir.Write("PW20A/SN00003",
              NewHeader("PW20A", "A3", "20230601", "C-9", "20240601", std::string(3000, 'c')));
    dir.Write("PW20A/SN00004", CrLf({"\"QX PW20A", "2702A00004\"", "15MAR2001"}));
    const std::vector<CalListEntry> listed = ListCalFiles(dir / "PW20A");
    ASSERT_EQ(listed.size(), 3u);
    for (const CalListEntry& want : listed) {
        SCOPED_TRACE(want.Path);
        const std::optional<CalListEntry> got = ListCalFile(want.Path);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(std::tie(got->Path, got->ModelNumber, got->SerialNumber, got->CalibrationNumber,
                           got->CalYear, got->CalMonth, got->CalDay, got->DueYear, got->DueMonth,
                           got->DueDay, got->Comment, got->Option),
                  std::tie(want.Path, want.ModelNumber, want.SerialNumber, want.CalibrationNumber,
                           want.CalYear, want.CalMonth, want.CalDay, want.DueYear, want.DueMonth,
                           want.DueDay, want.Comment, want.Option));
    }
    EXPECT_EQ(listed[2].Comment.size(), 3000u);
    EXPECT_FALSE(ListCalFile(dir / "PW20A/SN00004").has_value());
    EXPECT_FALSE(ListCalFile(dir / "PW20A/SNGONE").has_value());
    EXPECT_FALSE(ListCalFile(dir / "PW20A").has_value());
}

// The program dies in the middle of a save (here: a child process that ends
// while its data is on the way to the disk). The half-written replacement is
// never listed, the old file is whole, and the next save into the folder
// removes the leftover once it is old.
TEST(ListCalFiles, AHalfSavedFileLeftByACrashIsNeverListed) {
    class DieWhileSyncing final : public platform::FileOps {
    public:
        int Fsync(int) override { ::_exit(7); }
    };
    TempDir dir;
    const std::string old = NewHeader("PW20A", "2702A12345");
    dir.Write("PW20A/SN12345", old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DieWhileSyncing dying;
        platform::SetFileOps(&dying);
        // The child dies inside the replacement: it never returns.
        static_cast<void>(
            platform::ReplaceFileContents(dir / "PW20A/SN12345", NewHeader("PW20A", "CHANGED")));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 7);

    std::vector<std::string> leftovers;
    for (const std::string& name : testsupport::AllNames(dir / "PW20A")) {
        if (platform::IsOwnTempFileName(name)) {
            leftovers.push_back(name);
        }
    }
    ASSERT_EQ(leftovers.size(), 1u);
    const std::vector<CalListEntry> listed = ListCalFiles(dir / "PW20A");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].SerialNumber, "2702A12345");
    EXPECT_EQ(testsupport::ReadBytes(dir / "PW20A/SN12345"), old);
    std::vector<std::string> models;
    ListSubFolders(dir.path(), models);
    EXPECT_EQ(models, std::vector<std::string>{"PW20A"});
    // No other listing shows it either (the station folders are listed so).
    ASSERT_EQ(platform::ListFolder(dir / "PW20A").size(), 1u);
    EXPECT_EQ(platform::ListFolder(dir / "PW20A")[0].name, "SN12345");

    // A day later the next save into the folder removes the leftover.
    const std::string leftover = dir / ("PW20A/" + leftovers[0]);
    const struct timeval dayAgo[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    ASSERT_EQ(::utimes(leftover.c_str(), dayAgo), 0);
    ASSERT_TRUE(platform::ReplaceFileContents(dir / "PW20A/SN00001", NewHeader("PW20A", "B")));
    EXPECT_FALSE(testsupport::Exists(leftover));
    EXPECT_EQ(ListCalFiles(dir / "PW20A").size(), 2u);
}

TEST(ListSubFolders, ModelsInListingOrderUpperCasedEmptyAsStar) {
    TempDir dir;
    dir.Write("pw20a/SN1", "x");
    dir.Write("AT50H/sub/x", "x");  // a sub-folder counts as contents
    dir.MakeFolder("AT50H/sub");
    dir.MakeFolder("Empty");
    dir.Write("ZZfile", "x");             // a file, not a folder
    dir.Write("AT50G.old/SN1", "x");      // a dotted name is not listed at all
    dir.Write("kt500a/readme.txt", "x");  // any entry counts, dotted or not
    std::vector<std::string> names{"stale"};
    EXPECT_TRUE(ListSubFolders(dir.path(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"AT50H", "*", "KT500A", "PW20A", "*"}));
}

TEST(ListSubFolders, NothingFoundGivesOneStar) {
    TempDir dir;
    std::vector<std::string> names;
    EXPECT_TRUE(ListSubFolders(dir.path(), names));
    EXPECT_EQ(names, std::vector<std::string>{"*"});
    dir.Write("a.b/x", "x");
    EXPECT_TRUE(ListSubFolders(dir.path(), names));
    EXPECT_EQ(names, std::vector<std::string>{"*"});
    EXPECT_TRUE(ListSubFolders(dir / "missing", names));
    EXPECT_EQ(names, std::vector<std::string>{"*"});
}

TEST(ListSubFolders, AtMost256Names) {
    TempDir dir;
    for (int i = 0; i < 260; ++i) {
        dir.MakeFolder("M" + std::to_string(1000 + i));
    }
    std::vector<std::string> names;
    ListSubFolders(dir.path(), names);
    EXPECT_EQ(names.size(), 256u);
}

TEST(FindCalListIndex, FirstExactMatch) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    for (const char* s : {"A1", "B2", "a1", "B2"}) {
        CalListEntry e;
        e.SerialNumber = s;
        gCalList.push_back(e);
    }
    EXPECT_EQ(FindCalListIndex("A1"), 0);
    EXPECT_EQ(FindCalListIndex("a1"), 2);
    EXPECT_EQ(FindCalListIndex("B2"), 1);
    EXPECT_EQ(FindCalListIndex("B2 "), kNotListed);
    EXPECT_EQ(FindCalListIndex(""), kNotListed);
}

TEST(ModelFolderPath, MatchesFolderNamesIgnoringCase) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    TempDir dir;
    dir.Write("pw20a/SN00001", NewHeader("PW20A", "A1"));
    dir.Write("AT50H", "a file, not a folder");
    EXPECT_EQ(ModelFolderPath(dir.path(), "PW20A"), platform::JoinPath(dir.path(), "pw20a"));
    EXPECT_EQ(ModelFolderPath(dir.path(), "AT50H"), platform::JoinPath(dir.path(), "AT50H"));
    EXPECT_EQ(ModelFolderPath(dir.path(), "KT500A"), platform::JoinPath(dir.path(), "KT500A"));
    // The upper-cased model of the listing finds the files of the folder.
    std::vector<std::string> names;
    ListSubFolders(dir.path(), names);
    ASSERT_EQ(names, (std::vector<std::string>{"*", "PW20A"}));
    EXPECT_EQ(ListSerialFiles(ModelFolderPath(dir.path(), names[1])), 1);
}

TEST(CalFileName, LastFiveCharacters) {
    EXPECT_EQ(CalFileName("2702A12345"), "SN12345");
    EXPECT_EQ(CalFileName("12345"), "SN12345");
    EXPECT_EQ(CalFileName("123"), "SN123");
    EXPECT_EQ(CalFileName(""), "SN");
}

TEST(CalFileName, EightBitSerialsGiveDistinctHostNamesThatAreListed) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    // Serials are Latin-1; file names are in the host's encoding, so two
    // serials that differ only in an accented letter keep two files.
    const std::string e =
        "AB12\xe9"
        "45";
    const std::string egrave =
        "AB12\xe8"
        "45";
    EXPECT_EQ(CalFileName(e),
              "SN12\xc3\xa9"
              "45");
    EXPECT_NE(CalFileName(e), CalFileName(egrave));
    TempDir dir;
    for (const std::string& serial : {e, egrave}) {
        ASSERT_TRUE(platform::SaveTextLines(platform::JoinPath(dir.path(), CalFileName(serial)),
                                            {"#MODEL_NO : PW20A", "#SER_NO   : " + serial}));
    }
    ASSERT_EQ(ListSerialFiles(dir.path()), 2);
    std::vector<std::string> serials = {gCalList[0].SerialNumber, gCalList[1].SerialNumber};
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(serials, (std::vector<std::string>{egrave, e}));
}

}  // namespace
