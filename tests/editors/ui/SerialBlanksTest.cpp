// SPDX-License-Identifier: GPL-3.0-or-later
// A serial number typed with blanks around it, in both editors: the file is
// named and written from the serial number as the file gives it back (blanks
// at either end do not count), so editing it later replaces that same file
// instead of writing a second one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"

namespace {

// One run of the test: `tabbed` picks which editor class opens the model, and `model` also names
// the folder below cal/ in which the file must appear.
struct BlanksCase {
    const char* model;
    bool tabbed;
    const char* typed;  // the serial number as typed
};

// GoogleTest finds this overload through the parameter's type. The quotes make the blanks at
// either end visible in a failure report.
void PrintTo(const BlanksCase& c, std::ostream* os) {
    *os << c.model << " '" << c.typed << "'";
}

class SerialBlanks : public testsupport::EditorWindowTestWithParam<BlanksCase> {
protected:
    void SetUp() override { tmp_.MakeFolder(std::string("cal/") + GetParam().model); }

    std::string Folder() const { return tmp_ / (std::string("cal/") + GetParam().model); }
    // Sorted by name, so the result can be compared with a fixed list. A second file written by
    // mistake shows up as an extra element.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const QString& name :
             QDir(QString::fromStdString(Folder())).entryList(QDir::Files, QDir::Name)) {
            out.push_back(name.toStdString());
        }
        return out;
    }

    // Opens the editor on `index` of the model folder's listing.
    void Open(int index) {
        gCalList = ListCalFiles(Folder());
        if (GetParam().tabbed) {
            form_ = OpenEditor<frmCalDataTabInput>(index, GetParam().model);
        } else {
            form_ = OpenEditor<frmCalDataInput>(index, GetParam().model);
        }
        ASSERT_FALSE(HasFailure());
    }
    void SetText(const char* box, const QString& text) {
        auto* edit = form_->findChild<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr) << box;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        ASSERT_EQ(edit->text(), text);
    }
    // Presses OK; no message may be shown.
    void Ok() {
        auto* ok = form_->findChild<QPushButton*>("btnOk");
        ASSERT_NE(ok, nullptr);
        ok->click();
        EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{});
        dialogs_.Clear();
    }

    std::unique_ptr<QWidget> form_;
};

TEST_P(SerialBlanks, OneFileNamedFromTheSerialWithoutItsBlanks) {
    Open(kNewCalData);
    SetText("txtSerial", QString::fromLatin1(GetParam().typed));
    Ok();
    // The name is "SN" and the last five characters of the serial number: TRAIL1 gives SNRAIL1.
    // Taken from the typed "TRAIL1   ", the last five would be "L1" and three blanks, which is a
    // different file.
    ASSERT_EQ(Files(), std::vector<std::string>{"SNRAIL1"});
    const std::string first = testsupport::ReadBytes(Folder() + "/SNRAIL1");
    // The line end is part of the searched text, so a blank left behind the serial number makes
    // the search fail.
    EXPECT_NE(first.find("#SER_NO   : TRAIL1\r\n"), std::string::npos) << first;

    // Edited again from the listing: the same file is replaced.
    form_.reset();
    gCalList = ListCalFiles(Folder());
    ASSERT_EQ(gCalList.size(), 1u);
    EXPECT_EQ(gCalList[0].SerialNumber, "TRAIL1");
    // Index 0 is the entry just listed, so the editor works on the existing file and not on new
    // data.
    Open(0);
    SetText("txtCalNo", "C-2");
    Ok();
    EXPECT_EQ(Files(), std::vector<std::string>{"SNRAIL1"});
    const std::string second = testsupport::ReadBytes(Folder() + "/SNRAIL1");
    EXPECT_NE(second.find("#CAL_NO   : C-2\r\n"), std::string::npos) << second;
}

INSTANTIATE_TEST_SUITE_P(BothEditors, SerialBlanks,
                         ::testing::Values(BlanksCase{"PW20A", false, "TRAIL1   "},
                                           BlanksCase{"PW20A", false, "  TRAIL1"},
                                           BlanksCase{"RS400A", true, "TRAIL1   "},
                                           BlanksCase{"RS400A", true, "  TRAIL1 "}),
                         [](const ::testing::TestParamInfo<BlanksCase>& param) {
                             const std::string typed = param.param.typed;
                             // The first character decides the word, so "  TRAIL1 " with blanks at
                             // both ends counts as Leading. The index keeps the names unique, as
                             // GoogleTest requires; the last case becomes TabbedLeading3.
                             return std::string(param.param.tabbed ? "Tabbed" : "Single") +
                                    (typed.front() == ' ' ? "Leading" : "Trailing") +
                                    std::to_string(param.index);
                         });

}  // namespace
