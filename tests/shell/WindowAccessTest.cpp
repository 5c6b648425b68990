// SPDX-License-Identifier: GPL-3.0-or-later
// The windows for keyboard and screen-reader users, on the real widgets: each
// control has its own mnemonic where its text allows, each input box an
// accessible name, and each text a contrast of at least 4.5:1 under the
// light Fusion palette and a dark one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/frmMain.h"
#include "support/FakeClock.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_Access.h"
#include "support/ui_ScriptedDialogs.h"

namespace {

using testing::IsEmpty;

class WindowAccess : public ::testing::Test {
protected:
    // The window shown and active, as the user meets it.
    static void Show(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static void ExpectAccessible(QWidget& w) {
        EXPECT_THAT(testsupport::MnemonicProblems(&w), IsEmpty()) << w.objectName().toStdString();
        EXPECT_THAT(testsupport::UnnamedInputs(&w), IsEmpty()) << w.objectName().toStdString();
        for (const QPalette& palette :
             {QPalette(QColor(0xEF, 0xEF, 0xEF)), testsupport::DarkFusionPalette()}) {
            const testsupport::ScopedStyleAndPalette style(palette);
            EXPECT_THAT(testsupport::LowContrastTexts(&w), IsEmpty())
                << w.objectName().toStdString() << " on "
                << palette.color(QPalette::Window).name().toStdString();
        }
    }

    testsupport::TempDir dir_;
    testsupport::ScopedSettingsFolder settings_{dir_.path()};
    testsupport::ScriptedDialogs dialogs_;
    testsupport::FakeClock clock_{36000.0, 0.25};
};

TEST_F(WindowAccess, MainWindow) {
    frmMain window;
    window.StartUp();
    ExpectAccessible(window);
    window.close();
}

}  // namespace
