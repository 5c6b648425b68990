// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration data menu from the keyboard: Tab into the serial list
// selects its current row, so Edit opens that file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/ui/frmCalibrationMain.h"
#include "platform/SystemInfo.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"

using testsupport::CrLf;

namespace {

std::string CalFile(const std::string& serial) {
    return CrLf({"#MODEL_NO : PW20A", "#SER_NO   : " + serial, "#CAL_DATE : 20050112",
                 "#CAL_NO   : C-1", "#DUE_DATE : 20060112", "#COMMENT  : test", "!End"});
}

class MenuKeyboard : public testsupport::EditorWindowTest {
protected:
    void SetUp() override {
        tmp_.Write("cal/PW20A/SN00001", CalFile("US00001"));
        tmp_.Write("cal/PW20A/SN00002", CalFile("US00002"));
        form_ = std::make_unique<frmCalibrationMain>();
        Show(*form_);
        ASSERT_FALSE(HasFailure());
    }
    QListWidget* List(const char* name) const {
        return form_->findChild<QListWidget*>(QString::fromLatin1(name));
    }

    std::unique_ptr<frmCalibrationMain> form_;
};

TEST_F(MenuKeyboard, TabIntoTheSerialListSelectsItsRowAndEditOpensIt) {
    QListWidget* models = List("LstInstrment");
    QListWidget* serials = List("lstSerialNumber");
    ASSERT_EQ(models->count(), 1);
    // Choose the model from the keyboard, then Tab on to the serial numbers.
    models->setFocus(Qt::TabFocusReason);
    QTest::keyClick(models, Qt::Key_Down);
    QTest::keyClick(models, Qt::Key_Space);
    ASSERT_EQ(serials->count(), 2);
    EXPECT_TRUE(serials->selectedItems().isEmpty());
    QTest::keyClick(models, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), serials);
    ASSERT_EQ(serials->selectedItems().size(), 1);
    EXPECT_EQ(serials->currentRow(), 0);

    // The arrow keys move the selection; Edit opens the row chosen.
    QTest::keyClick(serials, Qt::Key_Down);
    std::string opened;
    QTimer::singleShot(0, [&opened] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        opened = editor->findChild<QLineEdit*>("txtSerial")->text().toStdString();
        editor->close();
    });
    form_->findChild<QPushButton*>("btnEdit")->click();
    EXPECT_EQ(opened, "US00002");
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(MenuKeyboard, TabFollowsTheWindowLeftToRight) {
    List("LstInstrment")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> walk;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"lstSerialNumber", "btnAdd", "btnEdit", "btnDelete",
                                              "btnReturn", "LstInstrment"}));
}

}  // namespace
