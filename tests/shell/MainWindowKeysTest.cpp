// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard: Tab goes top to bottom, left to right.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "platform/SystemInfo.h"
#include "shell/frmMain.h"
#include "support/FakeClock.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_ScriptedDialogs.h"

namespace {

TEST(MainWindowKeys, TabFollowsTheWindowTopToBottom) {
    testsupport::TempDir dir;
    const testsupport::ScopedSettingsFolder settings(dir.path());
    testsupport::ScriptedDialogs dialogs;
    testsupport::FakeClock clock{36000.0, 0.25};
    {
        frmMain window;
        window.StartUp();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.findChild<QWidget*>("Option1")->setFocus(Qt::TabFocusReason);
        std::vector<std::string> walk;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        // The option buttons are one group: Tab enters it once, the arrow
        // keys choose within it.
        EXPECT_EQ(walk,
                  (std::vector<std::string>{"btnStart", "btnExit", "txtStationDir",
                                            "btnBrowseStationDir", "txtCalibrationDir",
                                            "btnBrowseCalibrationDir", "Option1", "btnStart"}));
        window.close();
    }
}

}  // namespace
