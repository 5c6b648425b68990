// SPDX-License-Identifier: GPL-3.0-or-later
// Links planted in the data folders by someone who may write there: no
// replacement lands outside the data folders through them, and no listing
// shows a link that leads outside. Real links on disk throughout; a link
// swapped in while a save runs comes through the file seam.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

using testsupport::AllNames;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const std::string kOld = "old\r\ncontents\r\n";
const std::string kNew = "#MODEL_NO : PW20A\r\n";
const std::string kHome = "export PATH=/usr/bin\n";

void Link(const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
}

bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A calibration folder "cal" and a station folder "st" as the data folders,
// and "home", a folder outside them holding a file someone wants changed.
struct Lab {
    Lab() {
        dir.Write("home/.profile", kHome);
        dir.Write("cal/PW20A/SN12345", kOld);
        dir.Write("st/LINE1/PW20A", kOld);
    }
    std::string operator/(const std::string& name) const { return dir / name; }
    // Nothing in "home" changed, and nothing was added there.
    void ExpectHomeUntouched() const {
        EXPECT_EQ(ReadBytes(dir / "home/.profile"), kHome);
        EXPECT_EQ(AllNames(dir / "home"), std::vector<std::string>{".profile"});
    }

    TempDir dir;
    testsupport::ScopedDataFolders folders{dir / "cal", dir / "st"};
};

struct PlantedCase {
    const char* what;
    std::function<void(const Lab&)> plant;  // what someone put there
    const char* target;                     // the file saved, in the lab
    std::function<std::string(const Lab&)> message;
};

std::string IsALink(const Lab& lab, const std::string& name) {
    return lab / name + " is a link, so it was not replaced.";
}

std::string FolderOutside(const Lab& lab, const std::string& folder, const std::string& name) {
    return lab / folder + " is a link to a folder outside the data folders, so " + lab / name +
           " was not replaced.";
}

const PlantedCase kPlanted[] = {
    {"a calibration file that is a link to a file outside",
     [](const Lab& lab) {
         ::unlink((lab / "cal/PW20A/SN12345").c_str());
         Link(lab / "home/.profile", lab / "cal/PW20A/SN12345");
     },
     "cal/PW20A/SN12345", [](const Lab& lab) { return IsALink(lab, "cal/PW20A/SN12345"); }},
    {"new data where a link to a file outside stands",
     [](const Lab& lab) { Link(lab / "home/.profile", lab / "cal/PW20A/SN00001"); },
     "cal/PW20A/SN00001", [](const Lab& lab) { return IsALink(lab, "cal/PW20A/SN00001"); }},
    {"a station index that is a link to a file outside",
     [](const Lab& lab) { Link(lab / "home/.profile", lab / "st/LINE1/INDEX"); }, "st/LINE1/INDEX",
     [](const Lab& lab) { return IsALink(lab, "st/LINE1/INDEX"); }},
    {"the station list index as a relative link",
     [](const Lab& lab) { Link("../home/.profile", lab / "st/INDEX"); }, "st/INDEX",
     [](const Lab& lab) { return IsALink(lab, "st/INDEX"); }},
    {"a model folder that is a link to a folder outside",
     [](const Lab& lab) { Link(lab / "home", lab / "cal/PW30A"); }, "cal/PW30A/.profile",
     [](const Lab& lab) { return FolderOutside(lab, "cal/PW30A", "cal/PW30A/.profile"); }},
    {"a station folder that is a link to a folder outside, a new file in it",
     [](const Lab& lab) { Link(lab / "home", lab / "st/LINE2"); }, "st/LINE2/INDEX",
     [](const Lab& lab) { return FolderOutside(lab, "st/LINE2", "st/LINE2/INDEX"); }},
    {"a relative link to the folder above the data folders",
     [](const Lab& lab) { Link("../..", lab / "cal/PW20A/up"); }, "cal/PW20A/up/home/.profile",
     [](const Lab& lab) {
         return FolderOutside(lab, "cal/PW20A/up", "cal/PW20A/up/home/.profile");
     }},
    {"a path climbing out with ..", [](const Lab&) {}, "cal/PW20A/../../home/.profile",
     [](const Lab& lab) {
         return lab / "cal/PW20A/../../home/.profile" +
                " lies outside the data folders, so it was not replaced.";
     }},
};

TEST(DataFolderLinks, NothingIsReplacedThroughAPlantedLink) {
    for (const PlantedCase& c : kPlanted) {
        SCOPED_TRACE(c.what);
        const Lab lab;
        c.plant(lab);
        const std::vector<std::string> before = AllNames(lab / "cal/PW20A");
        // Both ways of asking: a link is never followed inside the data folders.
        for (platform::LinkRule links :
             {platform::LinkRule::kRefuse, platform::LinkRule::kFollow}) {
            const platform::Result r = platform::ReplaceFileContents(lab / c.target, kNew, links);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, c.message(lab));
        }
        lab.ExpectHomeUntouched();
        EXPECT_EQ(AllNames(lab / "cal/PW20A"), before);
    }
}

// The data folders themselves may be links (a share mounted elsewhere), and
// a folder link that leads inside them is followed.
TEST(DataFolderLinks, LinksThatStayInsideTheDataFoldersAreFollowed) {
    TempDir dir;
    dir.Write("share/cal/PW20A/SN12345", kOld);
    dir.MakeFolder("share/cal/archive/PW30A");
    dir.MakeFolder("share/st");
    Link(dir / "share/cal", dir / "cal");
    Link(dir / "share/st", dir / "st");
    Link("archive/PW30A", dir / "share/cal/PW30A");
    // A station folder that leads into the calibration folder: inside the data
    // folders too.
    Link("../cal/PW20A", dir / "share/st/LINE1");
    const testsupport::ScopedDataFolders folders(dir / "cal", dir / "st/");

    for (const char* name : {"cal/PW20A/SN12345", "cal/PW30A/SN00001", "st/LINE1/INDEX"}) {
        const platform::Result r = platform::ReplaceFileContents(dir / name, kNew);
        EXPECT_TRUE(r.ok) << name << ": " << r.message;
    }
    EXPECT_EQ(ReadBytes(dir / "share/cal/PW20A/SN12345"), kNew);
    EXPECT_EQ(ReadBytes(dir / "share/cal/archive/PW30A/SN00001"), kNew);
    EXPECT_EQ(ReadBytes(dir / "share/cal/PW20A/INDEX"), kNew);
    EXPECT_TRUE(IsLink(dir / "share/cal/PW30A"));
}

// Outside the data folders a link is refused unless the caller follows it
// (the settings file may be a link).
TEST(DataFolderLinks, OutsideTheDataFoldersALinkIsFollowedOnlyWhenAsked) {
    const Lab lab;
    lab.dir.MakeFolder("config");
    Link(lab / "home/.profile", lab / "config/vantrel.ini");
    const platform::Result refused =
        platform::ReplaceFileContents(lab / "config/vantrel.ini", kNew);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, IsALink(lab, "config/vantrel.ini"));
    lab.ExpectHomeUntouched();
    ASSERT_TRUE(platform::ReplaceFileContents(lab / "config/vantrel.ini", kNew,
                                              platform::LinkRule::kFollow));
    EXPECT_EQ(ReadBytes(lab / "home/.profile"), kNew);
    EXPECT_TRUE(IsLink(lab / "config/vantrel.ini"));
}

TEST(DataFolderLinks, ALinkSwappedInWhileSavingIsRefused) {
    const Lab lab;
    platform::Result r;
    {
        testsupport::SwapWhileSyncing swap([&] {
            ::unlink((lab / "cal/PW20A/SN12345").c_str());
            Link(lab / "home/.profile", lab / "cal/PW20A/SN12345");
        });
        r = platform::ReplaceFileContents(lab / "cal/PW20A/SN12345", kNew);
        EXPECT_TRUE(swap.swapped());
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, IsALink(lab, "cal/PW20A/SN12345"));
    lab.ExpectHomeUntouched();
    EXPECT_TRUE(IsLink(lab / "cal/PW20A/SN12345"));
    // No temporary file is left beside it.
    EXPECT_EQ(AllNames(lab / "cal/PW20A"), std::vector<std::string>{"SN12345"});
}

// The folder is moved away and a link to a folder outside put in its place
// while the save writes: the save stays in the folder it opened.
TEST(DataFolderLinks, AFolderSwappedForALinkWhileSavingIsNotFollowed) {
    const Lab lab;
    lab.dir.Write("home/SN12345", kHome);
    platform::Result r;
    {
        testsupport::SwapWhileSyncing swap([&] {
            ASSERT_EQ(::rename((lab / "cal/PW20A").c_str(), (lab / "cal/moved").c_str()), 0);
            Link(lab / "home", lab / "cal/PW20A");
        });
        r = platform::ReplaceFileContents(lab / "cal/PW20A/SN12345", kNew);
        EXPECT_TRUE(swap.swapped());
    }
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(ReadBytes(lab / "home/SN12345"), kHome);
    EXPECT_EQ(ReadBytes(lab / "cal/moved/SN12345"), kNew);
}

// A listing inside the data folders shows a link only when it leads inside
// them; outside them links are listed as what they point to.
TEST(DataFolderLinks, AListingShowsOnlyLinksThatLeadInside) {
    const Lab lab;
    lab.dir.MakeFolder("home/PW10A");
    Link(lab / "home/.profile", lab / "cal/PW20A/SN66666");
    Link(lab / "cal/PW20A/SN12345", lab / "cal/PW20A/SN77777");
    Link("SN12345", lab / "cal/PW20A/SN88888");
    Link(lab / "home/PW10A", lab / "cal/PW10A");
    Link(lab / "cal/PW20A", lab / "cal/PW30A");
    Link(lab / "home", lab / "st/LINE2");
    Link("/dev/null", lab / "st/LINE1/PW10A");

    auto names = [](const std::string& folder) {
        std::vector<std::string> out;
        for (const platform::DirEntry& e : platform::ListFolder(folder)) {
            out.push_back(e.name + (e.isFolder ? "/" : e.isFile ? "" : "?"));
        }
        return out;
    };
    EXPECT_EQ(names(lab / "cal/PW20A"),
              (std::vector<std::string>{"SN12345", "SN77777", "SN88888"}));
    EXPECT_EQ(names(lab / "cal"), (std::vector<std::string>{"PW20A/", "PW30A/"}));
    EXPECT_EQ(names(lab / "st"), (std::vector<std::string>{"LINE1/"}));
    EXPECT_EQ(names(lab / "st/LINE1"), (std::vector<std::string>{"PW20A"}));

    std::vector<std::string> started;
    platform::ReadFolderFileStarts(
        lab / "cal/PW20A", 64, [](const platform::DirEntry&) { return true; },
        [&](const platform::DirEntry& e, std::string_view, bool) { started.push_back(e.name); });
    EXPECT_EQ(started, (std::vector<std::string>{"SN12345", "SN77777", "SN88888"}));

    // Outside the data folders nothing changes.
    const testsupport::ScopedDataFolders none("", "");
    EXPECT_EQ(names(lab / "cal/PW20A"),
              (std::vector<std::string>{"SN12345", "SN66666", "SN77777", "SN88888"}));
}

}  // namespace
