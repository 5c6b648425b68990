// SPDX-License-Identifier: GPL-3.0-or-later
// The checks before a calibration file is replaced: has someone written the
// loaded file since, and does the target hold another serial number's data.

#include "store/SaveGuard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <cstdio>
#include <functional>
#include <optional>

#include "support/TempDir.h"

namespace {

using store::ChangedSinceLoad;
using store::OtherSerialIn;
using store::RememberLoad;
using testsupport::TempDir;

// The serial number inside, ZZ45678, differs on purpose from the file name SN45678 it is stored
// under, so a test can tell whether the serial came from the contents or from the name.
const std::string kFile =
    "#MODEL_NO : PW20A\r\n#SER_NO   : ZZ45678\r\n#CAL_DATE : 20050112\r\n"
    "#CAL_NO   : C-1\r\n#DUE_DATE : 20060112\r\n#COMMENT  : \r\n!\r\n!End\r\n";

// Sets access and modification time to the same whole second. The ASSERT leaves only this helper:
// on failure the calling case goes on, with the failure recorded.
void SetModified(const std::string& path, long seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(ChangedSinceLoad, OnlyOtherContentsOfTheLoadedFileCount) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&, const std::string&)> change;
        bool changed;
    };
    // Each change runs after the load. The expected value follows the contents: a new time alone
    // is no change, while a missing file is one.
    const Case cases[] = {
        {"untouched", [](const TempDir&, const std::string&) {}, false},
        {"the same bytes again, a new time",
         [](const TempDir& d, const std::string& p) {
             d.Write("PW20A/SN45678", kFile);
             // A fixed time in 2001 makes the time differ from the one at load for certain, even
             // when both writes fall within the clock's resolution.
             SetModified(p, 1000000000);
         },
         false},
        {"other bytes of the same size",
         [](const TempDir& d, const std::string&) {
             std::string other = kFile;
             // One letter is swapped, C-1 to D-1, so the length stays equal and a comparison of
             // sizes alone would miss it.
             other[other.find("C-1")] = 'D';
             d.Write("PW20A/SN45678", other);
         },
         true},
        {"longer",
         [](const TempDir& d, const std::string&) { d.Write("PW20A/SN45678", kFile + "x"); }, true},
        {"removed", [](const TempDir&, const std::string& p) { std::remove(p.c_str()); }, true},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so a file removed or rewritten by one case is not met by
        // the next.
        TempDir dir;
        dir.Write("PW20A/SN45678", kFile);
        const std::string path = dir / "PW20A/SN45678";
        const store::LoadedFile loaded = RememberLoad(path);
        // Without this check a load that found no file could let the cases that expect false pass
        // for the wrong reason.
        ASSERT_TRUE(loaded.stamp.exists);
        c.change(dir, path);
        EXPECT_EQ(ChangedSinceLoad(loaded, path), c.changed) << c.what;
        // Only the loaded file is compared: another target, or new data.
        EXPECT_FALSE(ChangedSinceLoad(loaded, dir / "PW20A/SN00001")) << c.what;
        EXPECT_FALSE(ChangedSinceLoad(store::LoadedFile{}, path)) << c.what;
    }
}

TEST(ChangedSinceLoad, SeesAWriteOfAnotherProcess) {
    TempDir dir;
    dir.Write("PW20A/SN45678", kFile);
    const std::string path = dir / "PW20A/SN45678";
    const store::LoadedFile loaded = RememberLoad(path);
    // execute() waits for the shell and gives its exit code, so the write is finished before the
    // comparison. The path goes in as $0 instead of being pasted into the script, so blanks or
    // quotes in it need no escaping.
    ASSERT_EQ(QProcess::execute("/bin/sh", {"-c", "printf 'written elsewhere\\r\\n' > \"$0\"",
                                            QString::fromStdString(path)}),
              0);
    EXPECT_TRUE(ChangedSinceLoad(loaded, path));
}

TEST(OtherSerialIn, NamesTheSerialOfAnotherInstrumentsFile) {
    TempDir dir;
    dir.Write("PW20A/SN45678", kFile);
    dir.Write("PW20A/SN00000", "#MODEL_NO : PW20A\r\n#SER_NO   : \r\n");
    // The older form has no labels: the serial number is the second line, and its two leading
    // blanks are not part of the KT12345 expected below.
    dir.Write("KT500A/SN12345", "QX KT500A\r\n  KT12345\r\n15MAR2001\r\n");
    const std::string pw = dir / "PW20A";
    const std::string kit = dir / "KT500A";
    struct Case {
        std::string folder, file, serial;
        // The serial number found in the target when it differs from the one being saved; nullopt
        // when there is nothing to ask about.
        std::optional<std::string> other;
    };
    const Case cases[] = {
        {pw, "SN45678", "MY12345678", "ZZ45678"},
        {pw, "SN45678", "ZZ45678", std::nullopt},    // its own file
        {pw, "SN45678", " ZZ45678 ", std::nullopt},  // blanks do not count
        {pw, "SN45678", "zz45678", "ZZ45678"},       // another text, another serial
        {pw, "SN11111", "AB11111", std::nullopt},    // no such file
        {pw, "SN00000", "AB00000", std::nullopt},    // a file without a serial number
        {kit, "SN12345", "KT12345", std::nullopt},   // the older form
        {kit, "SN12345", "QQ12345", "KT12345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OtherSerialIn(c.folder, c.file, c.serial), c.other) << c.file << " " << c.serial;
    }
}

TEST(SaveGuardQuestions, NameTheFileAndBothSerialNumbers) {
    // The serial in the file comes before the new one. Both are plain strings, so swapped
    // arguments would still compile; only the full text shows the order.
    EXPECT_EQ(store::OtherSerialQuestion("/c/PW20A/SN45678", "ZZ45678", "MY12345678"),
              "The file /c/PW20A/SN45678 holds the calibration data of the serial number "
              "ZZ45678.\r\nReplace it with the data of the serial number MY12345678?");
    EXPECT_EQ(store::ChangedSinceLoadQuestion("/c/PW20A/SN45678"),
              "The file /c/PW20A/SN45678 has been changed or removed by someone else since it "
              "was opened here.\r\nReplace it with the data of this window?");
}

}  // namespace
