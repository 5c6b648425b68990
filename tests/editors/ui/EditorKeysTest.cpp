// SPDX-License-Identifier: GPL-3.0-or-later
// The editors and the menu from the keyboard: Ctrl+S and Ctrl+Enter are OK,
// Delete in the table deletes the point after its question, F1 shows the
// window's part of the README, and every page of the resistor set is
// reachable with its whole name.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "editors/ui/frmCalibrationMain.h"
#include "support/GridRows.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"

using platform::MsgAnswer;
using testsupport::ReadBytes;

namespace {

// The source template of `model` with the serial number filled in: a file
// as an editor saved it.
std::string FileOf(const std::string& model, const std::string& serial) {
    std::string bytes = ReadBytes(std::string(VANTREL_SOURCE_TEMPLATES) + "/Temp" + model);
    const std::string label = "#SER_NO   : ";
    // The serial goes straight after the label, whose spaces count: "US12345" gives "#SER_NO   :
    // US12345" with the rest of the template behind it. The insert position is counted from the
    // label, so the template has to contain it exactly as spelled here.
    bytes.insert(bytes.find(label) + label.size(), serial);
    return bytes;
}

// The helpers below work on whatever editor form_ holds, and form_ is null until OpenFile has run,
// so a test calls OpenFile before Rows, Box or View.
class EditorKeys : public testsupport::EditorWindowTest {
protected:
    // The README sits two folders above the templates in the source tree,
    // as it sits beside them when installed.
    EditorKeys() {
        templates_.Set(
            {VANTREL_SOURCE_TEMPLATES, std::string(VANTREL_SOURCE_TEMPLATES) + "/../.."});
    }

    // Writes a filled-in template, opens it in the given editor and keeps the editor in form_. The
    // file is named after the last five characters of the serial, so "US12345" becomes SN12345; a
    // serial shorter than five characters would make substr throw.
    template <class Editor>
    Editor& OpenFile(const std::string& model, const std::string& serial) {
        ListOne(model, "SN" + serial.substr(serial.size() - 5), FileOf(model, serial));
        auto form = OpenEditor<Editor>(0, model);
        // The reference is taken before the move, because afterwards form_ is the owner. It stays
        // good until the next OpenFile, which replaces form_ and so destroys the editor opened
        // before.
        Editor& ref = *form;
        form_ = std::move(form);
        return ref;
    }
    // The list starts at grid row 1, leaving out the heading row, so grid row n is entry n - 1.
    std::vector<std::string> Rows() const { return testsupport::GridText(*form_->Grid(), 1); }
    QLineEdit* Box(const char* name) const { return form_->findChild<QLineEdit*>(name); }
    QTableView* View() const { return form_->Grid()->View(); }

    std::unique_ptr<CalEditorBase> form_;
};

TEST_F(EditorKeys, DeleteInTheTableDeletesThePointOfTheCurrentRowAfterItsQuestion) {
    OpenFile<frmCalDataInput>("PW20A", "US12345");
    const std::vector<std::string> before = Rows();
    // With three rows the deleted one has a neighbour on either side, so deleting the wrong row
    // would show.
    ASSERT_GE(before.size(), 3u);
    form_->Grid()->SetCurrentCell(2, 1);
    View()->setFocus();

    // The answer is queued before the key, since the question comes up and is answered while
    // keyClick is still running.
    dialogs_.AnswerMessage(MsgAnswer::No);
    QTest::keyClick(View(), Qt::Key_Delete);
    EXPECT_EQ(Rows(), before);
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    QTest::keyClick(View(), Qt::Key_Delete);
    std::vector<std::string> after = before;
    // Grid row 2 is entry 1 of the list, the 100 MHz point.
    after.erase(after.begin() + 1);
    EXPECT_EQ(Rows(), after);
    EXPECT_EQ(dialogs_.messageTexts(), (std::vector<std::string>{"Are you want delete? (100MHz)",
                                                                 "Are you want delete? (100MHz)"}));
    EXPECT_TRUE(dialogs_.AllAnswersUsed());

    // In a cell being edited Delete deletes a character and asks nothing.
    form_->Grid()->SetCurrentCell(1, 1);
    View()->setFocus();
    // Typing in the table opens the cell box with the typed character in it. The box then holds
    // "9", and with the cursor moved before it Delete leaves an empty text.
    QTest::keyClicks(View(), "9");
    QLineEdit* cell = Box("txtCell");
    ASSERT_TRUE(cell->isVisible());
    cell->setCursorPosition(0);
    QTest::keyClick(cell, Qt::Key_Delete);
    EXPECT_EQ(cell->text(), "");
    // Still the two questions from above.
    EXPECT_EQ(dialogs_.messages().size(), 2u);
}

TEST_F(EditorKeys, CtrlSAndCtrlEnterAreOkInBothEditors) {
    struct Case {
        const char* model;
        const char* serial;
        bool tabbed;
        QKeyCombination keys;
    };
    // Qt has separate codes for the main Return key and the keypad's Enter, so each has its own
    // case.
    const Case cases[] = {
        {"PW20A", "US12345", false, Qt::CTRL | Qt::Key_S},
        {"AT50H", "US22345", false, Qt::CTRL | Qt::Key_Return},
        {"CS300A", "US32345", true, Qt::CTRL | Qt::Key_Enter},
        {"RS400A", "US42345", true, Qt::CTRL | Qt::Key_S},
    };
    for (const Case& c : cases) {
        if (c.tabbed) {
            OpenFile<frmCalDataTabInput>(c.model, c.serial);
        } else {
            OpenFile<frmCalDataInput>(c.model, c.serial);
        }
        QLineEdit* comment = Box("txtComment");
        comment->setFocus();
        comment->setText(QStringLiteral("by keys"));
        // The keys go to the comment box that has the focus, so they have to work from inside a
        // text field, not only on the bare window.
        QTest::keyClick(comment, c.keys.key(), c.keys.keyboardModifiers());
        EXPECT_TRUE(form_->Saved()) << c.model;
        EXPECT_FALSE(form_->isVisible()) << c.model;
        // Dropping "US" gives the same five digits OpenFile named the file by, which holds because
        // these serials are seven characters long.
        const std::string saved =
            ReadBytes(CalPath(std::string(c.model) + "/SN" + std::string(c.serial).substr(2)));
        EXPECT_NE(saved.find("#COMMENT  : by keys\r\n"), std::string::npos) << c.model;
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(EditorKeys, CtrlEnterStoresTheCellBeingEditedThenSaves) {
    OpenFile<frmCalDataInput>("PW20A", "US12345");
    form_->Grid()->SetCurrentCell(2, 1);
    View()->setFocus();
    // The first key opens the box from the table and the rest go to the box: "9" and then "7.5"
    // make 97.5. The box is still open when Ctrl+Enter arrives, so the value reaches the file only
    // if the cell is stored before the save.
    QTest::keyClicks(View(), "9");
    QTest::keyClicks(Box("txtCell"), "7.5");
    QTest::keyClick(Box("txtCell"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(form_->Saved());
    const std::string saved = ReadBytes(CalPath("PW20A/SN12345"));
    EXPECT_NE(saved.find("*  100.00:     97.5     :"), std::string::npos) << saved;
}

TEST_F(EditorKeys, F1ShowsTheWindowsPartOfTheReadme) {
    struct Case {
        const char* window;
        const char* start;  // how the README's part begins
        const char* holds;  // and something it says
    };
    // Queues the OK first, because the help message is answered during the key press. With no
    // message it returns an empty text, so the checks below fail instead of back() reading an
    // empty list.
    const auto helpOf = [this](QWidget& form) {
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        QTest::keyClick(&form, Qt::Key_F1);
        EXPECT_TRUE(dialogs_.AllAnswersUsed());
        return dialogs_.messages().empty() ? std::string() : dialogs_.messages().back().text;
    };
    const std::string single = helpOf(OpenFile<frmCalDataInput>("PW20A", "US12345"));
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the heading.
    EXPECT_EQ(single.rfind("Single-table editor (PW10A, PW10D, PW20A, PW30A, AT50G, AT50H):", 0),
              0u)
        << single;
    EXPECT_NE(single.find("Ctrl+S"), std::string::npos) << single;
    const std::string tabbed = helpOf(OpenFile<frmCalDataTabInput>("RS400A", "US42345"));
    EXPECT_EQ(tabbed.rfind("Tabbed editor (CS300A, CS300C, RS400A):", 0), 0u) << tabbed;
    frmCalibrationMain menu;
    Show(menu);
    const std::string help = helpOf(menu);
    EXPECT_EQ(help.rfind("Calibration data menu: the model folders on the left", 0), 0u) << help;
    EXPECT_NE(help.find("search box"), std::string::npos) << help;
    // The README's bold marks must not reach the message.
    EXPECT_EQ(help.find("**"), std::string::npos) << help;
    EXPECT_EQ(dialogs_.messages().back().icon, platform::MsgIcon::Information);
}

TEST_F(EditorKeys, EveryPageOfTheResistorSetKeepsItsWholeNameAndIsReachable) {
    frmCalDataTabInput& form = OpenFile<frmCalDataTabInput>("RS400A", "US42345");
    auto* tabs = form.findChild<QTabBar*>("tTab");
    ASSERT_EQ(tabs->count(), 7);
    const QFontMetrics metrics(tabs->font());
    for (int i = 0; i < tabs->count(); ++i) {
        // Room for the whole name: no "..." in its middle.
        EXPECT_GE(tabs->tabRect(i).width(), metrics.horizontalAdvance(tabs->tabText(i)))
            << tabs->tabText(i).toStdString();
    }
    // Ctrl+Page Down walks the pages, each coming into view; Ctrl+Page Up
    // goes back, past the first to the last.
    for (int i = 1; i < tabs->count(); ++i) {
        // The first page is current after opening, so press i leads to page i; the tab bar and the
        // form have to agree on it.
        QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), i);
        EXPECT_EQ(form.CurrentPage(), i);
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i).center())) << i;
    }
    // One more press on the last page, 6, wraps round to 0.
    QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 6);
    EXPECT_TRUE(dialogs_.messages().empty());
}

}  // namespace
