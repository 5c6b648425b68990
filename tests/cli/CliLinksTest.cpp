// SPDX-License-Identifier: GPL-3.0-or-later
// A link planted in a model folder that leads to a file outside the data
// folders is not read by vantrel-cli: it is named on stderr as passed over,
// and the exit status says not everything could be looked at.

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "support/TempDir.h"

using testsupport::CliEnvironment;
using testsupport::CrLf;

namespace {

std::string CalFile(const std::string& serial) {
    return CrLf({"#MODEL_NO : PW20A", "#SER_NO   : " + serial, "#CAL_DATE : 20230601",
                 "#CAL_NO   : C-7", "#DUE_DATE : 20240601", "#COMMENT  : ", "!"});
}

TEST(CliLinks, ALinkLeadingOutsideTheDataFoldersIsPassedOverAndNamed) {
    testsupport::TempDir tmp;
    tmp.MakeFolder("config");
    tmp.Write("cal/PW20A/SN12345", CalFile("2702A12345"));
    tmp.Write("elsewhere/SN99999", CalFile("OUTSIDE"));
    ASSERT_EQ(::symlink((tmp / "elsewhere/SN99999").c_str(), (tmp / "cal/PW20A/SN99999").c_str()),
              0);
    // A link that stays inside is read as the file it leads to.
    ASSERT_EQ(::symlink("SN12345", (tmp / "cal/PW20A/SN12346").c_str()), 0);
    CliEnvironment env;
    env.configHome = tmp / "config";
    env.configDirs = tmp / "config";
    const testsupport::CliRun r =
        testsupport::RunCli({"--cal-dir", tmp / "cal", "list", "PW20A"}, env);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantrel-cli: " + (tmp / "cal/PW20A/SN99999") +
                         " was passed over: it is a link that leads outside the data folders\n");
    EXPECT_EQ(r.out,
              "SERIAL      CAL DATE    DUE DATE    COMMENT\n"
              "2702A12345  2023-06-01  2024-06-01\n"
              "2702A12345  2023-06-01  2024-06-01\n");
}

}  // namespace
