// SPDX-License-Identifier: GPL-3.0-or-later
// The tabbed editor's OK step guards the same files as the single-table
// editor's: a file written by someone else since it was opened, and a file
// holding another serial number, are replaced only when the user says so.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>

#include "editors/ui/frmCalDataTabInput.h"
#include "platform/SystemInfo.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_Messages.h"
#include "support/ui_ScriptedDialogs.h"

namespace {

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using testsupport::Question;
using testsupport::ReadBytes;

class TabbedSaveGuardTest : public testsupport::EditorWindowTest {
protected:
    TabbedSaveGuardTest() {
        // A CS300A file of the serial number ZZ01422, from the template.
        std::string file = ReadBytes(std::string(VANTREL_SOURCE_TEMPLATES) + "/TempCS300A");
        const std::string label = "#SER_NO   : ";
        file.insert(file.find(label) + label.size(), "ZZ01422");
        zz_ = file;
        tmp_.Write("cal/CS300A/SN01422", zz_);
    }

    // The editor for `index` (or kNewCalData) of a listing of the file alone.
    frmCalDataTabInput& Open(int index) {
        CalListEntry entry;
        entry.Path = path_;
        form_ = std::make_unique<frmCalDataTabInput>();
        EXPECT_TRUE(form_->PrepareDat(index, "CS300A", {entry}));
        Show(*form_);
        return *form_;
    }
    void Ok() const { form_->findChild<QPushButton*>("btnOk")->click(); }

    std::string zz_;
    const std::string path_ = CalPath("CS300A/SN01422");
    std::unique_ptr<frmCalDataTabInput> form_;
};

TEST_F(TabbedSaveGuardTest, AFileAnotherProgramWroteSinceTheOpenIsReplacedOnlyOnYes) {
    Open(0);
    form_->findChild<QLineEdit*>("txtComment")->setText("mine");
    // A separate process appends a line behind the editor's back. The path is passed as $0, so the
    // script needs no quoting for it.
    ASSERT_EQ(QProcess::execute("/bin/sh", {"-c", "printf 'theirs\\r\\n' >> \"$0\"",
                                            QString::fromStdString(path_)}),
              0);
    const std::string theirs = ReadBytes(path_);
    const MessageRequest asked =
        Question("The file " + path_ +
                 " has been changed or removed by someone else since it was opened here.\r\n"
                 "Replace it with the data of this window?");
    dialogs_.AnswerMessage(MsgAnswer::No);
    Ok();
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{asked});
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->findChild<QLineEdit*>("txtComment")->text(), "mine");
    // After No the other program's line must still be there, and the window keeps its unsaved
    // comment for another try.
    EXPECT_EQ(ReadBytes(path_), theirs);

    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Ok();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_NE(ReadBytes(path_).find("#COMMENT  : mine\r\n"), std::string::npos);
}

TEST_F(TabbedSaveGuardTest, NewDataOverAnotherSerialsFileAsksNamingBoth) {
    Open(kNewCalData);
    form_->findChild<QLineEdit*>("txtSerial")->setText("MY01422");
    dialogs_.AnswerMessage(MsgAnswer::No);
    Ok();
    EXPECT_EQ(dialogs_.messages(),
              std::vector<MessageRequest>{Question(
                  "The file " + path_ +
                  " holds the calibration data of the serial number ZZ01422.\r\nReplace it with "
                  "the data of the serial number MY01422?")});
    EXPECT_TRUE(form_->isVisible());
    // No leaves the file byte for byte as SetUp wrote it.
    EXPECT_EQ(ReadBytes(path_), zz_);
}

}  // namespace
