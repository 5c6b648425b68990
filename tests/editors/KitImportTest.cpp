// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/KitImport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"
#include "support/FileFaults.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;
using testsupport::TempDir;
using namespace std::string_literals;

namespace {

// The serial line is padded with blanks, which are trimmed before the tail is taken: "  2702A12345
// " gives 12345 and so SN12345. The content is built with the s suffix because a plain literal
// would end at the embedded NUL and the bytes after it would go untested.
TEST(KitImport, CopiesByteForByteUnderSnNameReplacingWithoutAsking) {
    TempDir dir;
    // Kit files are foreign: odd line ends, a NUL and 8-bit bytes are kept.
    const std::string bytes = "KT500A\r\n  2702A12345  \r\nline with\0nul\n\xb5 8-bit\r\r\nend"s;
    dir.Write("desk/kit.dat", bytes);
    dir.Write("cal/KT500A/SN12345", "old contents");
    std::string copiedTo;
    const platform::Result r =
        kitimport::ImportKitFile(dir / "desk/kit.dat", dir / "cal/KT500A", &copiedTo);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(copiedTo, platform::JoinPath(dir / "cal/KT500A", "SN12345"));
    EXPECT_EQ(ReadBytes(copiedTo), bytes);
    // The import is a copy, so the source must survive with its content intact.
    EXPECT_EQ(ReadBytes(dir / "desk/kit.dat"), bytes);
}

// Contents are a std::string and not a C string because one case carries a NUL inside the text.
struct NameCase {
    std::string contents;
    std::string name;
};

// The tail is cut after trimming and unquoting, and blanks inside it count: "A-B 12 345" ends in
// "2 345". A NUL ends the serial number, so "junk" is dropped from 99999. Quotes protect a comma,
// which is why "x,y" stays one item, and a bare line feed or the end of the file ends an item too.
TEST(KitImport, TargetNameFromSecondItem) {
    const NameCase cases[] = {
        {CrLf({"KT500A", "2702A12345"}), "SN12345"}, {CrLf({"KT500B", "   123   "}), "SN123"},
        {"KT500A,2702A54321,more\r\n", "SN54321"},  // a comma ends the first item
        {"KT500A\r\n99999\0junk\r\n"s, "SN99999"},   {"KT500A\n77777", "SN77777"},
        {CrLf({"KT500A", "A-B 12 345"}), "SN2 345"}, {CrLf({"KT500A", "\"x,y\""}), "SNx,y"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("kit.dat", c.contents);
        std::string name;
        const platform::Result r = kitimport::TargetName(dir / "kit.dat", name);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(name, c.name);
    }
}

// The tail is what gets judged: "12345/" yields "2345/" and is refused for the slash, although the
// digits before it look like a usable serial number.
TEST(KitImport, HostileOrMissingSerialIsRefusedAndNothingCopied) {
    const std::string refused[] = {
        CrLf({"KT500A", "x/../../evil"}),  // tail "/evil"
        CrLf({"KT500A", "12345/"}),
        CrLf({"KT500A", "abc\\d"}),
        CrLf({"KT500A", "1234.."}),
        CrLf({"KT500A", ".."}),
        CrLf({"KT500A", "."}),
        CrLf({"KT500A", "12.45"}),  // would get an extension and never be listed
        CrLf({"KT500A", "12:45"}),
        CrLf({"KT500A", "1\t345"}),
        CrLf({"KT500A", "12*45"}),
        // No serial number: the file "SN" would list with an empty serial
        // number, which can be neither edited nor deleted.
        CrLf({"KT500A", ""}),
        CrLf({"KT500A", "   "}),
        "KT500A\r\n",  // fewer than two items
        "KT500A",
        "",
    };
    for (const std::string& contents : refused) {
        SCOPED_TRACE(contents);
        TempDir dir;
        dir.Write("kit.dat", contents);
        dir.MakeFolder("cal/KT500A");
        const platform::Result r = kitimport::ImportKitFile(dir / "kit.dat", dir / "cal/KT500A");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("not imported"), std::string::npos) << r.message;
        EXPECT_TRUE(platform::ListFolder(dir / "cal/KT500A").empty());
        // The model folder must still be the sole entry one level up, which shows that a serial
        // number with path parts did not place a file beside it.
        EXPECT_EQ(platform::ListFolder(dir / "cal").size(), 1u);
    }
}

TEST(KitImport, FileTheListingPassesOverIsRefusedAndTheListedOneKept) {
    const testsupport::ScopedCalList listing;  // the shared table this fills
    // The listing skips a file whose first line holds a line break; imported,
    // it replaced the listed SN12345 and the kit vanished from the list.
    const std::string unlisted[] = {
        "KT500A\r\r\n2702A12345\r\n",  // a stray CR before the line end
        "KT\rA,2702A12345\r\n",
        "\"KT500A\r\nx\",2702A12345\r\n",  // a quote running over the line end
    };
    for (const std::string& contents : unlisted) {
        SCOPED_TRACE(contents);
        TempDir dir;
        dir.Write("kit.dat", contents);
        const std::string listed = CrLf({"KT500A", "2702A12345", "old"});
        dir.Write("cal/KT500A/SN12345", listed);
        ASSERT_EQ(ListSerialFiles(dir / "cal/KT500A"), 1);
        const platform::Result r = kitimport::ImportKitFile(dir / "kit.dat", dir / "cal/KT500A");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("not imported"), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(dir / "cal/KT500A/SN12345"), listed);
        EXPECT_EQ(ListSerialFiles(dir / "cal/KT500A"), 1);
    }
    // A lone CR further down does not matter to the listing.
    TempDir dir;
    dir.Write("kit.dat", "KT500A\r\n2702A12345\r\nx\ry\r\n");
    dir.MakeFolder("cal/KT500A");
    ASSERT_TRUE(kitimport::ImportKitFile(dir / "kit.dat", dir / "cal/KT500A").ok);
    EXPECT_EQ(ListSerialFiles(dir / "cal/KT500A"), 1);
}

TEST(KitImport, UnreadableSourceAndFailedCopyLeaveTheOldFile) {
    TempDir dir;
    std::string name;
    // The destination exists here, so the failure can come from the source alone and the message
    // must speak of reading.
    platform::Result r = kitimport::ImportKitFile(dir / "missing.dat", dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be read"), std::string::npos) << r.message;

    dir.Write("kit.dat", CrLf({"KT500A", "2702A12345", "new"}));
    r = kitimport::ImportKitFile(dir / "kit.dat", dir / "no-such-folder");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be copied"), std::string::npos) << r.message;
    // A missing destination folder is reported and not created on the way.
    EXPECT_FALSE(Exists(dir / "no-such-folder"));

    dir.Write("KT500A/SN12345", "old");
    {
        // The inner block limits the life of the injected disk-full error to the import, before
        // the old file is examined.
        testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, 3);
        r = kitimport::ImportKitFile(dir / "kit.dat", dir / "KT500A");
    }
    EXPECT_FALSE(r.ok);
    // The old content must be complete, neither truncated nor mixed with new bytes, even though
    // the write failed partway through the import.
    EXPECT_EQ(ReadBytes(dir / "KT500A/SN12345"), "old");
}

// The import names the file by the serial number the listing then shows:
// both read the older form by items.
TEST(KitImport, TargetNameIsTheListedSerialNumber) {
    struct Case {
        std::string contents;
        const char* serial;
        const char* name;
    };
    // In the older form a comma ends an item, so "QX KT500A, lot 12345" supplies the serial number
    // "lot 12345" and the next line is not used. In the form with # keys the whole value after the
    // colon counts, comma included: "2702A, 54321" is listed in full and its last five characters
    // give SN54321.
    const Case cases[] = {
        {CrLf({"QX KT500A, lot 12345", "CD99999"}), "lot 12345", "SN12345"},
        {CrLf({"QX KT500A", "CD99999, x"}), "CD99999", "SN99999"},
        {CrLf({"#MODEL_NO : KT500A", "#SER_NO   : 2702A54321"}), "2702A54321", "SN54321"},
        {CrLf({"#MODEL_NO : KT500A", "#SER_NO   : 2702A, 54321"}), "2702A, 54321", "SN54321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        TempDir dir;
        dir.Write("kit.dat", c.contents);
        dir.MakeFolder("cal/KT500A");
        std::string copiedTo;
        ASSERT_TRUE(kitimport::ImportKitFile(dir / "kit.dat", dir / "cal/KT500A", &copiedTo).ok);
        EXPECT_EQ(copiedTo, platform::JoinPath(dir / "cal/KT500A", c.name));
        const std::vector<CalListEntry> listed = ListCalFiles(dir / "cal/KT500A");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].SerialNumber, c.serial);
        // The path in the listing must equal the one the import reported, so a caller can find the
        // new entry by it.
        EXPECT_EQ(listed[0].Path, copiedTo);
    }
}

TEST(KitImport, DialogTexts) {
    EXPECT_EQ(kitimport::DialogCaption("KT500A"),
              "Choice KT500A Calibration Data File from Folder");
    EXPECT_EQ(kitimport::DialogCaption("KT500B"),
              "Choice KT500B Calibration Data File from Folder");
    // The filter alternates label and pattern, separated by bars; it is a C string, hence the
    // comparison by content and not by pointer.
    EXPECT_STREQ(kitimport::kFilter, "Calibration Data(*.dat)|*.dat|All files(*.*)|*.*");
}

}  // namespace
