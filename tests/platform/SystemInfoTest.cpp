// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSysInfo>
#include <QtGlobal>
#include <regex>
#include <string>
#include <vector>

#include "support/Overrides.h"
#include "support/TempDir.h"

namespace {

// Checks where the platform code finds settings and templates, and how it reports the kernel
// version on Linux. The settings tests set HOME and the XDG variables inside inner scopes, so each
// override ends before the next block sets its own. The template test sets no variables and
// derives the expected folders from the program's own path.
TEST(SystemInfo, SettingsFolderIsTheUsersConfigurationFolder) {
    testsupport::TempDir dir;
    {
        const testsupport::ScopedEnv home("HOME", dir.path());
        const testsupport::ScopedEnv config("XDG_CONFIG_HOME", dir / "elsewhere");
        EXPECT_EQ(platform::SettingsFolder(), dir / "elsewhere");
    }
    {
        const testsupport::ScopedEnv home("HOME", dir.path());
        const testsupport::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(platform::SettingsFolder(), dir / ".config");
        EXPECT_EQ(platform::HomeFolder(), dir.path());
    }
}

TEST(SystemInfo, SystemSettingsFoldersComeFromXdgConfigDirs) {
    {
        // The relative path and the empty entry between the double colons are dropped; the two
        // absolute entries keep their order.
        const testsupport::ScopedEnv dirs("XDG_CONFIG_DIRS",
                                          "/opt/lab/xdg:relative/xdg::/etc/xdg-site");
        EXPECT_EQ(platform::SystemSettingsFolders(),
                  (std::vector<std::string>{"/opt/lab/xdg", "/etc/xdg-site"}));
    }
    {
        // A list with nothing left after that filtering gives the same /etc/xdg as a missing
        // variable.
        const testsupport::ScopedEnv dirs("XDG_CONFIG_DIRS", "only/relative");
        EXPECT_EQ(platform::SystemSettingsFolders(), std::vector<std::string>{"/etc/xdg"});
    }
    {
        const testsupport::ScopedEnv dirs("XDG_CONFIG_DIRS", nullptr);
        EXPECT_EQ(platform::SystemSettingsFolders(), std::vector<std::string>{"/etc/xdg"});
    }
}

TEST(SystemInfo, OperatingSystemLineGivesTheKernelVersionOnLinux) {
    platform::OSVersion v;
    ASSERT_TRUE(platform::QueryOSVersion(v));
    EXPECT_EQ(v.platform, "Linux");
    // At most three numbers, taken from the start of the kernel release
    // ("6.1.0-18-amd64" gives "6.1.0").
    EXPECT_TRUE(std::regex_match(v.numbers, std::regex(R"(\d+(\.\d+){0,2})"))) << v.numbers;
    // Searching backwards from position 0 can match only at index 0, so this is a prefix test:
    // "6.1.0" in "6.1.0-18-amd64" gives 0.
    EXPECT_EQ(QSysInfo::kernelVersion().toStdString().rfind(v.numbers, 0), 0u);
}

TEST(SystemInfo, TemplatesAreLookedForBesideTheProgramThenInShare) {
    const auto folders = platform::TemplateFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], platform::ProgramFolder());
    const std::string program = platform::ProgramFolder();
    const std::string parent = program.substr(0, program.rfind('/'));
    EXPECT_EQ(folders[1], (parent.empty() ? "" : parent) + "/share/vantrel");
}

}  // namespace
