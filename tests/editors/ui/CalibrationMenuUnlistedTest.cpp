// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration data menu says how many files of a model it could not
// list (a named pipe, a file over the size limit, a link that leads
// nowhere), and names each with the reason in the tip, instead of leaving
// them out in silence.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <memory>
#include <string>

#include "editors/ui/frmCalibrationMain.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"

using testsupport::CrLf;

namespace {

std::string CalFile(const std::string& serial) {
    return CrLf({"#MODEL_NO : PW20A", "#SER_NO   : " + serial, "#CAL_DATE : 20050112",
                 "#CAL_NO   : C-1", "#DUE_DATE : 20060112", "#COMMENT  : test",
                 "*   50.000 MHz :  100.0 %"});
}

class CalibrationMenuUnlistedTest : public testsupport::EditorWindowTest {
protected:
    void ClickModel(const char* model) const {
        auto* list = form_->findChild<QListWidget*>("LstInstrment");
        const auto found = list->findItems(QString::fromLatin1(model), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << model;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }
    QLabel* Unlisted() const { return form_->findChild<QLabel*>("lblUnlisted"); }

    std::unique_ptr<frmCalibrationMain> form_;
};

TEST_F(CalibrationMenuUnlistedTest, SaysHowManyFilesItCouldNotList) {
    tmp_.Write("cal/PW20A/SN12345", CalFile("2702A12345"));
    ASSERT_EQ(::mkfifo(CalPath("PW20A/SN00002").c_str(), 0644), 0);
    tmp_.Write("cal/PW20A/SN00004", CalFile("X4"));
    ASSERT_EQ(::truncate(CalPath("PW20A/SN00004").c_str(), 17 * 1024 * 1024), 0);
    ASSERT_EQ(::symlink(CalPath("PW20A/gone").c_str(), CalPath("PW20A/SN00005").c_str()), 0);
    tmp_.Write("cal/AT50H/SN00042", CalFile("99042"));
    form_ = std::make_unique<frmCalibrationMain>();
    Show(*form_);
    EXPECT_TRUE(Unlisted()->isHidden());

    ClickModel("PW20A");
    EXPECT_EQ(form_->findChild<QListWidget*>("lstSerialNumber")->count(), 1);
    EXPECT_FALSE(Unlisted()->isHidden());
    EXPECT_EQ(Unlisted()->text().toStdString(), "3 files could not be listed.");
    EXPECT_EQ(Unlisted()->toolTip().toStdString(),
              CalPath("PW20A/SN00002") + " was passed over: it is a named pipe\n" +
                  CalPath("PW20A/SN00004") +
                  " was passed over: it is larger than 16 MB (17825792 bytes)\n" +
                  CalPath("PW20A/SN00005") + " was passed over: it is a link that leads nowhere");

    // A model whose files all list says nothing.
    ClickModel("AT50H");
    EXPECT_TRUE(Unlisted()->isHidden());
    EXPECT_TRUE(dialogs_.messages().empty());
}

}  // namespace
