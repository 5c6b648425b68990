// SPDX-License-Identifier: GPL-3.0-or-later

// The history windows driven as a user drives them, on the real windows
// offscreen: both editors' OK keep the replaced file; "Compare with
// previous" before OK marks what passes the limit; the menu's "History..."
// reaches a serial number whose file was deleted and restores it after a
// question naming the version; a version opens read-only in the same editor
// and restores from there; a restore asks when the file was written since it
// was opened; the station instrument editor restores a record's version.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "editors/ui/CalEditorBase.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "editors/ui/frmCalibrationMain.h"
#include "history/HistoryStore.h"
#include "history/ui/frmCompare.h"
#include "history/ui/frmHistory.h"
#include "platform/FileSystem.h"
#include "platform/Sha256.h"
#include "station/ui/StationUi.h"
#include "station/ui/frmStationModelList.h"
#include "support/FakeClock.h"
#include "support/GridRows.h"
#include "support/StationFiles.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_Messages.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using stationtest::Click;
using stationtest::Find;
using stationtest::ModalSteps;
using testsupport::CrLf;
using testsupport::Question;
using testsupport::ReadBytes;

namespace {

std::string Pw(const std::string& cal, const std::string& calNo,
               const std::vector<std::string>& rows) {
    return testsupport::Pw20aFile(cal, calNo, rows);
}

const std::string kOld = Pw("20230101", "C-2", {"50 : 100.0", "100 : 99.3", "1000 : 97.5"});

std::vector<history::Version> Versions(const history::FileRef& ref) {
    std::vector<history::Version> v;
    EXPECT_TRUE(history::ListVersions(ref, v).ok);
    return v;
}

// The texts of a table row.
std::vector<std::string> RowTexts(const QTableWidget* table, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* item = table->item(row, c);
        out.push_back(item != nullptr ? item->text().toStdString() : "");
    }
    return out;
}

// Clicks a button once the step that found it has returned: a step that
// opens a window of its own would otherwise hold up the steps of that
// window (a timer's handler is not run again while it runs).
void ClickLater(QWidget* form, const char* button) {
    QTimer::singleShot(0, form, [form, button] { Click(form, button); });
}

void SelectRow(QTableWidget* table, int row) {
    table->clearSelection();
    table->selectRow(row);
}

class HistoryWindowsTest : public testsupport::EditorWindowTest {
protected:
    history::FileRef Ref(const std::string& model, const std::string& file) const {
        return history::FileRef{tmp_ / "cal", model, file};
    }
    testsupport::FakeClock clock_;  // entries at 2024-05-01 12:00:00, :01, ... UTC
    testsupport::ScopedEnv dataHome_{"XDG_DATA_HOME", tmp_ / "data"};
    ModalSteps steps_;
};

// OK in each editor keeps the file it replaces, byte for byte.
TEST_F(HistoryWindowsTest, BothEditorsOkKeepTheFileTheyReplace) {
    std::string cs = ReadBytes(std::string(VANTREL_SOURCE_TEMPLATES) + "/TempCS300A");
    cs.insert(cs.find("#SER_NO   : ") + 12, "ZZ01422");
    struct Case {
        std::string model, file, bytes;
    };
    for (const Case& c : {Case{"PW20A", "SN12345", kOld}, Case{"CS300A", "SN01422", cs}}) {
        SCOPED_TRACE(c.model);
        ListOne(c.model, c.file, c.bytes);
        std::unique_ptr<CalEditorBase> form;
        if (c.model == "PW20A") {
            form = OpenEditor<frmCalDataInput>(0, c.model);
        } else {
            form = OpenEditor<frmCalDataTabInput>(0, c.model);
        }
        form->findChild<QLineEdit*>("txtComment")->setText("after the repair");
        Click(form.get(), "btnOk");
        ASSERT_TRUE(form->Saved());
        const std::vector<history::Version> v = Versions(Ref(c.model, c.file));
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].hash, platform::Sha256Hex(c.bytes));
        EXPECT_EQ(v[0].entry.action, "save");
        EXPECT_NE(ReadBytes(CalPath(c.model + "/" + c.file)).find("after the repair"),
                  std::string::npos);
    }
}

// Before OK: the window's table against the file as saved. 1000 MHz from
// 97.5 to 95.0 (-2.5) passes the limit of 1; 100 MHz from 99.3 to 99.0 does
// not.
TEST_F(HistoryWindowsTest, CompareWithPreviousMarksWhatPassesTheLimit) {
    ListOne("PW20A", "SN12345", kOld);
    auto form = OpenEditor<frmCalDataInput>(0, "PW20A");
    form->Grid()->SetTextMatrix(2, 1, "99.0");
    form->Grid()->SetTextMatrix(3, 1, "95.0");
    std::vector<std::vector<std::string>> rows;
    std::string summary;
    steps_.Then([&](QWidget* w) {
        auto* compare = qobject_cast<frmCompare*>(w);
        ASSERT_NE(compare, nullptr);
        for (int r = 0; r < compare->Table()->rowCount(); ++r) {
            rows.push_back(RowTexts(compare->Table(), r));
        }
        summary = Find<QLabel>(compare, "lblSummary")->text().toStdString();
        Click(compare, "btnClose");
    });
    Click(form.get(), "btnComparePrevious");
    ASSERT_TRUE(steps_.AllUsed());
    ASSERT_EQ(rows.size(), 3u);
    // Page, point, quantity, earlier, later, difference, En, limit, mark.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "100", "Calibration factor[%]", "99.3",
                                                 "99.0", "-0.3 %", "", "1", ""}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"1", "1000", "Calibration factor[%]", "97.5",
                                                 "95.0", "-2.5 %", "", "1", "beyond the limit"}));
    EXPECT_EQ(summary, "1 point(s) marked, 2 changed, 0 added, 0 removed.");
    EXPECT_TRUE(form->isVisible());  // nothing saved, the window stays
    EXPECT_EQ(ReadBytes(CalPath("PW20A/SN12345")), kOld);
}

// A file deleted from the menu (the trash may be emptied since): the menu's
// "History..." finds its serial number, marked as deleted, and brings it
// back byte for byte after a question naming the version.
TEST_F(HistoryWindowsTest, TheMenuRestoresADeletedSerialNumber) {
    tmp_.Write("cal/PW20A/SN12345", kOld);
    frmCalibrationMain menu;
    Show(menu);
    stationtest::ClickEntry(Find<QListWidget>(&menu, "LstInstrment"), "PW20A");
    stationtest::ClickEntry(Find<QListWidget>(&menu, "lstSerialNumber"), "2702A12345");
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Click(&menu, "btnDelete");
    ASSERT_FALSE(testsupport::Exists(CalPath("PW20A/SN12345")));
    // The model's folder is empty: the model is no longer listed.
    EXPECT_EQ(Find<QListWidget>(&menu, "LstInstrment")->count(), 0);

    std::string model, file;
    std::vector<std::string> row;
    steps_.Then([&](QWidget* w) {
        auto* history = qobject_cast<frmHistory*>(w);
        ASSERT_NE(history, nullptr);
        model = Find<QComboBox>(history, "cmbModel")->currentText().toStdString();
        file = Find<QComboBox>(history, "cmbFile")->currentText().toStdString();
        ASSERT_EQ(history->Versions()->rowCount(), 1);
        row = RowTexts(history->Versions(), 0);
        SelectRow(history->Versions(), 0);
        dialogs_.AnswerMessage(MsgAnswer::Yes);
        Click(history, "btnRestore");
    });
    Click(&menu, "btnHistory");
    ASSERT_TRUE(steps_.AllUsed());
    EXPECT_EQ(model, "PW20A");
    EXPECT_EQ(file, "2702A12345 (deleted)");
    const std::string who = platform::LoginName() + "@" + platform::HostName();
    EXPECT_EQ(row, (std::vector<std::string>{"2024-05-01 12:00:00 UTC", who, "delete", "C-2",
                                             "2023-01-01", "2099-01-01"}));
    EXPECT_EQ(dialogs_.messages().back(),
              Question("Restore the version replaced on 2024-05-01 12:00:00 UTC by " + who +
                       " (delete), calibration number C-2, calibrated 2023-01-01 of " +
                       CalPath("PW20A/SN12345") +
                       "?\r\nThe file was deleted; it is made again from this version."));
    EXPECT_EQ(platform::Sha256Hex(ReadBytes(CalPath("PW20A/SN12345"))), platform::Sha256Hex(kOld));
    // The menu lists it again.
    EXPECT_EQ(stationtest::Texts(Find<QListWidget>(&menu, "lstSerialNumber")),
              std::vector<std::string>{"2702A12345"});
}

// From the editor's "History...": a version opens read-only in the same
// editor; its "Restore" writes it back and every window closes.
TEST_F(HistoryWindowsTest, AVersionOpensReadOnlyAndRestoresFromThere) {
    ListOne("PW20A", "SN12345", kOld);
    ASSERT_TRUE(history::ReplaceKeeping(Ref("PW20A", "SN12345"),
                                        Pw("20240101", "C-3", {"50 : 100.0", "100 : 99.0"}),
                                        history::Action::Save)
                    .ok);
    auto form = OpenEditor<frmCalDataInput>(0, "PW20A");
    bool okShown = true, commentReadOnly = false;
    std::string calNo;
    int rows = 0;
    steps_.Then([&](QWidget* w) {
        auto* history = qobject_cast<frmHistory*>(w);
        ASSERT_NE(history, nullptr);
        ASSERT_EQ(history->Versions()->rowCount(), 2);  // the file now, one kept version
        SelectRow(history->Versions(), 1);
        ClickLater(history, "btnOpen");
    });
    steps_.Then([&](QWidget* w) {
        auto* viewer = qobject_cast<frmCalDataInput*>(w);
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->ReadOnly());
        okShown = Find<QPushButton>(viewer, "btnOk")->isVisible();
        commentReadOnly = Find<QLineEdit>(viewer, "txtComment")->isReadOnly() &&
                          !Find<QPushButton>(viewer, "btnAddPoint")->isEnabled() &&
                          !Find<QPushButton>(viewer, "btnDeletePoint")->isEnabled();
        calNo = Find<QLineEdit>(viewer, "txtCalNo")->text().toStdString();
        rows = viewer->Grid()->Rows() - 1;
        dialogs_.AnswerMessage(MsgAnswer::Yes);
        Click(viewer, "btnRestore");
    });
    Click(form.get(), "btnHistory");
    ASSERT_TRUE(steps_.AllUsed());
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(commentReadOnly);
    EXPECT_EQ(calNo, "C-2");
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(ReadBytes(CalPath("PW20A/SN12345")), kOld);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Saved());
    // The restore is a save of its own: the file it replaced is kept too.
    const std::vector<history::Version> v = Versions(Ref("PW20A", "SN12345"));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].entry.action, "restore");
}

// The editor opened the file, someone wrote it since: the restore asks as
// OK does, and No leaves their file.
TEST_F(HistoryWindowsTest, ARestoreAsksWhenTheFileWasWrittenSinceItWasOpened) {
    ListOne("PW20A", "SN12345", kOld);
    ASSERT_TRUE(history::ReplaceKeeping(Ref("PW20A", "SN12345"), Pw("20240101", "C-3", {}),
                                        history::Action::Save)
                    .ok);
    auto form = OpenEditor<frmCalDataInput>(0, "PW20A");
    const std::string theirs = Pw("20240202", "C-4", {});
    tmp_.Write("cal/PW20A/SN12345", theirs);
    steps_.Then([&](QWidget* w) {
        auto* history = qobject_cast<frmHistory*>(w);
        ASSERT_NE(history, nullptr);
        SelectRow(history->Versions(), 1);  // the kept C-2
        dialogs_.AnswerMessage(MsgAnswer::Yes);
        dialogs_.AnswerMessage(MsgAnswer::No);
        Click(history, "btnRestore");
        EXPECT_TRUE(history->isVisible());
        Click(history, "btnClose");
    });
    Click(form.get(), "btnHistory");
    ASSERT_TRUE(steps_.AllUsed());
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_EQ(dialogs_.messages()[1],
              Question("The file " + CalPath("PW20A/SN12345") +
                       " has been changed or removed by someone else since it was opened "
                       "here.\r\nReplace it with the data of this window?"));
    EXPECT_EQ(ReadBytes(CalPath("PW20A/SN12345")), theirs);
    EXPECT_TRUE(form->isVisible());
}

// The station instrument editor: a record saved with another serial number
// keeps the one before; "Versions..." restores it and shows it.
TEST_F(HistoryWindowsTest, TheStationEditorRestoresARecordsVersion) {
    tmp_.MakeFolder("st/LINE1");
    const testsupport::ScopedDataFolders folders(tmp_ / "cal", tmp_ / "st");
    tmp_.Write("st/LINE1/PW20A", testsupport::StationRecordFile("PW20A", "111", "1 JUN 2024"));
    const std::string before = ReadBytes(tmp_ / "st/LINE1/PW20A");
    ASSERT_TRUE(
        history::ReplaceKeeping(history::FileRef{tmp_ / "st", "LINE1", "PW20A"},
                                testsupport::StationRecordFile("PW20A", "222", "1 JUN 2025"),
                                history::Action::Save)
            .ok);
    frmStationModelList form;
    form.stStationName = "LINE1";
    Show(form);
    stationtest::ClickEntry(Find<QListWidget>(&form, "LstInstrment"), "PW20A");
    std::vector<std::string> kept;
    steps_.Then([&](QWidget* w) {
        auto* history = qobject_cast<frmHistory*>(w);
        ASSERT_NE(history, nullptr);
        ASSERT_EQ(history->Versions()->rowCount(), 2);
        kept = RowTexts(history->Versions(), 1);
        SelectRow(history->Versions(), 1);
        dialogs_.AnswerMessage(MsgAnswer::Yes);
        Click(history, "btnRestore");
    });
    Click(&form, "btnVersions");
    ASSERT_TRUE(steps_.AllUsed());
    EXPECT_EQ(kept[2], "save");
    EXPECT_EQ(std::vector<std::string>(kept.begin() + 3, kept.end()),
              (std::vector<std::string>{"PW20A", "111", "1 JUN 2024"}));
    EXPECT_EQ(ReadBytes(tmp_ / "st/LINE1/PW20A"), before);
    EXPECT_EQ(Find<QComboBox>(&form, "cmbSerial")->currentText().toStdString(), "111");
    // Nothing new in the station folder: the history is at the top.
    EXPECT_EQ(testsupport::AllNames(tmp_ / "st/LINE1"), std::vector<std::string>{"PW20A"});
}

}  // namespace
