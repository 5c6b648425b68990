// The calibration due overview driven offscreen: the real window over small
// calibration and station folders, today fixed by a fake clock, the header
// clicked, the filter typed, the spinner stepped, rows double-clicked and the
// export answered through the scripted save dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/ui/CalEditorBase.h"
#include "overview/ui/frmDueOverview.h"
#include "shell/frmMain.h"
#include "store/Globals.h"
#include "support/FakeClock.h"
#include "support/ScopedGlobals.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"
#include "support/ui_WhenModal.h"

using testsupport::CrLf;
using testsupport::StationRecordFile;
using testsupport::WhenModal;

namespace {

using Texts = std::vector<std::string>;

std::string CalFile(const std::string& model, const std::string& serial, const std::string& cal,
                    const std::string& due) {
    return CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial, "#CAL_DATE : " + cal,
                 "#CAL_NO   : C-7", "#DUE_DATE : " + due, "#COMMENT  : ", "!",
                 "*      50:    100.0     : (Ref.)    :     0.0    :    0.0    :     0.0  ",
                 "!End"});
}

class DueOverviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_.SetToday(2024, 5, 17);
        tmp_.Write("cal/PW20A/SN12345", CalFile("PW20A", "2702A12345", "20230601", "20240601"));
        tmp_.Write("cal/PW20A/SN00007", CalFile("PW20A",
                                                "A,\"\xe9"
                                                "7",
                                                "20230101", "20240101"));
        tmp_.Write("cal/AT50H/SN00042", CalFile("AT50H", "99042", "20230901", "20241001"));
        tmp_.Write("cal/PW10A/SN00000", CalFile("PW10A", "Z0", "20230101", "20240230"));
        tmp_.Write("cal/CS300A/SN00300", CalFile("CS300A", "300", "20240101", "20250101"));
        tmp_.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
        tmp_.Write("st/BENCH1/AT50H", StationRecordFile("AT50H", "99042", "1 JUN 2024"));
        tmp_.Write("st/BENCH2/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
    }

    frmDueOverview& Open() {
        form_ = std::make_unique<frmDueOverview>();
        form_->Refresh();
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }
    QTableView* Grid() const { return form_->findChild<QTableView*>("grdDue"); }

    Texts Column(int col) const {
        Texts out;
        const QAbstractItemModel* m = Grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            out.push_back(m->index(r, col).data().toString().toStdString());
        }
        return out;
    }
    QColor Background(int row) const {
        return Grid()->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    int RowOf(const std::string& serial) const {
        const Texts serials = Column(frmDueOverview::ColSerial);
        for (size_t i = 0; i < serials.size(); ++i) {
            if (serials[i] == serial) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void ClickHeader(int col) const {
        QHeaderView* header = Grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void DoubleClick(int row) const {
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    testsupport::FakeClock clock_;
    testsupport::TempDir tmp_;
    testsupport::ScopedDataFolders folders_{tmp_ / "cal", tmp_ / "st"};
    // A double-click lists the row's model folder and opens its editor.
    testsupport::ScopedCalList listing_;
    testsupport::ScopedEditorSizes editorSizes_;
    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<frmDueOverview> form_;
};

const std::string kOdd =
    "A,\"\xc3\xa9"
    "7";

TEST_F(DueOverviewTest, DaysLeftFirstWithStatusTextsColoursAndStations) {
    Open();
    EXPECT_EQ(form_->findChild<QLabel*>("lblToday")->text().toStdString(), "Today: 2024-05-17");
    EXPECT_EQ(Column(frmDueOverview::ColSerial), (Texts{kOdd, "2702A12345", "99042", "300", "Z0"}));
    EXPECT_EQ(Column(frmDueOverview::ColDaysLeft), (Texts{"-137", "15", "137", "229", ""}));
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Overdue", "Due soon", "OK", "OK", "No due date"}));
    EXPECT_EQ(Column(frmDueOverview::ColDueDate),
              (Texts{"2024-01-01", "2024-06-01", "2024-10-01", "2025-01-01", "2024-02-30"}));
    EXPECT_EQ(Column(frmDueOverview::ColStations), (Texts{"", "BENCH1, BENCH2", "BENCH1", "", ""}));
    EXPECT_EQ(Column(frmDueOverview::ColModel),
              (Texts{"PW20A", "PW20A", "AT50H", "CS300A", "PW10A"}));
    EXPECT_EQ(Background(0), QColor(0xF4, 0xC7, 0xC3));
    EXPECT_EQ(Background(1), QColor(0xFC, 0xE8, 0xB2));
    EXPECT_FALSE(Grid()->model()->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Grid()->model()->index(4, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(DueOverviewTest, WhatCouldNotBeReadIsSaidUnderTheList) {
    Open();
    auto* problems = form_->findChild<QLabel*>("lblProblems");
    EXPECT_TRUE(problems->isHidden());
    gStationDir = tmp_ / "gone";
    form_->Refresh();
    EXPECT_FALSE(problems->isHidden());
    EXPECT_EQ(problems->text().toStdString(),
              "The station data directory " + (tmp_ / "gone") + " does not exist.");
    EXPECT_EQ(Column(frmDueOverview::ColStations), (Texts{"", "", "", "", ""}));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(DueOverviewTest, EveryColumnSortsAndDaysLeftSortAsNumbers) {
    Open();
    ClickHeader(frmDueOverview::ColSerial);
    EXPECT_EQ(Column(frmDueOverview::ColSerial), (Texts{"2702A12345", "300", "99042", kOdd, "Z0"}));
    ClickHeader(frmDueOverview::ColSerial);
    EXPECT_EQ(Column(frmDueOverview::ColSerial), (Texts{"Z0", kOdd, "99042", "300", "2702A12345"}));
    ClickHeader(frmDueOverview::ColStatus);
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Due soon", "No due date", "OK", "OK", "Overdue"}));
    ClickHeader(frmDueOverview::ColDaysLeft);
    EXPECT_EQ(Column(frmDueOverview::ColDaysLeft), (Texts{"-137", "15", "137", "229", ""}));
    ClickHeader(frmDueOverview::ColDaysLeft);
    EXPECT_EQ(Column(frmDueOverview::ColDaysLeft), (Texts{"", "229", "137", "15", "-137"}));
}

TEST_F(DueOverviewTest, FilterKeepsMatchingRowsInAnyColumn) {
    Open();
    auto* filter = form_->findChild<QLineEdit*>("txtFilter");
    QTest::keyClicks(filter, "bench2");
    EXPECT_EQ(Column(frmDueOverview::ColSerial), Texts{"2702A12345"});
    EXPECT_EQ(form_->findChild<QLabel*>("lblShown")->text().toStdString(),
              "1 of 5 calibration files shown");
    filter->clear();
    QTest::keyClicks(filter, "pw");
    EXPECT_EQ(Column(frmDueOverview::ColSerial), (Texts{kOdd, "2702A12345", "Z0"}));
    filter->clear();
    EXPECT_EQ(Column(frmDueOverview::ColSerial).size(), 5u);
}

TEST_F(DueOverviewTest, SpinnerMovesTheDueSoonLine) {
    Open();
    auto* within = form_->findChild<QSpinBox*>("udWithin");
    EXPECT_EQ(within->value(), 30);
    within->setValue(10);
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Overdue", "OK", "OK", "OK", "No due date"}));
    EXPECT_FALSE(Grid()->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    within->setFocus();
    within->selectAll();
    QTest::keyClicks(within, "200");
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Overdue", "Due soon", "Due soon", "OK", "No due date"}));
    EXPECT_EQ(Background(2), QColor(0xFC, 0xE8, 0xB2));
}

TEST_F(DueOverviewTest, DoubleClickOpensTheEditorAndTheListIsReadAgain) {
    Open();
    std::string opened;
    WhenModal modal([this, &opened](QWidget* editor) {
        // The editor holds the row's file.
        opened = static_cast<CalEditorBase*>(editor)->Context().Path();
        // Someone saves a new due date while the editor is open.
        tmp_.Write("cal/PW20A/SN12345", CalFile("PW20A", "2702A12345", "20230601", "20240520"));
        editor->close();
    });
    DoubleClick(RowOf("2702A12345"));
    EXPECT_EQ(modal.seen, Texts{"frmCalDataInput"});
    EXPECT_EQ(opened, tmp_ / "cal/PW20A/SN12345");
    const int row = RowOf("2702A12345");
    EXPECT_EQ(Grid()->model()->index(row, frmDueOverview::ColDueDate).data().toString(),
              "2024-05-20");
    EXPECT_EQ(Grid()->model()->index(row, frmDueOverview::ColDaysLeft).data().toString(), "3");

    // A capacitor set opens in the tabbed editor.
    DoubleClick(RowOf("300"));
    EXPECT_EQ(modal.seen, (Texts{"frmCalDataInput", "frmCalDataTabInput"}));
}

TEST_F(DueOverviewTest, ExportWritesTheShownRowsAsCsv) {
    Open();
    QTest::keyClicks(form_->findChild<QLineEdit*>("txtFilter"), "pw20a");
    const std::string out = tmp_ / "due.csv";
    dialogs_.AnswerSaveFile(out);
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    EXPECT_EQ(testsupport::ReadBytes(out),
              "Model,Serial number,Calibration date,Due date,Days left,Status,Stations\r\n"
              "PW20A,\"A,\"\"\xc3\xa9"
              "7\",2023-01-01,2024-01-01,-137,Overdue,\r\n"
              "PW20A,2702A12345,2023-06-01,2024-06-01,15,Due soon,\"BENCH1, BENCH2\"\r\n");
    ASSERT_EQ(dialogs_.saveRequests().size(), 1u);
    EXPECT_EQ(dialogs_.saveRequests()[0].title, "Export CSV");
    EXPECT_EQ(dialogs_.saveRequests()[0].initialFileName, "calibration-due.csv");
    EXPECT_EQ(dialogs_.saveRequests()[0].filters.front().second, "*.csv");

    // Cancel writes nothing; a file that cannot be written is reported.
    dialogs_.AnswerSaveFile("");
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    dialogs_.AnswerSaveFile(tmp_ / "missing/due.csv");
    dialogs_.AnswerMessage(platform::MsgAnswer::Ok);
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const platform::MessageRequest& m = dialogs_.messages()[0];
    EXPECT_EQ(m.text.substr(0, 32), "The list could not be exported.\r");
    EXPECT_EQ(m.title, "Norvale Vantrel");
    EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(testsupport::Exists(tmp_ / "missing/due.csv"));
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(DueOverviewTest, TheMainWindowsOverviewMenuOpensIt) {
    frmMain main;
    QMenu* menu = main.menuBar()->findChild<QMenu*>("mnuOverview");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().toStdString(), "Overview");
    auto* entry = main.findChild<QAction*>("mnuCalibrationDue");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text().toStdString(), "Calibration Due...");
    EXPECT_EQ(main.findChild<QAction*>("mnuExit")->text().toStdString(), "Exit");

    std::vector<int> rows;
    WhenModal modal([&rows](QWidget* overview) {
        rows.push_back(overview->findChild<QTableView*>("grdDue")->model()->rowCount());
        overview->close();
    });
    entry->trigger();
    EXPECT_EQ(modal.seen, Texts{"frmDueOverview"});
    EXPECT_EQ(rows, std::vector<int>{5});
}

}  // namespace
