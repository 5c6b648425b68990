// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>

#include "store/FolderText.h"

#include "support/CaseNames.h"

namespace {

// Tests how a folder typed by the user becomes an absolute path. Each case pairs the typed text
// with the path expected for a home folder that the test passes in, so the results do not depend
// on the account that runs it. A parameterized test walks through the cases, and a separate test
// covers home folders that end in a separator.
struct Case {
    const char* typed;
    const char* resolved;
};

class FolderText : public ::testing::TestWithParam<Case> {};

TEST_P(FolderText, NamesAnAbsoluteFolder) {
    EXPECT_EQ(ResolveFolderText(GetParam().typed, "/home/ann"), GetParam().resolved);
}

// Just "~" alone or before a slash stands for the home folder. Relative names are appended without
// tidying, so "./relcal" keeps its dot, and the leading blank makes " ~" an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderText,
    ::testing::Values(Case{"~", "/home/ann"}, Case{"~/", "/home/ann/"},
                      Case{"~/calfactors", "/home/ann/calfactors"},
                      Case{"~/a/b/", "/home/ann/a/b/"}, Case{"relcal", "/home/ann/relcal"},
                      Case{"./relcal", "/home/ann/./relcal"}, Case{"a/b", "/home/ann/a/b"},
                      // Another user's home is not looked up: it is a folder name.
                      Case{"~bob/x", "/home/ann/~bob/x"}, Case{"x~", "/home/ann/x~"},
                      // Absolute paths and blanks stay exactly as typed.
                      Case{"/data/cal", "/data/cal"}, Case{"/data/cal  ", "/data/cal  "},
                      Case{"/", "/"}, Case{"", ""}, Case{" ~", "/home/ann/ ~"}),
    [](const ::testing::TestParamInfo<Case>& param) {
        // The typed text spelled out: its signs are what each case is about.
        std::string spelled;
        // GoogleTest accepts only letters, digits and underscores in these names and needs each to
        // be unique, so signs become words: "x~" turns into "x tilde ".
        for (const char c : std::string(param.param.typed)) {
            switch (c) {
                case '~':
                    spelled += " tilde ";
                    break;
                case '/':
                    spelled += " slash ";
                    break;
                case '.':
                    spelled += " dot ";
                    break;
                case ' ':
                    spelled += " blank ";
                    break;
                default:
                    spelled += c;
            }
        }
        return testsupport::CaseName(spelled);
    });

TEST(FolderText, HomeWithATrailingSeparatorGetsNoSecondOne) {
    // Joining with a fixed slash would give "//relcal" here.
    EXPECT_EQ(ResolveFolderText("relcal", "/"), "/relcal");
    EXPECT_EQ(ResolveFolderText("~/x", "/root/"), "/root/x");
}

}  // namespace
