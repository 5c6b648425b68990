// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for window tests: a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/SystemInfo.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The program's own state (the file dialogs' last folders) goes to a
    // folder of this run, never the user's, also for a test without a guard.
    const QTemporaryDir state;
    platform::testing::SetStateFolder(state.path().toStdString());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
