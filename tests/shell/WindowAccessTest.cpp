// SPDX-License-Identifier: GPL-3.0-or-later
// The windows for keyboard and screen-reader users, on the real widgets: each
// control has its own mnemonic where its text allows, each input box an
// accessible name, and each text a contrast of at least 4.5:1 under the
// light Fusion palette and a dark one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "editors/ui/frmCalibrationMain.h"
#include "editors/ui/frmInputAT50H.h"
#include "overview/ui/frmDueOverview.h"
#include "shell/frmMain.h"
#include "station/ui/frmStationGetInstr.h"
#include "station/ui/frmStationMain.h"
#include "station/ui/frmStationModelList.h"
#include "support/FakeClock.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"
#include "support/ui_Access.h"
#include "support/ui_ScriptedDialogs.h"
#include "support/ui_WhenModal.h"
#include "widgets/Contrast.h"
#include "widgets/frmInput.h"

namespace {

using testing::IsEmpty;

// Puts each real window into the state a user would meet and runs one shared set of checks on it.
// The fixture builds a temporary data folder, points the program's settings, data folders, file
// list, state folder and templates at it, and then writes two calibration files and one station
// record. The editor tests make a further file from a source template and open it through
// EditorOf. Most tests call Show and then ExpectAccessible, because the checks work on a window
// that is already up.
class WindowAccess : public ::testing::Test {
protected:
    // The window shown and active, as the user meets it.
    static void Show(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        // A failed ASSERT here leaves only Show; the calling test goes on and still runs its
        // checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static void ExpectAccessible(QWidget& w) {
        // Mnemonics and names do not depend on colours, so they are checked once, before the
        // palettes are switched. The object name in each message tells which window failed when a
        // test checks several.
        EXPECT_THAT(testsupport::MnemonicProblems(&w), IsEmpty()) << w.objectName().toStdString();
        EXPECT_THAT(testsupport::UnnamedInputs(&w), IsEmpty()) << w.objectName().toStdString();
        {
            // Every text under the dark palette.
            const testsupport::ScopedStyleAndPalette dark(testsupport::DarkFusionPalette());
            // The override lives until the end of its block, so the dark palette is gone before
            // the light one is set.
            EXPECT_THAT(testsupport::LowContrastTexts(&w), IsEmpty())
                << w.objectName().toStdString() << " under a dark palette";
        }
        {
            // What the window chooses under Fusion's light one.
            const testsupport::ScopedStyleAndPalette light(QPalette(QColor(0xEF, 0xEF, 0xEF)));
            // The contrast minimum is spelled out here because the flag after it can only be
            // passed by position.
            EXPECT_THAT(testsupport::LowContrastTexts(&w, kMinimumTextContrast, false), IsEmpty())
                << w.objectName().toStdString() << " under the light palette";
        }
    }

    // A calibration file of each model kind, as the windows list them.
    static std::string CalFile(const std::string& model, const std::string& serial) {
        return testsupport::CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial,
                                  "#CAL_DATE : 20050112", "#CAL_NO   : C-1", "#DUE_DATE : 20060112",
                                  "#COMMENT  : annual"});
    }
    void SetUp() override {
        // File names carry the last five digits of the serial number: US00001 is kept in SN00001.
        // The station record names the same model and serial number as the first calibration file.
        dir_.Write("cal/PW20A/SN00001", CalFile("PW20A", "US00001"));
        dir_.Write("cal/AT50H/SN00002", CalFile("AT50H", "US00002"));
        dir_.Write("st/LINE1/PW20A",
                   testsupport::StationRecordFile("PW20A", "US00001", "12 JAN 2006"));
    }
    // An editor over a file made from the source template of `model`.
    template <class Editor>
    std::unique_ptr<Editor> EditorOf(const std::string& model, const std::string& serial) {
        std::string bytes =
            testsupport::ReadBytes(std::string(VANTREL_SOURCE_TEMPLATES) + "/Temp" + model);
        const std::string label = "#SER_NO   : ";
        // The serial number goes directly behind the label, so the template must hold the label
        // exactly as spelled, blanks included.
        bytes.insert(bytes.find(label) + label.size(), serial);
        // US12345 has seven characters, so substr(2) gives 12345 and the file is SN12345. The
        // serial number needs at least five characters, or substr throws.
        dir_.Write("cal/" + model + "/SN" + serial.substr(serial.size() - 5), bytes);
        CalListEntry entry;
        entry.Path = dir_ / ("cal/" + model + "/SN" + serial.substr(serial.size() - 5));
        // The whole global list is replaced by this one entry, which therefore stands at position
        // 0, the number handed to PrepareDat.
        gCalList = {entry};
        auto editor = std::make_unique<Editor>();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The editor is returned even when preparing it failed.
        EXPECT_TRUE(editor->PrepareDat(0, model));
        return editor;
    }

    // Must stay the first member: the overrides below take their paths from it, and members are
    // destroyed in reverse order, so the folder outlives them.
    testsupport::TempDir dir_;
    testsupport::ScopedSettingsFolder settings_{dir_.path()};
    testsupport::ScopedDataFolders folders_{dir_ / "cal", dir_ / "st"};
    testsupport::ScopedCalList listing_;
    testsupport::ScopedStateFolder state_{dir_ / "state"};
    testsupport::ScopedTemplateFolders templates_{{VANTREL_SOURCE_TEMPLATES}};
    testsupport::ScriptedDialogs dialogs_;
    testsupport::FakeClock clock_{36000.0, 0.25};
};

TEST_F(WindowAccess, MainWindow) {
    frmMain window;
    // This window is brought up through its own StartUp instead of Show.
    window.StartUp();
    ExpectAccessible(window);
    window.close();
}

TEST_F(WindowAccess, CalibrationDataMenu) {
    frmCalibrationMain menu;
    Show(menu);
    // The instrument is chosen before the serial number, so the menu is checked with a row current
    // in both lists.
    menu.findChild<QListWidget*>("LstInstrment")->setCurrentRow(0);
    menu.findChild<QListWidget*>("lstSerialNumber")->setCurrentRow(0);
    ExpectAccessible(menu);
}

TEST_F(WindowAccess, SingleTableEditors) {
    for (const char* model : {"PW20A", "AT50H"}) {
        // Each pass destroys its editor before the next one is made, and the model's own folder
        // keeps the files apart although the serial number repeats.
        auto editor = EditorOf<frmCalDataInput>(model, "US12345");
        Show(*editor);
        ExpectAccessible(*editor);
    }
}

TEST_F(WindowAccess, TabbedEditors) {
    for (const char* model : {"CS300A", "CS300C", "RS400A"}) {
        auto editor = EditorOf<frmCalDataTabInput>(model, "US12345");
        Show(*editor);
        ExpectAccessible(*editor);
    }
}

TEST_F(WindowAccess, PointDialogs) {
    frmInput sensor;
    // The caption is given from outside, so the test supplies one for the text checks to read.
    sensor.lblCaption->setText(QStringLiteral("Input calibration Point"));
    Show(sensor);
    ExpectAccessible(sensor);
    frmInputAT50H attenuator;
    Show(attenuator);
    ExpectAccessible(attenuator);
}

TEST_F(WindowAccess, DueOverviewWithItsProblemLine) {
    // A station folder that is not there puts the problem line under the list.
    frmDueOverview overview;
    overview.SetFolders(dir_ / "cal", dir_ / "no stations");
    overview.Refresh();
    // The listing has to be complete before the window is judged; otherwise the problem line and
    // the rows could still be absent.
    overview.WaitForListing();
    Show(overview);
    // Without this the contrast check could pass simply because the line was not there to be
    // measured.
    ASSERT_TRUE(overview.findChild<QLabel*>("lblProblems")->isVisible());
    overview.findChild<QTableView*>("grdDue")->selectRow(0);
    ExpectAccessible(overview);
}

TEST_F(WindowAccess, StationWindows) {
    frmStationMain list;
    Show(list);
    ExpectAccessible(list);
    frmStationModelList editor;
    // Set before the window is shown; LINE1 is the station that SetUp wrote a record for.
    editor.stStationName = "LINE1";
    Show(editor);
    ExpectAccessible(editor);
    frmStationGetInstr pick;
    Show(pick);
    ExpectAccessible(pick);
}

TEST_F(WindowAccess, HistoryOfAnEditedFile) {
    auto editor = EditorOf<frmCalDataInput>("PW20A", "US12345");
    Show(*editor);
    // A save keeps the version before it in the history.
    editor->findChild<QLineEdit*>("txtComment")->setText(QStringLiteral("second"));
    editor->findChild<QPushButton*>("btnOk")->click();
    // Without a successful save there would be no earlier version for the history window to offer.
    ASSERT_TRUE(editor->Saved());
    // EditorOf writes the template's bytes over the saved file again. The new editor is built and
    // prepared before the assignment destroys the old one.
    editor = EditorOf<frmCalDataInput>("PW20A", "US12345");
    Show(*editor);
    std::vector<std::string> seen;
    // Has to be in place before btnHistory is clicked, since that click does not return until the
    // modal window closes. The names go into `seen`, which is declared first and so outlives the
    // handler that refers to it.
    testsupport::WhenModal modal([&seen](QWidget* window) {
        seen.push_back(window->objectName().toStdString());
        ExpectAccessible(*window);
        if (window->objectName() == "frmHistory") {
            // The version kept against the file: the comparison window, on
            // top of this one.
            QTimer::singleShot(0, [&seen] {
                QWidget* compare = QApplication::activeModalWidget();
                ASSERT_NE(compare, nullptr);
                seen.push_back(compare->objectName().toStdString());
                ExpectAccessible(*compare);
                compare->close();
            });
            // The row is selected before btnCompare is clicked. The timer above is queued even
            // earlier, because the click blocks in the comparison window's event loop, and only
            // from inside that loop can the timer check the window and close it.
            window->findChild<QTableWidget*>("tblVersions")->selectRow(0);
            window->findChild<QPushButton*>("btnCompare")->click();
        }
        // Closing the window lets the click on btnHistory return, whichever window it was.
        window->close();
    });
    editor->findChild<QPushButton*>("btnHistory")->click();
    // The order matters too: the history window opens first and the comparison on top of it.
    EXPECT_EQ(seen, (std::vector<std::string>{"frmHistory", "frmCompare"}));
}

}  // namespace
