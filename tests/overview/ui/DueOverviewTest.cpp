// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration due overview driven offscreen: the real window over small
// calibration and station folders, today fixed by a fake clock, the header
// clicked, the filter typed, the problems switch and the spinner used, rows
// selected and double-clicked and the export answered through the scripted
// save dialog.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/ui/CalEditorBase.h"
#include "overview/ui/frmDueOverview.h"
#include "shell/frmMain.h"
#include "store/Globals.h"
#include "store/LastFolders.h"
#include "support/FakeClock.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/StationFiles.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"
#include "support/ui_WhenModal.h"
#include "widgets/Mnemonics.h"

using testsupport::CrLf;
using testsupport::StationRecordFile;
using testsupport::WhenModal;

namespace {

using Texts = std::vector<std::string>;

// Drives the due overview window as a user would, over calibration files and station records
// written to a temporary folder. The helpers here build a file's text from model, serial number,
// calibration date and due date, both dates as YYYYMMDD. The fixture writes a base set giving
// eight rows, and a test adds its own files before it calls Open, which waits for the reading to
// end. Results are then read back from the grid's model, the labels and the scripted dialogs,
// whose answers have to be queued before the action that asks for them.
std::string CalFile(const std::string& model, const std::string& serial, const std::string& cal,
                    const std::string& due) {
    return CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial, "#CAL_DATE : " + cal,
                 "#CAL_NO   : C-7", "#DUE_DATE : " + due, "#COMMENT  : ", "!",
                 "*      50:    100.0     : (Ref.)    :     0.0    :    0.0    :     0.0  ",
                 "!End"});
}

// Backgrounds compared by value with what the model returns. Rows that are OK or have no due date
// carry no brush at all, so they have no constant here.
const QColor kOverdue(0xF4, 0xC7, 0xC3);
const QColor kDueSoon(0xFC, 0xE8, 0xB2);
const QColor kNotRead(0xE2, 0xD5, 0xF0);

class DueOverviewTest : public ::testing::Test {
protected:
    // Five calibration files and three station records make the eight rows the tests count on.
    // Expected day counts depend on the fixed date: from 17 May to 1 June 2024 is 15 days. A file
    // added here shifts rows and totals in nearly every test below.
    void SetUp() override {
        clock_.SetToday(2024, 5, 17);
        tmp_.Write("cal/PW20A/SN12345", CalFile("PW20A", "2702A12345", "20230601", "20240601"));
        // The serial number holds a comma, a quote and the single byte E9, which is not UTF-8 by
        // itself. The literal is split before the 7 because a hex escape takes in every hex digit
        // that follows it.
        tmp_.Write("cal/PW20A/SN00007", CalFile("PW20A",
                                                "A,\"\xe9"
                                                "7",
                                                "20230101", "20240101"));
        tmp_.Write("cal/AT50H/SN00042", CalFile("AT50H", "99042", "20230901", "20241001"));
        // 30 February does not exist, so this file gives the row that has a due date text but no
        // days left.
        tmp_.Write("cal/PW10A/SN00000", CalFile("PW10A", "Z0", "20230101", "20240230"));
        tmp_.Write("cal/CS300A/SN00300", CalFile("CS300A", "300", "20240101", "20250101"));
        tmp_.Write("st/BENCH1/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
        // Its calibration file says 2024-10-01: a cross-file problem.
        tmp_.Write("st/BENCH1/AT50H", StationRecordFile("AT50H", "99042", "1 JUN 2024"));
        // The same sensor as in BENCH1, which makes both records show a problem and gives the
        // calibration file two stations.
        tmp_.Write("st/BENCH2/PW20A", StationRecordFile("PW20A", "2702A12345", "1 JUN 2024"));
    }

    // Refresh only starts the reading, so the rows are there once WaitForListing returns. The
    // window must also be exposed before a test clicks, since the clicks are aimed at positions
    // taken from the laid out grid.
    frmDueOverview& Open() {
        form_ = std::make_unique<frmDueOverview>();
        form_->Refresh();
        form_->WaitForListing();
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }
    // For changes made after Open, such as other folders: the window stays and only its rows are
    // read again.
    void Reread() const {
        form_->Refresh();
        form_->WaitForListing();
    }
    QTableView* Grid() const { return form_->findChild<QTableView*>("grdDue"); }
    std::string Label(const char* name) const {
        return form_->findChild<QLabel*>(name)->text().toStdString();
    }

    // Reads the model the grid itself uses, so the texts come in the order shown and without the
    // rows a filter hides. Row numbers taken from it hold only until the next sort, filter or
    // reading.
    Texts Column(int col) const {
        Texts out;
        const QAbstractItemModel* m = Grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            out.push_back(m->index(r, col).data().toString().toStdString());
        }
        return out;
    }
    // Without a brush this yields the colour of a default QBrush, which is black, not an invalid
    // colour. Tests for an uncoloured row therefore ask whether the BackgroundRole data is valid.
    QColor Background(int row) const {
        return Grid()->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    // The first row with this serial number (and source, when given).
    int RowOf(const std::string& serial, const std::string& source = "") const {
        const Texts serials = Column(frmDueOverview::ColSerial);
        const Texts sources = Column(frmDueOverview::ColSource);
        for (size_t i = 0; i < serials.size(); ++i) {
            if (serials[i] == serial && (source.empty() || sources[i] == source)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The header is a scroll area, so the click has to go to its viewport. sectionViewportPosition
    // already takes horizontal scrolling into account, and half the section's width keeps the
    // click off the edges, where a drag would resize the column.
    void ClickHeader(int col) const {
        QHeaderView* header = Grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void Click(int row) const {
        // Scrolling comes first because visualRect gives viewport coordinates, and the centre of a
        // row out of view would lie outside the widget that gets the click.
        Grid()->scrollTo(Grid()->model()->index(row, 0));
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The single click scrolls to the row and selects it. The cell's rectangle is then asked for
    // afresh, as the scrolling may have moved it.
    void DoubleClick(int row) const {
        Click(row);
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The rows of one of the impact panel's lists, as "text | text | ...".
    Texts Tree(const char* name) const {
        Texts out;
        const auto* tree = form_->findChild<QTreeWidget*>(name);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            std::string line;
            for (int c = 0; c < tree->columnCount(); ++c) {
                line += (c > 0 ? " | " : "") + tree->topLevelItem(i)->text(c).toStdString();
            }
            out.push_back(line);
        }
        return out;
    }

    // The order of these members matters: folders_ and state_ are built from tmp_, so tmp_ must
    // come before them. Destruction runs backwards, so form_, declared last, is gone before the
    // folders, the scripted dialogs and the clock it may still use.
    testsupport::FakeClock clock_;
    testsupport::TempDir tmp_;
    testsupport::ScopedDataFolders folders_{tmp_ / "cal", tmp_ / "st"};
    testsupport::ScopedCalList listing_;
    testsupport::ScopedEditorSizes editorSizes_;
    testsupport::ScopedStateFolder state_{tmp_ / "state"};
    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<frmDueOverview> form_;
};

// The serial number of SN00007 as the window shows it. The byte E9 in the file is read as the
// letter U+00E9, two bytes in UTF-8, and not shown escaped.
const std::string kOdd =
    "A,\"\xc3\xa9"
    "7";
const char* const kFile = "Calibration file";
const char* const kRecord = "Station record";

TEST_F(DueOverviewTest, DaysLeftFirstWithStationRecordsStatusTextsColoursAndProblems) {
    Open();
    EXPECT_EQ(Label("lblToday"), "Today: 2024-05-17");
    EXPECT_EQ(Label("lblFolders"),
              "Calibration data: " + (tmp_ / "cal") + "     Station data: " + (tmp_ / "st"));
    // The first order is by days left, with the blank last. The four rows at 15 days keep a fixed
    // order too: the calibration file, then the records by station, with AT50H before PW20A inside
    // BENCH1.
    EXPECT_EQ(Column(frmDueOverview::ColSerial), (Texts{kOdd, "2702A12345", "99042", "2702A12345",
                                                        "2702A12345", "99042", "300", "Z0"}));
    EXPECT_EQ(Column(frmDueOverview::ColSource),
              (Texts{kFile, kFile, kRecord, kRecord, kRecord, kFile, kFile, kFile}));
    // 1 January 2024 lies 137 days before the fixed date and 1 October 137 days after it, so this
    // pair also shows that the sign is kept.
    EXPECT_EQ(Column(frmDueOverview::ColDaysLeft),
              (Texts{"-137", "15", "15", "15", "15", "137", "229", ""}));
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Overdue", "Due soon", "Due soon", "Due soon", "Due soon", "OK", "OK",
                     "No due date"}));
    // The last date is no real day, yet it is shown as the file has it, so the user can see why
    // the row has no days left.
    EXPECT_EQ(Column(frmDueOverview::ColDueDate),
              (Texts{"2024-01-01", "2024-06-01", "2024-06-01", "2024-06-01", "2024-06-01",
                     "2024-10-01", "2025-01-01", "2024-02-30"}));
    EXPECT_EQ(
        Column(frmDueOverview::ColCalDate),
        (Texts{"2023-01-01", "2023-06-01", "", "", "", "2023-09-01", "2024-01-01", "2023-01-01"}));
    // A calibration file's row lists the stations whose records name it, while a record's row
    // gives just its own station.
    EXPECT_EQ(Column(frmDueOverview::ColStations),
              (Texts{"", "BENCH1, BENCH2", "BENCH1", "BENCH1", "BENCH2", "BENCH1", "", ""}));
    // The same power sensor at two stations is a problem too.
    EXPECT_EQ(Column(frmDueOverview::ColProblem),
              (Texts{"", "",
                     "due date 2024-06-01 differs from 2024-10-01 in its calibration file "
                     "SN00042",
                     "PW20A 2702A12345 is also at BENCH2", "PW20A 2702A12345 is also at BENCH1", "",
                     "", ""}));
    EXPECT_EQ(Background(0), kOverdue);
    EXPECT_EQ(Background(1), kDueSoon);
    // Row 5 is OK and row 7 has no due date; neither may be coloured.
    EXPECT_FALSE(Grid()->model()->index(5, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Grid()->model()->index(7, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(Label("lblShown"), "8 of 8 rows shown");
    // Once the reading is over, the progress bar and the wait cursor must both be gone. The
    // override cursor belongs to the whole application, so one left behind would show in other
    // windows too.
    EXPECT_TRUE(form_->findChild<QProgressBar*>("prgListing")->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(DueOverviewTest, WhatCouldNotBeReadIsSaidUnderTheList) {
    Open();
    auto* problems = form_->findChild<QLabel*>("lblProblems");
    EXPECT_TRUE(problems->isHidden());
    // SetFolders is followed by a new reading, and the label then names the new folders. The five
    // calibration files are still listed, with no stations, as a missing station folder does not
    // stop the other half.
    form_->SetFolders(tmp_ / "cal", tmp_ / "gone");
    Reread();
    EXPECT_FALSE(problems->isHidden());
    EXPECT_EQ(problems->text().toStdString(),
              "The station data directory " + (tmp_ / "gone") + " does not exist.");
    EXPECT_EQ(Label("lblFolders"),
              "Calibration data: " + (tmp_ / "cal") + "     Station data: " + (tmp_ / "gone"));
    EXPECT_EQ(Column(frmDueOverview::ColStations), (Texts{"", "", "", "", ""}));
    EXPECT_TRUE(dialogs_.messages().empty());
}

// Nothing is passed over in silence: files the listing cannot read are rows
// of their own, first, with the reason, and a double-click says why it
// opens nothing.
TEST_F(DueOverviewTest, FilesThatCouldNotBeReadAreRowsWithTheReason) {
    // Opening a named pipe for reading normally blocks until something writes to it, so a listing
    // that opened this file before looking at its type would hang here.
    ASSERT_EQ(::mkfifo((tmp_ / "cal/PW20A/SN00002").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/null", (tmp_ / "cal/AT50H/SN00003").c_str()), 0);
    tmp_.Write("cal/PW20A/SN00004", CalFile("PW20A", "X4", "20230101", "20240101"));
    // truncate makes the file longer here: 17 * 1024 * 1024 is the 17825792 bytes in the expected
    // reason. The start still holds a proper calibration file, which shows that the size alone
    // decides.
    ASSERT_EQ(::truncate((tmp_ / "cal/PW20A/SN00004").c_str(), 17 * 1024 * 1024), 0);
    ASSERT_EQ(::mkfifo((tmp_ / "st/BENCH2/AT50H").c_str(), 0644), 0);
    Open();
    const Texts problems = Column(frmDueOverview::ColProblem);
    // Calibration files come before station records, and among them AT50H before PW20A, so SN00003
    // stands ahead of SN00002.
    EXPECT_EQ(Texts(problems.begin(), problems.begin() + 4),
              (Texts{"SN00003 was passed over: it is a link to a device",
                     "SN00002 was passed over: it is a named pipe",
                     "SN00004 was passed over: it is larger than 16 MB (17825792 bytes)",
                     "AT50H was passed over: it is a named pipe"}));
    EXPECT_EQ(Column(frmDueOverview::ColStatus)[0], "Not read");
    EXPECT_EQ(Column(frmDueOverview::ColModel)[1], "PW20A");
    EXPECT_EQ(Column(frmDueOverview::ColSource)[3], kRecord);
    EXPECT_EQ(Column(frmDueOverview::ColStations)[3], "BENCH2");
    EXPECT_EQ(Background(0), kNotRead);
    // The eight usual rows plus four that could not be read; the latter count as rows and are also
    // named separately.
    EXPECT_EQ(Label("lblShown"), "12 of 12 rows shown; 4 files could not be read");

    dialogs_.AnswerMessage(platform::MsgAnswer::Ok);
    // Row 1 is the named pipe SN00002. The message repeats the text of the Problem column below
    // its first line.
    DoubleClick(1);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text,
              "This file could not be read, so no editor can open it:\r\n"
              "SN00002 was passed over: it is a named pipe");
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::MsgIcon::Information);
}

TEST_F(DueOverviewTest, EveryColumnSortsAndDaysLeftSortAsNumbers) {
    Open();
    ClickHeader(frmDueOverview::ColSerial);
    // Serial numbers sort as text: 2702A12345 stands before 300 because 2 comes before 3, whatever
    // the length.
    EXPECT_EQ(Column(frmDueOverview::ColSerial), (Texts{"2702A12345", "2702A12345", "2702A12345",
                                                        "300", "99042", "99042", kOdd, "Z0"}));
    // A second click on the same header turns the order round; a click on another header starts
    // ascending again.
    ClickHeader(frmDueOverview::ColSerial);
    EXPECT_EQ(Column(frmDueOverview::ColSerial), (Texts{"Z0", kOdd, "99042", "99042", "300",
                                                        "2702A12345", "2702A12345", "2702A12345"}));
    ClickHeader(frmDueOverview::ColStatus);
    // The status sorts by its words and not by urgency, so Overdue comes last.
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Due soon", "Due soon", "Due soon", "Due soon", "No due date", "OK", "OK",
                     "Overdue"}));
    ClickHeader(frmDueOverview::ColDaysLeft);
    // As text, 137 would come before 15. Here 15 comes first, and the blank counts as later than
    // any number, which puts it on top when the order is reversed below.
    EXPECT_EQ(Column(frmDueOverview::ColDaysLeft),
              (Texts{"-137", "15", "15", "15", "15", "137", "229", ""}));
    ClickHeader(frmDueOverview::ColDaysLeft);
    EXPECT_EQ(Column(frmDueOverview::ColDaysLeft),
              (Texts{"", "229", "137", "15", "15", "15", "15", "-137"}));
}

TEST_F(DueOverviewTest, FilterKeepsMatchingRowsInAnyColumn) {
    Open();
    auto* filter = form_->findChild<QLineEdit*>("txtFilter");
    // Typed in small letters while the station is called BENCH2, so the match must ignore case.
    QTest::keyClicks(filter, "bench2");
    // The file used there, the record there, and the record whose problem
    // names it.
    EXPECT_EQ(Column(frmDueOverview::ColStations), (Texts{"BENCH1, BENCH2", "BENCH1", "BENCH2"}));
    EXPECT_EQ(Column(frmDueOverview::ColSource), (Texts{kFile, kRecord, kRecord}));
    EXPECT_EQ(Label("lblShown"), "3 of 8 rows shown");
    filter->clear();
    QTest::keyClicks(filter, "PW");
    EXPECT_EQ(Column(frmDueOverview::ColSerial),
              (Texts{kOdd, "2702A12345", "2702A12345", "2702A12345", "Z0"}));
    // Letters beyond ASCII match either way too.
    filter->setText(QString::fromUtf8("\xc3\x89"));
    EXPECT_EQ(Column(frmDueOverview::ColSerial), Texts{kOdd});
    filter->clear();
    EXPECT_EQ(Column(frmDueOverview::ColSerial).size(), 8u);
}

TEST_F(DueOverviewTest, ProblemsOnlyShowsWhatDisagreesOrCouldNotBeRead) {
    tmp_.Write("st/BENCH2/PW10A", StationRecordFile("PW10A", "NOFILE", "1 JUN 2025"));
    ASSERT_EQ(::mkfifo((tmp_ / "cal/CS300A/SN00009").c_str(), 0644), 0);
    Open();
    auto* problems = form_->findChild<QCheckBox*>("chkProblems");
    QTest::mouseClick(problems, Qt::LeftButton);
    EXPECT_TRUE(problems->isChecked());
    // Five of the ten rows remain: the pipe, the AT50H record, the two records of the shared
    // sensor and the record without a calibration file. Z0 is left out, since lacking a due date
    // is not a problem in this sense, and neither is being overdue.
    EXPECT_EQ(Column(frmDueOverview::ColProblem),
              (Texts{"SN00009 was passed over: it is a named pipe",
                     "due date 2024-06-01 differs from 2024-10-01 in its calibration file "
                     "SN00042",
                     "PW20A 2702A12345 is also at BENCH2", "PW20A 2702A12345 is also at BENCH1",
                     "no calibration file of PW10A has the serial number NOFILE"}));
    EXPECT_EQ(Label("lblShown"), "5 of 10 rows shown; 1 file could not be read");
    // With the filter, both must hold.
    QTest::keyClicks(form_->findChild<QLineEdit*>("txtFilter"), "nofile");
    EXPECT_EQ(Column(frmDueOverview::ColSerial), Texts{"NOFILE"});
    // Switching the problems off must leave the filter in force, so the list still has one row and
    // not ten.
    QTest::mouseClick(problems, Qt::LeftButton);
    EXPECT_EQ(Column(frmDueOverview::ColSerial), Texts{"NOFILE"});
    form_->findChild<QLineEdit*>("txtFilter")->clear();
    EXPECT_EQ(Column(frmDueOverview::ColSerial).size(), 10u);
}

TEST_F(DueOverviewTest, SpinnerMovesTheDueSoonLine) {
    Open();
    auto* within = form_->findChild<QSpinBox*>("udWithin");
    EXPECT_EQ(within->value(), 30);
    within->setValue(10);
    // With the line at 10 days, 15 days left is OK. Overdue and No due date do not depend on the
    // spinner.
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Overdue", "OK", "OK", "OK", "OK", "OK", "OK", "No due date"}));
    EXPECT_FALSE(Grid()->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    within->setFocus();
    // Selecting the old value makes the typed digits replace the 10 instead of being added to it.
    within->selectAll();
    QTest::keyClicks(within, "200");
    // At 200 days the row with 137 left becomes due soon, while the one with 229 stays OK.
    EXPECT_EQ(Column(frmDueOverview::ColStatus),
              (Texts{"Overdue", "Due soon", "Due soon", "Due soon", "Due soon", "Due soon", "OK",
                     "No due date"}));
    EXPECT_EQ(Background(5), kDueSoon);
    // The filter sees the status as it now is.
    QTest::keyClicks(form_->findChild<QLineEdit*>("txtFilter"), "ok");
    // The 99042 calibration file was OK at 30 days and is due soon at 200. If the filter used the
    // earlier status, that row would be found here as well.
    EXPECT_EQ(Column(frmDueOverview::ColSerial), Texts{"300"});
}

// Selecting a standard shows the stations whose records name it, with each
// record's own due date, and the in-date spares of its model that no station
// uses, due beyond the chosen days.
TEST_F(DueOverviewTest, ImpactPanelShowsTheStationsAStandardAffectsAndItsSpares) {
    tmp_.Write("cal/PW20A/SN20001", CalFile("PW20A", "SPARE1", "20240101", "20250101"));
    // Due on 10 June, 24 days ahead: too near to count as a spare at 30 days, but far enough at
    // 10.
    tmp_.Write("cal/PW20A/SN20002", CalFile("PW20A", "SPARE2", "20240101", "20240610"));
    // In date for long enough, but BENCH3 names it below, so it must never be offered as a spare.
    tmp_.Write("cal/PW20A/SN20003", CalFile("PW20A", "USED", "20240101", "20250301"));
    tmp_.Write("st/BENCH3/PW20A", StationRecordFile("PW20A", "USED", "1 MAR 2025"));
    // Replaces the record written in SetUp. Its due date now differs from that of BENCH1 and of
    // the calibration file, which shows that the panel takes the date from each record.
    tmp_.Write("st/BENCH2/PW20A", StationRecordFile("PW20A", "2702A12345", "20 MAY 2024"));
    Open();
    EXPECT_EQ(Label("lblImpact"), "Select a standard to see the stations that use it.");

    // The source is needed: the BENCH2 record, with 3 days left, now stands above the calibration
    // file that has the same serial number.
    Click(RowOf("2702A12345", kFile));
    EXPECT_EQ(Label("lblImpact"), "PW20A 2702A12345 is named by 2 station records:");
    EXPECT_EQ(Tree("twImpactStations"),
              (Texts{"BENCH1 | 2024-06-01 | 15 | Due soon", "BENCH2 | 2024-05-20 | 3 | Due soon"}));
    EXPECT_EQ(Label("lblSpares"),
              "Spares of PW20A that no station uses, due in more than 30 days:");
    EXPECT_EQ(Tree("twSpares"), Texts{"SPARE1 | 2025-01-01 | 229"});

    // Fewer days ahead: the nearer spare serves too, the furthest first.
    form_->findChild<QSpinBox*>("udWithin")->setValue(10);
    EXPECT_EQ(Tree("twSpares"), (Texts{"SPARE1 | 2025-01-01 | 229", "SPARE2 | 2024-06-10 | 24"}));

    // A station record's row shows the standard it names.
    Click(RowOf("99042", kRecord));
    EXPECT_EQ(Label("lblImpact"), "AT50H 99042 is named by 1 station record:");
    // The spinner is still at 10, so 15 days left is OK here, though the same date was due soon
    // above. The date is the record's own, not the 1 October of the calibration file.
    EXPECT_EQ(Tree("twImpactStations"), Texts{"BENCH1 | 2024-06-01 | 15 | OK"});
    EXPECT_EQ(Label("lblSpares"),
              "No spare AT50H that no station uses is due in more than 10 days.");
    EXPECT_TRUE(Tree("twSpares").empty());

    Click(RowOf("300"));
    EXPECT_EQ(Label("lblImpact"), "No station record names CS300A 300.");
}

TEST_F(DueOverviewTest, DoubleClickOpensTheEditorAndTheListIsReadAgain) {
    Open();
    std::string opened;
    // The handler has to be in place before the double-click, since the editor is modal and
    // DoubleClick returns only after the handler has closed it.
    WhenModal modal([this, &opened](QWidget* editor) {
        // The editor holds the row's file.
        opened = static_cast<CalEditorBase*>(editor)->Context().Path();
        // Someone saves a new due date while the editor is open.
        tmp_.Write("cal/PW20A/SN12345", CalFile("PW20A", "2702A12345", "20230601", "20240520"));
        editor->close();
    });
    DoubleClick(RowOf("2702A12345"));
    // The test does not call Refresh. Closing the editor must start the reading, and this only
    // waits for its end.
    form_->WaitForListing();
    EXPECT_EQ(modal.seen, Texts{"frmCalDataInput"});
    EXPECT_EQ(opened, tmp_ / "cal/PW20A/SN12345");
    // The row is looked up again because the new due date can move it. 20 May is 3 days ahead,
    // where the list showed 15 before.
    const int row = RowOf("2702A12345", kFile);
    EXPECT_EQ(Grid()->model()->index(row, frmDueOverview::ColDueDate).data().toString(),
              "2024-05-20");
    EXPECT_EQ(Grid()->model()->index(row, frmDueOverview::ColDaysLeft).data().toString(), "3");

    // A capacitor set opens in the tabbed editor.
    DoubleClick(RowOf("300"));
    form_->WaitForListing();
    EXPECT_EQ(modal.seen, (Texts{"frmCalDataInput", "frmCalDataTabInput"}));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(DueOverviewTest, EnterOpensTheSelectedRowAsADoubleClickDoes) {
    Open();
    std::vector<std::string> opened;
    WhenModal modal([&opened](QWidget* editor) {
        opened.push_back(static_cast<CalEditorBase*>(editor)->Context().Path());
        editor->close();
    });
    // Without a source this finds the calibration file's row, which stands first among the rows
    // with 15 days left.
    Click(RowOf("2702A12345"));
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Return);
    form_->WaitForListing();
    Click(RowOf("300"));
    Grid()->setFocus();
    // The Enter key of the keypad is a different key code from Return, so each is tried once.
    QTest::keyClick(Grid(), Qt::Key_Enter, Qt::KeypadModifier);
    form_->WaitForListing();
    EXPECT_EQ(opened, (Texts{tmp_ / "cal/PW20A/SN12345", tmp_ / "cal/CS300A/SN00300"}));
    // Enter in the filter box opens nothing.
    form_->findChild<QLineEdit*>("txtFilter")->setFocus();
    QTest::keyClick(form_->findChild<QLineEdit*>("txtFilter"), Qt::Key_Return);
    // Still the two paths from before, so Return in the filter box opened no third editor.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(dialogs_.messages().empty());
}

// A row without an editor says why instead of doing nothing.
TEST_F(DueOverviewTest, DoubleClickOnARowWithoutAnEditorSaysWhy) {
    tmp_.Write("cal/KT500A/SN00001", "QX KT500A\r\n00001\r\n15MAR2025\r\n");
    tmp_.Write("cal/XY123/SN00001", CalFile("XY123", "X1", "20240101", "20260101"));
    Open();
    // One answer for each of the three double-clicks below; each is expected to end in one message
    // box.
    for (int i = 0; i < 3; ++i) {
        dialogs_.AnswerMessage(platform::MsgAnswer::Ok);
    }
    // Expected never to run. Should an editor open after all, this closes it, so the test fails at
    // the check below instead of waiting for ever.
    WhenModal modal([](QWidget* w) { w->close(); });
    DoubleClick(RowOf("00001"));
    DoubleClick(RowOf("X1"));
    DoubleClick(RowOf("99042", kRecord));
    EXPECT_TRUE(modal.seen.empty());
    ASSERT_EQ(dialogs_.messages().size(), 3u);
    EXPECT_EQ(dialogs_.messages()[0].text,
              "KT500A is a kit: its data files are imported with the kit, not edited, so there "
              "is no editor for them.");
    EXPECT_EQ(dialogs_.messages()[1].text,
              "The program does not know the model XY123, so it has no editor for its files.");
    EXPECT_EQ(dialogs_.messages()[2].text,
              "This row is the station record AT50H of the station BENCH1. Station records are "
              "edited in the station list, not here.");
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(DueOverviewTest, ExportStartsInTheFolderOfTheLastExportAlsoInTheNextRun) {
    // The folders must exist, because these exports really write their files.
    tmp_.MakeFolder("reports/may");
    tmp_.MakeFolder("reports/june");
    Open();
    dialogs_.AnswerSaveFile(tmp_ / "reports/may/due.csv");
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    dialogs_.AnswerSaveFile("");  // cancelled: the folder stays
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    dialogs_.AnswerSaveFile(tmp_ / "reports/june/due.csv");
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    form_.reset();
    // Drops what is remembered in memory, so the folder the new window starts in has to come from
    // the saved state.
    ForgetLastFoldersForTests();  // the program started again
    Open();
    // Cancelling is enough here, as only the folder the dialog starts in is of interest.
    dialogs_.AnswerSaveFile("");
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    std::vector<std::string> started;
    for (const platform::SaveFileRequest& r : dialogs_.saveRequests()) {
        started.push_back(r.initialDir);
    }
    // The first export has no earlier folder and starts in the home folder. The second starts in
    // may and is cancelled, so the third starts there as well; it goes to june, which the new run
    // then offers.
    EXPECT_EQ(started, (std::vector<std::string>{platform::HomeFolder(), tmp_ / "reports/may",
                                                 tmp_ / "reports/may", tmp_ / "reports/june"}));
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(DueOverviewTest, ExportWritesTheShownRowsAsCsv) {
    Open();
    // The text stands in the problem of the AT50H record. The row of the file SN00042 itself does
    // not match, since none of its columns shows the file name, so the export holds one row.
    QTest::keyClicks(form_->findChild<QLineEdit*>("txtFilter"), "sn00042");
    const std::string out = tmp_ / "due.csv";
    dialogs_.AnswerSaveFile(out);
    QTest::mouseClick(form_->findChild<QPushButton*>("btnExportCsv"), Qt::LeftButton);
    // The empty field after 99042 is the calibration date, which a station record does not have.
    // Columns come in the grid's order and lines end in CR LF.
    EXPECT_EQ(testsupport::ReadBytes(out),
              "Model,Serial number,Calibration date,Due date,Days left,Status,Stations,Source,"
              "Problem\r\n"
              "AT50H,99042,,2024-06-01,15,Due soon,BENCH1,Station record,due date 2024-06-01 "
              "differs from 2024-10-01 in its calibration file SN00042\r\n");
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
    // The one message is from the failed write, so the cancelled dialog before it said nothing.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const platform::MessageRequest& m = dialogs_.messages()[0];
    // The sentence has 31 characters, and the 32nd is the carriage return that ends its line. What
    // follows is not compared.
    EXPECT_EQ(m.text.substr(0, 32), "The list could not be exported.\r");
    EXPECT_EQ(m.title, "Norvale Vantrel");
    EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(testsupport::Exists(tmp_ / "missing/due.csv"));
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

// Reading again while a reading is going on replaces it; closing the window
// meanwhile stops it.
TEST_F(DueOverviewTest, ANewReadingReplacesOneGoingOn) {
    form_ = std::make_unique<frmDueOverview>();
    form_->Refresh();
    // No event has been processed since Refresh, so the reading must count as going on from the
    // moment it is asked for.
    EXPECT_TRUE(form_->IsListing());
    form_->Refresh();
    form_->WaitForListing();
    EXPECT_FALSE(form_->IsListing());
    // Eight and not sixteen: nothing from the reading that was replaced may be added to the rows
    // of the second.
    EXPECT_EQ(Column(frmDueOverview::ColSerial).size(), 8u);
    form_->Refresh();
    // The window is destroyed in the middle of a reading and has to take back its wait cursor on
    // the way out, as nothing else would.
    form_.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The overview lists the folders the main window shows, read as Start reads
// them ("~" is the home folder), not those of the last Start.
TEST_F(DueOverviewTest, TheMainWindowsOverviewMenuListsTheFoldersItShows) {
    testsupport::TempDir home;
    home.Write("labcal/PW20A/SN00001", CalFile("PW20A", "H1", "20230101", "20250101"));
    // HOME is set before the main window is built, so a path starting with the tilde leads into
    // this test's own folder.
    const testsupport::ScopedEnv homeVariable("HOME", home.path());
    frmMain main;
    QMenu* menu = main.menuBar()->findChild<QMenu*>("mnuOverview");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(WithoutMnemonic(menu->title()).toStdString(), "Overview");
    auto* entry = main.findChild<QAction*>("mnuCalibrationDue");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(WithoutMnemonic(entry->text()).toStdString(), "Calibration Due...");
    EXPECT_EQ(WithoutMnemonic(main.findChild<QAction*>("mnuExit")->text()).toStdString(), "Exit");
    // The folders are only typed in and Start is not pressed, so the overview has to take them
    // from the boxes.
    main.findChild<QLineEdit*>("txtCalibrationDir")->setText(QStringLiteral("~/labcal"));
    main.findChild<QLineEdit*>("txtStationDir")->setText(QString::fromStdString(tmp_ / "st"));

    std::vector<std::string> seen;
    WhenModal modal([&seen](QWidget* window) {
        auto* overview = static_cast<frmDueOverview*>(window);
        // This runs while trigger() below is still waiting for the modal overview. The rows are
        // therefore collected here and compared after the window has closed.
        overview->WaitForListing();
        seen.push_back(overview->findChild<QLabel*>("lblFolders")->text().toStdString());
        const QAbstractItemModel* m = overview->findChild<QTableView*>("grdDue")->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            seen.push_back(m->index(r, frmDueOverview::ColSerial).data().toString().toStdString());
        }
        overview->close();
    });
    entry->trigger();
    EXPECT_EQ(modal.seen, Texts{"frmDueOverview"});
    // The label comes first, then the serial numbers by days left: three records at 15 days and H1
    // at 229. None of the calibration files from SetUp may appear, which shows that the typed
    // folder was read.
    EXPECT_EQ(seen, (Texts{"Calibration data: " + (home / "labcal") +
                               "     Station data: " + (tmp_ / "st"),
                           "99042", "2702A12345", "2702A12345", "H1"}));
    // They are the working folders now, as after Start: the editors it
    // opens write inside them.
    EXPECT_EQ(gCalibrationDir, home / "labcal");
    EXPECT_EQ(gStationDir, tmp_ / "st");
}

}  // namespace
