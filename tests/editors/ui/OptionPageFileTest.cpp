// SPDX-License-Identifier: GPL-3.0-or-later
// A CS300C file written elsewhere whose option page line gives "*" or "/"
// (the texts the option box switches the page with) as its serial number:
// the tabbed editor shows that page's own rows under its tab, and OK writes
// them back under its line, never the rows of the page shown before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"

namespace {

std::string Fixture(const std::string& name) {
    std::string here = __FILE__;
    here.erase(here.find_last_of('/') + 1);
    return testsupport::ReadBytes(here + "../data/tabbed/" + name);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class OptionPageFile : public testsupport::EditorWindowTestWithParam<const char*> {
protected:
    std::unique_ptr<frmCalDataTabInput> form_;
};

TEST_P(OptionPageFile, ThePageShowsAndSavesItsOwnRows) {
    const std::string line = std::string("#CS308A    :     ") + GetParam();
    const std::string file = Replaced(Fixture("CS300C"), "#CS308A    :     P1004", line);
    const std::string path = ListOne("CS300C", "SN00311", file);
    form_ = OpenEditor<frmCalDataTabInput>(0, "CS300C");
    ASSERT_FALSE(HasFailure());

    auto* tabs = form_->findChild<QTabBar*>("tTab");
    auto* grid = form_->findChild<TableGrid*>("grid");
    auto* serial = form_->findChild<QLineEdit*>("txtTabSerial");
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(serial, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    for (int tab : {1, 3}) {  // CS306A, then CS308A
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }
    EXPECT_EQ(form_->CurrentPage(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 1), "Capacitance[uF]");
    EXPECT_EQ(grid->TextMatrix(1, 1), "10.0004uF");
    EXPECT_EQ(serial->text(), "");

    form_->findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{});
    EXPECT_TRUE(form_->Saved());
    // Page 3 keeps its rows; only its line loses the switch text.
    EXPECT_EQ(testsupport::ReadBytes(path),
              Replaced(Fixture("CS300C"), "#CS308A    :     P1004", "#CS308A    :     "));
}

INSTANTIATE_TEST_SUITE_P(SwitchTexts, OptionPageFile, ::testing::Values("*", "/"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param[0] == '*' ? "Star" : "Slash");
                         });

}  // namespace
