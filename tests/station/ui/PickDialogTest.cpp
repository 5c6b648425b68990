// SPDX-License-Identifier: GPL-3.0-or-later
// The pick dialog driven as a user drives it: models and serial numbers from
// a temporary calibration data directory clicked with the mouse, messages
// answered by script.

#include <QListWidget>
#include <QTest>

#include "StationUi.h"
#include "station/ui/frmStationGetInstr.h"
#include "support/ui_ScriptedDialogs.h"
#include "widgets/Mnemonics.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using stationtest::Click;
using stationtest::ClickEntry;
using stationtest::Find;
using stationtest::Names;
using stationtest::Texts;

namespace {

// Puts the calibration pick dialog through real mouse and key events over a small calibration
// tree, and checks its two lists, its message boxes and the choice it leaves for its caller. Open
// has to run before Models or Serials, because both search the dialog it stores. Message answers
// are queued ahead of the click that raises the box. The outcome is read from iSelItem and
// SelectedEntry on the dialog and from the global gCalList, which follows the clicked model.
class PickDialogTest : public stationtest::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        tmp_.Write("cal/PW20A/SN00001", stationtest::CalFile("PW20A", "11111", "20060315", "one"));
        // Two files carrying the same serial number.
        tmp_.Write("cal/PW20A/SN00002",
                   stationtest::CalFile("PW20A", "22222", "20070101", "first"));
        tmp_.Write("cal/PW20A/SN00003",
                   stationtest::CalFile("PW20A", "22222", "20080101", "second"));
        // The folder is lower case and the file number differs from the serial number in the
        // header. The lists are expected to show the folder in upper case, "AT50G", and the
        // header's "99999", not "00009".
        tmp_.Write("cal/at50g/SN00009", stationtest::CalFile("AT50G", "99999"));
        tmp_.MakeFolder("cal/EMPTY");
    }

    // A second call destroys the dialog of the first, so a reference kept from an earlier Open
    // dangles. The cancel test counts on this to start every round with a fresh dialog.
    frmStationGetInstr& Open() {
        dialog_ = std::make_unique<frmStationGetInstr>();
        dialog_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        return *dialog_;
    }
    QListWidget* Models() const { return Find<QListWidget>(dialog_.get(), "LstInstrment"); }
    QListWidget* Serials() const { return Find<QListWidget>(dialog_.get(), "lstSerialNumber"); }

    testsupport::ScriptedDialogs dialogs_;
    // Declared after dialogs_, so it is destroyed first and the scripted answers outlive the
    // window.
    std::unique_ptr<frmStationGetInstr> dialog_;
};

const MessageRequest kNoSelection{"Model number or serial number is no selected.",
                                  "Norvale Vantrel", MsgButtons::Ok, MsgIcon::Information,
                                  MsgDefault::First};

TEST_F(PickDialogTest, ListsModelsAndTheClickedModelsSerials) {
    frmStationGetInstr& d = Open();
    EXPECT_EQ(d.windowTitle().toStdString(),
              "Add station instrment from calibration instrment list.");
    EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(&d, "btnAdd")->text()), "Add");
    EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(&d, "btnCancel")->text()), "Cancel");
    // Listing order, upper case, the empty folder left out; nothing selected.
    EXPECT_EQ(Texts(Models()), (Names{"AT50G", "PW20A"}));
    EXPECT_TRUE(Models()->selectedItems().isEmpty());
    EXPECT_EQ(Serials()->count(), 0);

    ClickEntry(Models(), "PW20A");
    EXPECT_EQ(Texts(Serials()), (Names{"11111", "22222", "22222"}));
    ClickEntry(Models(), "AT50G");
    EXPECT_EQ(Texts(Serials()), (Names{"99999"}));
    // The global list is replaced at a model click, not added to: three entries for PW20A, then
    // one for AT50G.
    EXPECT_EQ(gCalList.size(), 1U);
}

TEST_F(PickDialogTest, AddWithoutSerialKeepsItOpenWithTheMessage) {
    frmStationGetInstr& d = Open();
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Click(&d, "btnAdd");  // nothing chosen
    ClickEntry(Models(), "PW20A");
    Click(&d, "btnAdd");  // a model but no serial number
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kNoSelection, kNoSelection}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.iSelItem, kCancelledChoice);
}

TEST_F(PickDialogTest, TheSelectedOfTwoEqualSerialsIsReturned) {
    frmStationGetInstr& d = Open();
    ClickEntry(Models(), "PW20A");
    ClickEntry(Serials(), "22222", 2);  // the second of the two
    Click(&d, "btnAdd");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The choice is a row counted from zero. Rows 1 and 2 both read "22222", so the text cannot
    // tell them apart; row 2 is SN00003, whose comment is "second".
    EXPECT_EQ(d.iSelItem, 2);
    ASSERT_NE(d.SelectedEntry(), nullptr);
    EXPECT_EQ(d.SelectedEntry()->Comment, "second");
    EXPECT_EQ(d.ListedFolder(), Cal("PW20A"));
    EXPECT_EQ(gCalList[2].Comment, "second");
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(PickDialogTest, CancelAndTheCloseBoxGiveTheCancelMarker) {
    for (const bool closeBox : {false, true}) {
        frmStationGetInstr& d = Open();
        ClickEntry(Models(), "PW20A");
        ClickEntry(Serials(), "11111");
        d.iSelItem = 0;  // whatever it held, a cancel leaves the marker
        if (closeBox) {
            d.close();
        } else {
            Click(&d, "btnCancel");
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.iSelItem, kCancelledChoice);
        // A serial row was selected when the dialog went away, yet a cancelled dialog hands out no
        // entry.
        EXPECT_EQ(d.SelectedEntry(), nullptr);
    }
    // Escape too.
    frmStationGetInstr& d = Open();
    ClickEntry(Models(), "PW20A");
    ClickEntry(Serials(), "11111");
    d.iSelItem = 0;
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.iSelItem, kCancelledChoice);
}

}  // namespace
