// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/Path.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Points the settings folder at a fresh temporary folder for one test.
class SettingsTest : public ::testing::Test {
protected:
    std::string IniPath() const { return dir_ / "vantrel.ini"; }
    void WriteIni(const std::string& bytes) const { dir_.Write("vantrel.ini", bytes); }

    static std::string Ini(const std::string& line8, const std::string& line11) {
        return CrLf({";", ";  Vantrel    Ini file", ";", "[Vantrel]", "SysRevision=A.02.61", "",
                     "[Calfactors]", line8, "", "[Stations]", line11});
    }

    struct Loaded {
        std::string calibration;
        std::string station;
    };
    static Loaded Load() {
        Loaded l{"unset", "unset"};
        LoadSettings(l.calibration, l.station);
        return l;
    }

    TempDir dir_;
    testsupport::ScopedSettingsFolder settings_{dir_.path()};
    // No administrator's file of the host is read.
    testsupport::ScopedSystemSettingsFolders system_{{}};
};

TEST_F(SettingsTest, FileLivesInTheSettingsFolder) {
    EXPECT_EQ(GetIniFilePath(), dir_.path());
    EXPECT_EQ(SettingsFilePath(), IniPath());
}

TEST_F(SettingsTest, DefaultsAreInTheHomeFolder) {
    EXPECT_EQ(DefaultCalibrationDir(), platform::JoinPath(platform::HomeFolder(), "calfactors"));
    EXPECT_EQ(DefaultStationDir(), platform::JoinPath(platform::HomeFolder(), "stations"));
}

TEST_F(SettingsTest, WritesElevenLinesExactly) {
    ASSERT_TRUE(SaveSettings("/data/cal", "/data/st"));
    EXPECT_EQ(ReadBytes(IniPath()),
              ";\r\n"
              ";  Vantrel    Ini file\r\n"
              ";\r\n"
              "[Vantrel]\r\n"
              "SysRevision=A.02.61\r\n"
              "\r\n"
              "[Calfactors]\r\n"
              "Dir=/data/cal\r\n"
              "\r\n"
              "[Stations]\r\n"
              "Dir=/data/st\r\n");
}

TEST_F(SettingsTest, WritesFoldersAsGivenAndReadsThemBack) {
    const std::pair<std::string, std::string> cases[] = {
        {" /lead/blank", "/trail/blank "},
        {"/with,comma/cal", "/a,b,c"},
        {"", ""},
        {"c:\\calfactors", "c:\\stations"},
    };
    for (const auto& [cal, st] : cases) {
        ASSERT_TRUE(SaveSettings(cal, st));
        EXPECT_EQ(ReadBytes(IniPath()), Ini("Dir=" + cal, "Dir=" + st)) << cal;
    }
    // Read back: the comma survives, a leading blank is kept, a trailing one is
    // stripped, and an empty folder gives the default.
    ASSERT_TRUE(SaveSettings("/with,comma/cal", "/a,b,c"));
    Loaded l = Load();
    EXPECT_EQ(l.calibration, "/with,comma/cal");
    EXPECT_EQ(l.station, "/a,b,c");

    ASSERT_TRUE(SaveSettings(" /lead/blank", "/trail/blank "));
    l = Load();
    EXPECT_EQ(l.calibration, " /lead/blank");
    EXPECT_EQ(l.station, "/trail/blank");
}

TEST_F(SettingsTest, ReadsByPositionOnly) {
    // Other labels, keys and comments do not matter; lines 8 and 11 do.
    WriteIni(CrLf({"x", "y", "z", "[Other]", "Whatever", "not empty", "[Stations]", "Xyz=/cal",
                   "[Calfactors]", "junk", "ABCD/st", "line twelve", "line thirteen"}));
    const Loaded l = Load();
    EXPECT_EQ(l.calibration, "/cal");
    EXPECT_EQ(l.station, "/st");
}

TEST_F(SettingsTest, LineValues) {
    struct Case {
        std::string line8, line11;
        std::string calibration, station;  // "" stands for the default
    };
    const Case cases[] = {
        {"Dir=/c", "Dir=/s", "/c", "/s"},
        {"Dir=", "Dir=/s", "", "/s"},            // four characters: default
        {"Dir", "Dir=/s", "", "/s"},             // fewer
        {"Dir=    ", "Dir=/s", "", "/s"},        // blanks only after the label
        {"Dir=/c", "Dir= ", "/c", ""},           // same for the station line
        {"Dir= /c", "Dir=  /s", " /c", "  /s"},  // a blank after "=" stays
        {"Dir=x", "Dir=y", "x", "y"},            // five characters are enough
        {"   Dir=/c", "Dir=/s", "/c", "/s"},     // leading blanks of a line skipped
        {"Dir=/c   ", "Dir=/s", "/c", "/s"},     // trailing blanks stripped
        {std::string("Dir=/c\0junk", 11), "Dir=/s", "/c", "/s"},  // cut at NUL
        {std::string("Dir\0=/c", 7), "Dir=/s", "", "/s"},
        {"Dir=/c,d", "Dir=/s,t", "/c,d", "/s,t"},  // commas are part of the value
        // A quoted line ends at its closing quote or its line end: it never
        // takes the line breaks after it, so the station line is still line 11.
        {"\"Dir=/c", "Dir=/s", "/c", "/s"},
        {"\"Dir=/c\" tail", "Dir=/s", "/c", "/s"},
        {"\"Dir=/c", "\"Dir=/s\"", "/c", "/s"},
    };
    for (const Case& c : cases) {
        WriteIni(Ini(c.line8, c.line11));
        const Loaded l = Load();
        EXPECT_EQ(l.calibration, c.calibration.empty() ? DefaultCalibrationDir() : c.calibration)
            << '"' << c.line8 << '"';
        EXPECT_EQ(l.station, c.station.empty() ? DefaultStationDir() : c.station)
            << '"' << c.line11 << '"';
    }
}

TEST_F(SettingsTest, MissingShortOrUnreadableFilesGiveBothDefaults) {
    const Loaded defaults{DefaultCalibrationDir(), DefaultStationDir()};
    auto expectDefaults = [&](const char* what) {
        const Loaded l = Load();
        EXPECT_EQ(l.calibration, defaults.calibration) << what;
        EXPECT_EQ(l.station, defaults.station) << what;
    };

    expectDefaults("missing file");

    WriteIni("");
    expectDefaults("empty file");

    // Ten lines: line 8 is there but line 11 is not, so neither is taken.
    WriteIni(CrLf({";", ";", ";", "[Vantrel]", "SysRevision=A.02.61", "", "[Calfactors]",
                   "Dir=/cal", "", "[Stations]"}));
    expectDefaults("ten lines");

    WriteIni(CrLf({"a", "b", "c", "d", "e", "f", "g"}));
    expectDefaults("seven lines");

    // A folder where the file should be cannot be read.
    dir_.MakeFolder("vantrel.ini");
    expectDefaults("unreadable");
}

// An administrator points every user without settings of their own at the
// shared folders once; a user's own file, even one that gives nothing, wins.
TEST_F(SettingsTest, UsersWithoutAFileReadTheSystemOne) {
    const TempDir system;
    const testsupport::ScopedSystemSettingsFolders folders(
        {system / "none", system / "site", system / "vendor"});
    system.Write("site/vantrel.ini", Ini("Dir=/srv/lab/cal", "Dir=~/stations"));
    system.Write("vendor/vantrel.ini", Ini("Dir=/vendor/cal", "Dir=/vendor/st"));
    EXPECT_EQ(SystemSettingsFilePath(), system / "site/vantrel.ini");
    Loaded l = Load();
    EXPECT_EQ(l.calibration, "/srv/lab/cal");
    EXPECT_EQ(l.station, "~/stations");

    WriteIni(CrLf({"a", "b"}));
    l = Load();
    EXPECT_EQ(l.calibration, DefaultCalibrationDir());
    EXPECT_EQ(l.station, DefaultStationDir());

    WriteIni(Ini("Dir=/mine/cal", "Dir=/mine/st"));
    EXPECT_EQ(Load().calibration, "/mine/cal");
    // Saving writes the user's own file and leaves the system one alone.
    ASSERT_TRUE(SaveSettings("/mine/cal2", "/mine/st2"));
    EXPECT_EQ(ReadBytes(system / "site/vantrel.ini"), Ini("Dir=/srv/lab/cal", "Dir=~/stations"));

    const testsupport::ScopedSystemSettingsFolders none({system / "none"});
    EXPECT_EQ(SystemSettingsFilePath(), "");
}

TEST_F(SettingsTest, LastLineWithoutLineEndIsRead) {
    std::string ini = Ini("Dir=/c", "Dir=/s");
    ini.resize(ini.size() - 2);
    WriteIni(ini);
    const Loaded l = Load();
    EXPECT_EQ(l.calibration, "/c");
    EXPECT_EQ(l.station, "/s");
}

TEST_F(SettingsTest, FailedWriteIsReportedAndOldFileKept) {
    const std::string old = Ini("Dir=/old/c", "Dir=/old/s");
    WriteIni(old);
    testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, 10);
    const platform::Result r = SaveSettings("/new/c", "/new/s");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(IniPath()), std::string::npos) << r.message;
    EXPECT_EQ(ReadBytes(IniPath()), old);
}

// The settings file may be a link (to a configuration shared by the lab's
// machines): it is written through, and stays a link.
TEST_F(SettingsTest, ASettingsFileThatIsALinkIsWrittenThrough) {
    dir_.Write("shared/vantrel.ini", Ini("Dir=/old/c", "Dir=/old/s"));
    ::unlink(IniPath().c_str());
    ASSERT_EQ(::symlink((dir_ / "shared/vantrel.ini").c_str(), IniPath().c_str()), 0);
    ASSERT_TRUE(SaveSettings("/new/c", "/new/s"));
    struct stat info {};
    ASSERT_EQ(::lstat(IniPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    std::string cal, station;
    LoadSettings(cal, station);
    EXPECT_EQ(cal, "/new/c");
    EXPECT_EQ(station, "/new/s");
    EXPECT_NE(ReadBytes(dir_ / "shared/vantrel.ini").find("/new/c"), std::string::npos);
}

TEST_F(SettingsTest, FolderWithALineBreakIsRefusedAndOldFileKept) {
    const std::string old = Ini("Dir=/old/c", "Dir=/old/s");
    WriteIni(old);
    for (const auto& [cal, station] : {std::pair<std::string, std::string>{"/c\r\nx", "/s"},
                                       {"/c", "/s\nDir=/evil"},
                                       {"/c\r", "/s"}}) {
        const platform::Result r = SaveSettings(cal, station);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("line break"), std::string::npos) << r.message;
        EXPECT_EQ(ReadBytes(IniPath()), old);
    }
}

TEST_F(SettingsTest, MissingSettingsFolderIsCreated) {
    settings_.Set(dir_ / "config");
    ASSERT_TRUE(SaveSettings("/c", "/s"));
    EXPECT_EQ(ReadBytes(dir_ / "config/vantrel.ini"), Ini("Dir=/c", "Dir=/s"));

    // Only one level is made: a settings folder whose parent is missing fails.
    settings_.Set(dir_ / "no/such/config");
    const platform::Result r = SaveSettings("/c", "/s");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_FALSE(testsupport::Exists(dir_ / "no"));
}

}  // namespace
