// SPDX-License-Identifier: GPL-3.0-or-later
// The two point entry dialogs on their own: their lists, their buttons and
// what closing them any other way leaves for the caller to read.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editors/PointEntry.h"
#include "editors/ui/frmInputAT50H.h"
#include "support/ScopedGlobals.h"
#include "widgets/Mnemonics.h"
#include "widgets/frmInput.h"

namespace {

// Runs each point entry dialog modally, acts on it from inside its event loop and then reads what
// it left behind. The two report differently: frmInput through its text box, where an empty text
// means no entry, and frmInputAT50H through the global gPointDialogResult, with the choices still
// in its combo boxes. List contents are compared as whole string lists, so their order counts.
QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) {
        out << box->itemText(i);
    }
    return out;
}

// Runs the dialog modally; `act` runs once it is up.
template <class D>
int ExecWith(D& dialog, std::function<void(D&)> act) {
    // Queued before exec(), which blocks; act must close the dialog or exec() never returns. With
    // the dialog as context object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
    return dialog.exec();
}

TEST(PointDialogInput, ListsAndOk) {
    frmInput d;
    EXPECT_EQ(Items(d.cmbUnit), (QStringList{"GHz", "MHz", "KHz"}));
    EXPECT_FALSE(d.cmbUnit->isEditable());
    EXPECT_EQ(WithoutMnemonic(d.btnOk->text()), "Ok");
    EXPECT_TRUE(d.btnOk->isDefault());
    EXPECT_EQ(d.txtText->text(), "");
    EXPECT_EQ(d.findChild<QPushButton*>("btnCancel"), nullptr);
    // Chosen before the dialog runs and checked afterwards, so neither showing nor accepting it
    // may reset the unit.
    d.cmbUnit->setCurrentText("MHz");

    ExecWith<frmInput>(d, [](frmInput& dlg) {
        QTest::keyClicks(dlg.txtText, "2.5");
        QTest::keyClick(dlg.txtText, Qt::Key_Return);  // Enter presses Ok
    });
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.txtText->text(), "2.5");
    EXPECT_EQ(d.cmbUnit->currentText(), "MHz");
}

TEST(PointDialogInput, CloseBoxAndEscapeLeaveNoEntry) {
    for (bool escape : {false, true}) {
        frmInput d;
        ExecWith<frmInput>(d, [escape](frmInput& dlg) {
            // Text is put in first, so the empty box found afterwards proves that closing cleared
            // it.
            dlg.txtText->setText("300");
            if (escape) {
                QTest::keyClick(dlg.txtText, Qt::Key_Escape);
            } else {
                dlg.close();
            }
        });
        EXPECT_EQ(d.txtText->text(), "") << escape;
    }
}

TEST(PointDialogAttenuator, ListsAndButtons) {
    frmInputAT50H d;
    EXPECT_EQ(Items(d.cmbSetting), (QStringList{"0", "10", "20", "30", "40", "50", "60", "70", "80",
                                                "90", "100", "110", "120"}));
    EXPECT_EQ(Items(d.cmbFreq), (QStringList{"1.00E05", "3.00E05", "1.00E06", "1.00E07", "5.00E07",
                                             "1.00E08", "1.00E09", "3.00E09", "6.9925E09"}));
    EXPECT_FALSE(d.cmbSetting->isEditable());
    EXPECT_FALSE(d.cmbFreq->isEditable());
    EXPECT_EQ(WithoutMnemonic(d.btnOk->text()), "Ok");
    EXPECT_EQ(WithoutMnemonic(d.btnCancel->text()), "Cancel");

    struct Case {
        const char* how;
        const char* result;
    } cases[] = {{"ok", "OK"}, {"cancel", "CANCEL"}, {"close", "CANCEL"}, {"escape", "CANCEL"}};
    const testsupport::ScopedPointDialogResult result;
    for (const Case& c : cases) {
        // Starts from the opposite answer, so a dialog that never writes the global fails: for
        // "ok", expecting "OK", it is preset to "CANCEL".
        gPointDialogResult = c.result[0] == 'O' ? "CANCEL" : "OK";  // the other one
        frmInputAT50H dlg;
        // Not the first entry of the list, so a combo box reset on closing would show.
        dlg.cmbSetting->setCurrentText("30");
        // A std::string, so that the comparisons in the lambda compare text and not pointers.
        const std::string how = c.how;
        ExecWith<frmInputAT50H>(dlg, [how](frmInputAT50H& x) {
            if (how == "ok") {
                QTest::mouseClick(x.btnOk, Qt::LeftButton);
            } else if (how == "cancel") {
                QTest::mouseClick(x.btnCancel, Qt::LeftButton);
            } else if (how == "close") {
                x.close();
            } else {
                // Sent to a combo box, so Escape must still reach the dialog from a child control.
                QTest::keyClick(x.cmbFreq, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(gPointDialogResult, c.result) << c.how;
        EXPECT_FALSE(dlg.isVisible());
        // The choices stay for the caller to read.
        EXPECT_EQ(dlg.cmbSetting->currentText(), "30") << c.how;
    }
}

}  // namespace
