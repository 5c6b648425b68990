// SPDX-License-Identifier: GPL-3.0-or-later
// A calibration file whose name is its serial number's file in another form
// than the one the program writes, for real on disk: Latin-1 bytes (a folder
// copied from a Windows share, on a UTF-8 host) or "sn" in lower case. OK in
// either editor replaces that file by its own name instead of writing a
// second one beside it.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "support/GridRows.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"

namespace {

std::string File(const std::string& model, const std::string& serial) {
    return testsupport::CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial,
                              "#CAL_DATE : 20050112", "#CAL_NO   : C-1", "#DUE_DATE : 20060112",
                              "#COMMENT  : c", "!End"});
}

class OwnFileNameTest : public testsupport::EditorWindowTest {
protected:
    // Opens `name` of `model`'s folder, changes the calibration number and
    // presses OK: the folder then holds `name` alone, with the change.
    template <class Editor>
    void EditAndExpectOneFile(const std::string& model, const std::string& name,
                              const std::string& serial) {
        SCOPED_TRACE(model + " " + name);
        ListOne(model, name, File(model, serial));
        std::unique_ptr<Editor> form = OpenEditor<Editor>(0, model);
        auto* calNo = form->template findChild<QLineEdit*>("txtCalNo");
        ASSERT_NE(calNo, nullptr);
        calNo->setText("C-2");
        form->template findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{});
        EXPECT_EQ(testsupport::AllNames(CalPath(model)), std::vector<std::string>{name});
        const std::string saved = testsupport::ReadBytes(CalPath(model + "/" + name));
        EXPECT_NE(saved.find("#CAL_NO   : C-2\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("#SER_NO   : " + serial + "\r\n"), std::string::npos) << saved;
    }
};

TEST_F(OwnFileNameTest, ALatin1FileNameIsReplacedInPlace) {
    EditAndExpectOneFile<frmCalDataInput>("PW20A", "SN1234\xe9", "US1234\xe9");
    EditAndExpectOneFile<frmCalDataTabInput>("RS400A", "SN\xe9\xe9\xe9\xe9\xe9",
                                             "\xe9\xe9\xe9\xe9\xe9");
}

TEST_F(OwnFileNameTest, ALowerCaseSnFileIsReplacedInPlace) {
    EditAndExpectOneFile<frmCalDataInput>("AT50G", "sn12345", "X12345");
    EditAndExpectOneFile<frmCalDataTabInput>("CS300A", "Sn00042", "A00042");
}

}  // namespace
