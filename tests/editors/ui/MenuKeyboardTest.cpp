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
#include <algorithm>
#include <functional>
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
#include "widgets/Mnemonics.h"

using testsupport::CrLf;

namespace {

// Runs the calibration menu window over small calibration files in a temporary folder and drives
// it with synthetic keys and clicks, checking focus, list contents and which file an action opens.
// The fixture writes two files of one model before it builds the window; a test that needs more
// writes them before it selects the model, because that selection fills the serial list. An editor
// opened from the menu is modal, so the step that reads and closes it is queued on a zero timer
// before the action that opens it. Questions work the same way round: the answer is scripted
// first, then the key is sent, then the recorded messages are compared.
std::string CalFile(const std::string& serial, const std::string& calNumber = "C-1",
                    const std::string& comment = "test") {
    return CrLf({"#MODEL_NO : PW20A", "#SER_NO   : " + serial, "#CAL_DATE : 20050112",
                 "#CAL_NO   : " + calNumber, "#DUE_DATE : 20060112", "#COMMENT  : " + comment,
                 "!End"});
}

class MenuKeyboard : public testsupport::EditorWindowTest {
protected:
    // Both files go into one model folder, so the model list has a single row and choosing it
    // gives two serial numbers.
    void SetUp() override {
        tmp_.Write("cal/PW20A/SN00001", CalFile("US00001"));
        tmp_.Write("cal/PW20A/SN00002", CalFile("US00002"));
        form_ = std::make_unique<frmCalibrationMain>();
        Show(*form_);
        // A fatal assertion inside a helper returns from that helper only; asserting here as well
        // keeps the test body from running on a window that did not come up.
        ASSERT_FALSE(HasFailure());
    }
    // findChild gives null when no child has this object name and type, and callers use the result
    // directly, so the names must match the form's exactly.
    QListWidget* List(const char* name) const {
        return form_->findChild<QListWidget*>(QString::fromLatin1(name));
    }

    // Belongs to the derived class, so the window is destroyed before the members of the base
    // class.
    std::unique_ptr<frmCalibrationMain> form_;
};

TEST_F(MenuKeyboard, TabIntoTheSerialListSelectsItsRowAndEditOpensIt) {
    QListWidget* models = List("LstInstrment");
    QListWidget* serials = List("lstSerialNumber");
    ASSERT_EQ(models->count(), 1);
    // Choose the model from the keyboard, then Tab on to the serial numbers.
    models->setFocus(Qt::TabFocusReason);
    // With one model, Down can only end on row 0; after Space the serial list must hold that
    // model's two files.
    QTest::keyClick(models, Qt::Key_Down);
    QTest::keyClick(models, Qt::Key_Space);
    ASSERT_EQ(serials->count(), 2);
    // Filling the list must select nothing, so that the selection found after the second Tab can
    // only come from the focus arriving.
    EXPECT_TRUE(serials->selectedItems().isEmpty());
    // Tab passes the search box on the way.
    QTest::keyClick(models, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "txtSearch");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), serials);
    ASSERT_EQ(serials->selectedItems().size(), 1);
    // The current row and the selection are separate states in a QListWidget, so both are checked.
    EXPECT_EQ(serials->currentRow(), 0);

    // The arrow keys move the selection; Edit opens the row chosen.
    QTest::keyClick(serials, Qt::Key_Down);
    std::string opened;
    // Has to be queued before the click: click() does not return until the modal editor closes,
    // and the timer fires inside that editor's event loop.
    QTimer::singleShot(0, [&opened] {
        QWidget* editor = QApplication::activeModalWidget();
        // Leaves only the lambda when it fails; opened then stays empty and the comparison after
        // the click fails too.
        ASSERT_NE(editor, nullptr);
        opened = editor->findChild<QLineEdit*>("txtSerial")->text().toStdString();
        // Ends the modal loop, without which click() would never return.
        editor->close();
    });
    form_->findChild<QPushButton*>("btnEdit")->click();
    // Tab chose row 0 (US00001) and one Down moved to row 1.
    EXPECT_EQ(opened, "US00002");
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(MenuKeyboard, TabFollowsTheWindowLeftToRight) {
    List("LstInstrment")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> walk;
    // Seven other controls can take the focus, so the eighth Tab must come back to the model list;
    // this proves the order is a closed ring.
    for (int i = 0; i < 8; ++i) {
        // Each key goes to the widget that has the focus now, so one wrong stop changes the rest
        // of the walk.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(walk,
              (std::vector<std::string>{"txtSearch", "lstSerialNumber", "btnAdd", "btnEdit",
                                        "btnDelete", "btnHistory", "btnReturn", "LstInstrment"}));
}

// The serial number of the editor that opens while `act` runs ("" when none).
std::string OpenedBy(const std::function<void()>& act) {
    std::string opened;
    QTimer::singleShot(0, [&opened] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        opened = editor->findChild<QLineEdit*>("txtSerial")->text().toStdString();
        // Lets act return, after which the string filled through the reference is handed back.
        editor->close();
    });
    act();
    return opened;
}

// Counts rows in the widget, hidden ones included, so a filter passes only if it takes rows out of
// the list. The texts come in row order, so comparisons check the order too.
std::vector<std::string> Shown(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) {
        out.push_back(list->item(i)->text().toStdString());
    }
    return out;
}

TEST_F(MenuKeyboard, EnterAndADoubleClickOpenTheSerialNumberAndDeleteAsksFirst) {
    QListWidget* serials = List("lstSerialNumber");
    List("LstInstrment")->setCurrentRow(0);
    serials->setFocus(Qt::TabFocusReason);
    serials->setCurrentRow(1);
    EXPECT_EQ(OpenedBy([&] { QTest::keyClick(serials, Qt::Key_Return); }), "US00002");
    // The keypad's Enter is a different key code from Return and needs its own check.
    EXPECT_EQ(OpenedBy([&] { QTest::keyClick(serials, Qt::Key_Enter, Qt::KeypadModifier); }),
              "US00002");
    // visualItemRect answers in viewport coordinates, which is why the clicks go to the viewport
    // and not to the list itself.
    const QRect first = serials->visualItemRect(serials->item(0));
    QTest::mouseClick(serials->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(OpenedBy([&] {
                  QTest::mouseDClick(serials->viewport(), Qt::LeftButton, {}, first.center());
              }),
              "US00001");
    // Opening files raised no message, so the single message counted below is the delete question.
    EXPECT_TRUE(dialogs_.messages().empty());

    // Delete asks about the serial number chosen; No keeps the file.
    dialogs_.AnswerMessage(platform::MsgAnswer::No);
    QTest::keyClick(serials, Qt::Key_Delete);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    // The mouse left row 0 chosen, hence US00001 and not the row set at the start.
    EXPECT_EQ(dialogs_.messages()[0].text, "Are you sure you want to delete PW20A(US00001)?");
    EXPECT_EQ(dialogs_.messages()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(Shown(serials), (std::vector<std::string>{"US00001", "US00002"}));
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(MenuKeyboard, TheSearchBoxShowsTheFilesWhoseSerialCalNumberOrCommentHoldsTheText) {
    tmp_.Write("cal/PW20A/SN12345", CalFile("GB12345", "K-77", "after Repair"));
    tmp_.Write("cal/PW20A/SN00003", CalFile("US00003", "C-3", "ANNUAL check"));
    tmp_.Write("cal/PW20A/SN00004", CalFile("US00004", "C-4", "annual check \xe9t\xe9"));
    QListWidget* serials = List("lstSerialNumber");
    List("LstInstrment")->setCurrentRow(0);
    // Two files from SetUp and three written above, after the window was built: the folder is read
    // when the model is selected.
    ASSERT_EQ(serials->count(), 5);
    auto* search = form_->findChild<QLineEdit*>("txtSearch");
    ASSERT_NE(search, nullptr);
    struct Case {
        QString typed;
        std::vector<std::string> shown;
    };
    // The shown lists act as sets; their order does not matter. The accented search text is
    // converted explicitly because QString reads a plain char literal as UTF-8, where a lone \xc9
    // byte is invalid.
    const Case cases[] = {
        {"annual", {"US00003", "US00004"}},  // the comment, either case
        {"k-7", {"GB12345"}},                // the calibration number
        {"  gb1 ", {"GB12345"}},             // the serial number; blanks around ignored
        {"0000", {"US00001", "US00002", "US00003", "US00004"}},
        {QString::fromLatin1("\xc9T\xc9"), {"US00004"}},  // Latin-1 letters of either case
        {"nothing like it", {}},
        {"", {"US00001", "US00002", "GB12345", "US00003", "US00004"}},
    };
    // The listing order of the folder is kept while filtering.
    const std::vector<std::string> all = Shown(serials);
    for (const Case& c : cases) {
        // Each text replaces the last without a reset, so every case must search the full listing:
        // after "nothing like it" empties the list, the empty text has to bring back all five.
        search->setText(c.typed);
        std::vector<std::string> expected;
        // Walks the unfiltered listing and keeps the serials named by the case, which gives the
        // expected rows in folder order.
        for (const std::string& s : all) {
            if (std::find(c.shown.begin(), c.shown.end(), s) != c.shown.end()) {
                expected.push_back(s);
            }
        }
        EXPECT_EQ(Shown(serials), expected) << c.typed.toStdString();
    }

    // Typed from the keyboard: Ctrl+F goes to the box, Enter on to the list,
    // whose Enter opens the file shown, not the one at its place unfiltered.
    List("LstInstrment")->setFocus();
    // Sent to the window, not the box, so the shortcut itself has to move the focus. The last case
    // left the box empty.
    QTest::keyClick(form_.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), search);
    QTest::keyClicks(search, "repair");
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), serials);
    // "repair" matches only the comment "after Repair", so GB12345 is now row 0 of the filtered
    // list.
    EXPECT_EQ(OpenedBy([&] { QTest::keyClick(serials, Qt::Key_Return); }), "GB12345");
    dialogs_.AnswerMessage(platform::MsgAnswer::No);
    // Delete must map the filtered row to its file just as Enter does.
    QTest::keyClick(serials, Qt::Key_Delete);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text, "Are you sure you want to delete PW20A(GB12345)?");
}

TEST_F(MenuKeyboard, AltAndALetterReachesTheControlsAndTheirTextsReadAsBefore) {
    List("LstInstrment")->setFocus();
    // Sent to the window while the model list has the focus, so only the mnemonic can move it to
    // the search box.
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtSearch");
    QTest::keyClick(form_.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "LstInstrment");
    for (const char* name : {"btnAdd", "btnEdit", "btnDelete", "btnReturn"}) {
        auto* button = form_->findChild<QPushButton*>(name);
        EXPECT_FALSE(MnemonicOf(button->text()).isNull()) << name;
    }
    // The marker is taken out before comparing, so the visible wording is checked whichever letter
    // carries it.
    EXPECT_EQ(WithoutMnemonic(form_->findChild<QPushButton*>("btnReturn")->text()),
              "Return to Main");
}

}  // namespace
