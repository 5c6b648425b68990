// SPDX-License-Identifier: GPL-3.0-or-later
// The single-table editor as a keyboard user and a user of other alphabets
// meet it: what OK refuses (texts the 8-bit files cannot hold, serial numbers
// that name no file, dates the calendar does not have), where the focus goes,
// the order Tab follows, a new point coming into view and the window growing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/ui/TableGrid.h"
#include "editors/ui/TableTools.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmInputAT50H.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/GridRows.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"
#include "widgets/frmInput.h"

using platform::MsgAnswer;
using testsupport::ReadBytes;

namespace {

using Names = std::vector<std::string>;

// A PW20A file with `rows` points at 1, 2, 3 ... MHz.
std::string Pw20aFile(int rows) {
    std::vector<std::string> lines = testsupport::HeaderLines(
        "PW20A", "2702A12345", "20050112", "C-0815", "20060112", "annual calibration");
    lines.insert(lines.end(), {"!", "!", "!        :              : Reflection Coefficient",
                               "!FEQ(MHz): CAL FACTOR(%): Unc.(%)   : Magnitude  : Unc (%)   :   "
                               "Phase(deg)"});
    for (int i = 1; i <= rows; ++i) {
        char line[120];
        std::snprintf(line, sizeof line,
                      "*%8d:     99.0     :    0.0    :     0.0    :    0.0    :     0.0  ", i);
        lines.push_back(line);
    }
    lines.push_back("!End");
    return platform::JoinCrLf(lines);
}

// Types `text` key by key, as a keyboard with these characters (or an input
// method) does; QTest's own typing knows only ASCII keys.
void TypeText(QWidget* box, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

class EditorUse : public testsupport::EditorWindowTest {
protected:
    EditorUse() {
        tmp_.MakeFolder("cal/PW20A");
        tmp_.MakeFolder("cal/AT50G");
    }

    frmCalDataInput& OpenNew(const std::string& model = "PW20A") {
        return Open(kNewCalData, model);
    }
    frmCalDataInput& OpenExisting(const std::string& bytes) {
        ListOne("PW20A", "SN12345", bytes);
        return Open(0, "PW20A");
    }
    frmCalDataInput& Open(int index, const std::string& model) {
        form_ = OpenEditor<frmCalDataInput>(index, model);
        return *form_;
    }

    template <class T>
    T* Child(const char* name) const {
        T* w = form_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* Box(const char* name) const { return Child<QLineEdit>(name); }
    void Click(const char* button) const { Child<QPushButton>(button)->click(); }
    bool NothingSaved() const {
        return QDir(QString::fromStdString(tmp_ / "cal/PW20A")).entryList(QDir::Files).isEmpty();
    }

    // Presses OK, answering one message; the text shown ("" when none).
    std::string OkMessage() {
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        Click("btnOk");
        const std::vector<std::string> texts = dialogs_.messageTexts();
        if (texts.empty()) {
            dialogs_.Clear();  // the unused answer
            return "";
        }
        return texts.front();
    }

    // The names of the controls Tab visits from the focus, `count` presses.
    static Names TabWalk(int count, Qt::Key key = Qt::Key_Tab) {
        Names names;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focus = QApplication::focusWidget();
            names.push_back(focus != nullptr ? focus->objectName().toStdString() : "(none)");
        }
        return names;
    }

    std::unique_ptr<frmCalDataInput> form_;
};

// Each box holding a character outside Latin-1 is refused at OK, naming the
// box and the character; nothing is written.
TEST_F(EditorUse, TextsTheFilesCannotHoldAreRefusedNamingFieldAndCharacter) {
    const struct {
        const char* box;
        const char* typed;
        const char* field;
        const char* character;
    } cases[] = {
        {"txtSerial", "S1\u00e9\u4e2dabc", "Serial Number", "\u4e2d"},
        {"txtCalNo", "C-\u20ac1", "Calibration Number", "\u20ac"},
        {"txtComment", "\u00fcber 50 \u03a9 load", "Comment", "\u03a9"},
        {"txtDueYear", "\uff12\uff10\uff10\uff11", "year of the Calibration Due Date", "\uff12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        OpenNew();
        Box("txtSerial")->setText(QStringLiteral("S1"));
        Box(c.box)->clear();
        TypeText(Box(c.box), QString::fromUtf8(c.typed));
        EXPECT_EQ(OkMessage(), std::string("The ") + c.field + " holds the character \"" +
                                   c.character +
                                   "\", which calibration files cannot store: they hold "
                                   "Latin-1 text only. Please replace it.");
        EXPECT_TRUE(form_->isVisible());
        EXPECT_TRUE(NothingSaved());
    }
    // Latin-1 letters themselves are kept exactly.
    Box("txtComment")->setText(QString::fromUtf8("\u00fcber 50 \u00b5W"));
    Box("txtDueYear")->setText(QStringLiteral("2001"));
    EXPECT_EQ(OkMessage(), "");
    EXPECT_NE(ReadBytes(tmp_ / "cal/PW20A/SNS1")
                  .find("#COMMENT  : \xfc"
                        "ber 50 \xb5W\r\n"),
              std::string::npos);
}

// A file written by hand may hold a tab after the colon of a header line;
// the reader keeps it in the value. Those texts as the file gave them are
// saved back, also in the locked serial number box; a control character the
// user brings in is refused.
TEST_F(EditorUse, ControlCharactersTheFileHoldsSaveBackAsTheyWere) {
    std::string bytes = Pw20aFile(1);
    bytes.replace(bytes.find("#SER_NO   : "), 12, "#SER_NO   :\t");
    bytes.replace(bytes.find("#COMMENT  : "), 12, "#COMMENT  :\t");
    OpenExisting(bytes);
    ASSERT_EQ(Box("txtSerial")->text(), "\t2702A12345");
    ASSERT_TRUE(Box("txtSerial")->isReadOnly());
    Box("txtCalNo")->setText(QStringLiteral("C-2"));
    EXPECT_EQ(OkMessage(), "");
    const std::string saved = ReadBytes(tmp_ / "cal/PW20A/SN12345");
    EXPECT_NE(saved.find("#SER_NO   : \t2702A12345\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("#CAL_NO   : C-2\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("#COMMENT  : \tannual calibration\r\n"), std::string::npos) << saved;

    OpenExisting(bytes);
    Box("txtComment")->setText(QStringLiteral("\tannual\ncalibration"));
    EXPECT_EQ(OkMessage(),
              "The Comment holds a line break or another control character, which a line of a "
              "calibration file cannot hold. Please remove it.");
}

TEST_F(EditorUse, SerialNumberMessageSaysWhatIsWrongWithTheSerialTyped) {
    OpenNew();
    Box("txtSerial")->setText(QStringLiteral("AB12/3"));
    EXPECT_EQ(OkMessage(),
              "This serial number cannot be used: \"AB12/3\" ends in \"B12/3\", the name of its "
              "calibration file, and a file name cannot hold \"/\".");
    Box("txtSerial")->setText(QStringLiteral("X1.234"));
    EXPECT_EQ(OkMessage(),
              "This serial number cannot be used: \"X1.234\" ends in \"1.234\", the name of its "
              "calibration file, and a dot there would give the file an extension, so it would "
              "never be listed.");
    EXPECT_TRUE(NothingSaved());
}

TEST_F(EditorUse, DatesTheCalendarDoesNotHaveAreRefusedNamingTheDate) {
    const struct {
        const char* box;
        const char* value;
        const char* message;
    } cases[] = {
        {"txtDueDay", "99", "The Calibration Due Date 2001 JAN 99 does not exist."},
        {"txtCalDay", "0", "The Calibration Date 2000 JAN 0 does not exist."},
        {"txtCalYear", "-5", "The Calibration Date -5 JAN 1 does not exist."},
        {"txtDueYear", "12345", "The Calibration Due Date 12345 JAN 1 does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        OpenNew();
        Box("txtSerial")->setText(QStringLiteral("S1"));
        Box(c.box)->setText(QString::fromLatin1(c.value));
        EXPECT_EQ(OkMessage(), std::string(c.message) + " Please enter a real date.");
        EXPECT_TRUE(form_->isVisible());
        EXPECT_TRUE(NothingSaved());
    }
    // 31 days in January, but not in April: the month counts too.
    Box("txtDueYear")->setText(QStringLiteral("2002"));
    Box("txtCalYear")->setText(QStringLiteral("2001"));
    Box("txtCalDay")->setText(QStringLiteral("31"));
    Child<QComboBox>("cmbCalMonth")->setCurrentText(QStringLiteral("APR"));
    EXPECT_EQ(OkMessage(),
              "The Calibration Date 2001 APR 31 does not exist. Please enter a real date.");
    Box("txtCalDay")->setText(QStringLiteral("30"));
    EXPECT_EQ(OkMessage(), "");
    EXPECT_NE(ReadBytes(tmp_ / "cal/PW20A/SNS1").find("#CAL_DATE : 20010430\r\n"),
              std::string::npos);
}

// A date the file already holds opens and is saved back as it is; only a
// date the user changes must exist.
TEST_F(EditorUse, DatesTheFileHoldsOpenAndSaveAsTheyAre) {
    std::string odd = Pw20aFile(1);
    odd.replace(odd.find("20060112"), 8, "20060199");
    OpenExisting(odd);
    EXPECT_EQ(Box("txtDueDay")->text(), "99");
    Box("txtComment")->setText(QStringLiteral("checked"));
    EXPECT_EQ(OkMessage(), "");
    EXPECT_NE(ReadBytes(tmp_ / "cal/PW20A/SN12345").find("#DUE_DATE : 20060199\r\n"),
              std::string::npos);

    OpenExisting(odd);
    Box("txtDueYear")->setText(QStringLiteral("2007"));
    EXPECT_EQ(OkMessage(),
              "The Calibration Due Date 2007 JAN 99 does not exist. Please enter a real date.");
}

// Header texts far longer than anyone types (other software wrote them) are
// shown whole, so OK without a change writes them back whole, to the same
// file.
TEST_F(EditorUse, LongHeaderTextsOfTheFileSaveBackWhole) {
    const std::string serial = std::string(40000, 's') + "12345";
    const std::string calNo = std::string(40000, 'n');
    const std::string comment = std::string(70000, 'c') + " end";
    std::string bytes = Pw20aFile(1);
    bytes.replace(bytes.find("2702A12345"), 10, serial);
    bytes.replace(bytes.find("C-0815"), 6, calNo);
    bytes.replace(bytes.find("annual calibration"), 18, comment);
    OpenExisting(bytes);
    EXPECT_EQ(OkMessage(), "");
    EXPECT_EQ(QDir(QString::fromStdString(tmp_ / "cal/PW20A"))
                  .entryList(QDir::Files)
                  .join(QLatin1Char(' '))
                  .toStdString(),
              "SN12345");
    const std::string saved = ReadBytes(tmp_ / "cal/PW20A/SN12345");
    EXPECT_NE(saved.find("#SER_NO   : " + serial + "\r\n"), std::string::npos);
    EXPECT_NE(saved.find("#CAL_NO   : " + calNo + "\r\n"), std::string::npos);
    EXPECT_NE(saved.find("#COMMENT  : " + comment + "\r\n"), std::string::npos);
}

// 30 GHz goes after 40 rows, below the rows in view: it is selected on its
// value column and scrolled into view, and the grid has the focus.
TEST_F(EditorUse, PointAddedThroughTheDialogIsSelectedAndInView) {
    OpenExisting(Pw20aFile(40));
    TableGrid* grid = form_->Grid();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmInput*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtText->setText(QStringLiteral("30"));
        dialog->cmbUnit->setCurrentText(QStringLiteral("GHz"));
        dialog->btnOk->click();
    });
    Click("btnAddPoint");
    ASSERT_EQ(grid->Rows(), 42);
    EXPECT_EQ(grid->TextMatrix(41, 0), "30000.0");
    EXPECT_EQ(grid->CurrentRow(), 41);
    EXPECT_EQ(grid->CurrentCol(), 1);
    const QRect cell = grid->View()->visualRect(grid->View()->currentIndex());
    EXPECT_TRUE(grid->View()->viewport()->rect().contains(cell)) << cell.y();
    EXPECT_TRUE(grid->isAncestorOf(form_->focusWidget()));

    // One between the others comes into view just the same.
    grid->View()->scrollToBottom();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmInput*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtText->setText(QStringLiteral("1.5"));
        dialog->cmbUnit->setCurrentText(QStringLiteral("MHz"));
        dialog->btnOk->click();
    });
    Click("btnAddPoint");
    EXPECT_EQ(grid->TextMatrix(2, 0), "1.50");
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_TRUE(grid->View()->viewport()->rect().contains(
        grid->View()->visualRect(grid->View()->currentIndex())));
}

TEST_F(EditorUse, AttenuatorPointIsSelectedOnItsCalibrationValue) {
    OpenNew("AT50G");
    QString frequency;
    QTimer::singleShot(0, [&frequency] {
        auto* dialog = qobject_cast<frmInputAT50H*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cmbSetting->setCurrentText(QStringLiteral("70"));
        dialog->cmbFreq->setCurrentIndex(dialog->cmbFreq->count() - 1);
        frequency = dialog->cmbFreq->currentText();
        dialog->btnOk->click();
    });
    Click("btnAddPoint");
    TableGrid* grid = form_->Grid();
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(grid->TextMatrix(grid->CurrentRow(), 0), "70");
    EXPECT_EQ(grid->TextMatrix(grid->CurrentRow(), 1), frequency.toStdString());
    EXPECT_EQ(grid->CurrentCol(), 2);
}

TEST_F(EditorUse, FocusStartsOnTheFirstFieldTheUserCanChangeAndTabGoesInVisualOrder) {
    // After the grid: the plot's controls, the checks, "Value at" (the setting
    // chooser only for attenuators), the buttons (Undo and Redo while there is
    // nothing to undo are passed over).
    const Names after = {"txtCalNo",
                         "txtCalYear",
                         "cmbCalMonth",
                         "txtCalDay",
                         "txtDueYear",
                         "cmbDueMonth",
                         "txtDueDay",
                         "txtComment",
                         "gridView",
                         "chkLogFrequency",
                         "btnExportPlot",
                         "lstChecks",
                         "spnInterpolationLimit",
                         "txtValueAt",
                         "btnAddPoint",
                         "btnDeletePoint",
                         "chkPlot",
                         "btnHistory",
                         "btnComparePrevious",
                         "btnOk",
                         "btnCancel"};
    OpenNew();
    EXPECT_EQ(QApplication::focusWidget(), Box("txtSerial"));
    Names walk = TabWalk(static_cast<int>(after.size()) + 1);
    Names expected = after;
    expected.push_back("txtSerial");  // round again; the model number is skipped
    EXPECT_EQ(walk, expected);
    // Shift+Tab walks back.
    EXPECT_EQ(TabWalk(2, Qt::Key_Backtab), (Names{"btnCancel", "btnOk"}));

    // An existing file: the serial number cannot change and is passed over.
    OpenExisting(Pw20aFile(3));
    EXPECT_EQ(QApplication::focusWidget(), Box("txtCalNo"));
    expected = Names(after.begin() + 1, after.end());
    expected.push_back("txtCalNo");
    EXPECT_EQ(TabWalk(static_cast<int>(expected.size())), expected);
}

TEST_F(EditorUse, PointDialogsTabInVisualOrder) {
    {
        frmInput dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), dialog.txtText);
        EXPECT_EQ(TabWalk(3), (Names{"cmbUnit", "btnOk", "txtText"}));
    }
    {
        frmInputAT50H dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), dialog.cmbSetting);
        EXPECT_EQ(TabWalk(4), (Names{"cmbFreq", "btnOk", "btnCancel", "cmbSetting"}));
    }
}

// The window grows: the grid takes the room, its columns keep their shares,
// more than ten rows show; the next editor opens at that size.
TEST_F(EditorUse, EditorGrowsWithTheGridAndKeepsItsSizeForTheNextOpening) {
    OpenExisting(Pw20aFile(40));
    QTableView* grid = form_->Grid()->View();
    auto visibleRows = [grid] {
        const int first = grid->rowAt(0);
        const int last = grid->rowAt(grid->viewport()->height() - 1);
        return last - first + 1;
    };
    const QSize before = form_->size();
    const QSize gridBefore = grid->size();
    const QSize plotBefore = form_->Tools()->PlotPanel()->size();
    const int col0 = grid->columnWidth(0);
    const int col1 = grid->columnWidth(1);
    EXPECT_LE(visibleRows(), 11);

    const QSize bigger = before + QSize(300, 400);
    form_->resize(bigger);
    QApplication::processEvents();
    EXPECT_EQ(form_->size(), bigger);
    // The grid takes the height; the width it shares with the plot beside it.
    QWidget* plot = form_->Tools()->PlotPanel();
    EXPECT_EQ(grid->height(), gridBefore.height() + 400);
    EXPECT_GT(grid->width(), gridBefore.width() + 100);
    EXPECT_EQ(grid->width() + plot->width(), gridBefore.width() + plotBefore.width() + 300);
    EXPECT_GT(visibleRows(), 20);
    const double grow = static_cast<double>(grid->width()) / gridBefore.width();
    EXPECT_NEAR(grid->columnWidth(0), col0 * grow, 1.0);
    EXPECT_NEAR(grid->columnWidth(1), col1 * grow, 1.0);
    Click("btnCancel");

    OpenNew();
    EXPECT_EQ(form_->size(), bigger);
    // Smaller again: the grid gives the room back.
    form_->resize(before);
    QApplication::processEvents();
    EXPECT_EQ(form_->Grid()->View()->size(), gridBefore);
    Click("btnCancel");
}

}  // namespace
