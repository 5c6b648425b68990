// SPDX-License-Identifier: GPL-3.0-or-later
// The tools both editors give their table, driven through the real windows:
// the curve plot (read from the chart's series), the table checks, the undo
// history, copy and paste, "Value at" and the plot's export.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QXYSeries>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/TableTools.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "platform/TextFile.h"
#include "support/GridRows.h"
#include "support/ui_EditorWindow.h"
#include "widgets/CurvePlot.h"
#include "widgets/frmInput.h"

using platform::MsgAnswer;

namespace {

// Builds one data row: the frequency, the factor, then four columns fixed at 0.0. The caller pads
// both arguments, so the rows line up as they do in a file.
std::string Pw(const std::string& f, const std::string& factor) {
    return "*" + f + ":    " + factor + "     :    0.0    :     0.0    :    0.0    :     0.0  ";
}

// 50 MHz 100.0, 1000 98.0, 2000 95.0, 3000 92.0 (bent: half of 3.5 past
// the line through 2000 and 4000 is 1.75), 4000 96.0.
std::string Pw20a() {
    // The header values come back in the tests below: the serial number in the exported plot's
    // file name, "C-7" in txtCalNo, "annual" in txtComment and the due date as JUN. Changing one
    // here breaks those expectations.
    return platform::JoinCrLf(testsupport::Concat(
        testsupport::HeaderLines("PW20A", "2702A12345", "20230601", "C-7", "20240601", "annual"),
        {"!", "!", Pw("      50", "100.0"), Pw("    1000", " 98.0"), Pw("    2000", " 95.0"),
         Pw("    3000", " 92.0"), Pw("    4000", " 96.0"), "!End"}));
}

// Two settings with two frequencies each, given in Hz with an exponent. The plot shows them in
// MHz, so 5.00E07 is expected back as 50.
std::string At50h() {
    return platform::JoinCrLf(testsupport::Concat(
        testsupport::HeaderLines("AT50H", "99042", "20230601", "C-7", "20240601", ""),
        {"!", "* 10  :   5.00E07   :  10.0123", "* 10  :   1.00E09   :  10.0456",
         "* 20  :   5.00E07   :  20.0000", "* 20  :   1.00E09   :  20.1000", "!End"}));
}

// Every series of the plot with that object name, as "x:y" points.
std::vector<std::vector<std::string>> Series(CurvePlot* plot, const char* name) {
    // The result has one inner list per visible series, in the chart's order. An expected empty P
    // therefore means that no such series is drawn, not that one is drawn without points.
    std::vector<std::vector<std::string>> out;
    for (QAbstractSeries* s : plot->chart()->series()) {
        // A hidden series is kept for later and not drawn.
        if (s->objectName() != QLatin1String(name) || !s->isVisible()) {
            continue;
        }
        auto* xy = qobject_cast<QXYSeries*>(s);
        std::vector<std::string> points;
        for (const QPointF& p : xy->points()) {
            // QString::number keeps six significant digits. That is enough for 10.0123 and hides
            // the rounding noise of a computed value, so a deviation worked out from 10.00012
            // compares as plain "12".
            points.push_back(QString::number(p.x()).toStdString() + ":" +
                             QString::number(p.y()).toStdString());
        }
        out.push_back(points);
    }
    return out;
}

// Puts back the clipboard's text and the source of previous calibrations.
class ScopedClipboard {
public:
    // Takes the text when constructed and writes it back when destroyed. A test declares it as its
    // first local, so it is destroyed after the test's other locals. Formats other than text are
    // not kept.
    ScopedClipboard() : text_(QApplication::clipboard()->text()) {}
    ~ScopedClipboard() { QApplication::clipboard()->setText(text_); }

private:
    QString text_;
};

// Holds one open editor at a time and reaches its widgets by object name, as the tests have no
// access to the window's members. The helpers send keys and clicks to the real widgets, so what a
// test checks has passed through the window's own signal handling.
class TableToolsTest : public testsupport::EditorWindowTest {
protected:
    // Puts up one calibration file with the given bytes and opens entry 0 of the list. The
    // reference stays valid until the next Open, OpenNew or reset of form_, which destroys the
    // window. On a second call the new editor is built before the old one goes.
    template <class Editor>
    Editor& Open(const std::string& model, const std::string& bytes,
                 const std::string& name = "SN00001") {
        ListOne(model, name, bytes);
        auto form = OpenEditor<Editor>(0, model);
        Editor& ref = *form;
        form_ = std::move(form);
        return ref;
    }
    // Starts an editor on new data: the model's folder is made without a file in it, and
    // kNewCalData takes the place of a list index.
    template <class Editor>
    Editor& OpenNew(const std::string& model) {
        tmp_.MakeFolder("cal/" + model);
        auto form = OpenEditor<Editor>(kNewCalData, model);
        Editor& ref = *form;
        form_ = std::move(form);
        return ref;
    }

    // Searches the whole widget tree by type and object name. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value; after a failure the null pointer
    // still goes back to the caller.
    template <class T>
    T* Child(const char* name) const {
        T* w = form_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TableGrid* Grid() const { return form_->Grid(); }
    TableTools* Tools() const { return form_->Tools(); }
    CurvePlot* Plot() const { return Tools()->Plot(); }
    // The table as text, one string per row with the cells joined by "|", such as "50|100.0". The
    // first entry is grid row 1, so entry n is grid row n + 1.
    std::vector<std::string> Rows() const { return testsupport::GridText(*Grid(), 1); }

    // Types as a user does: the first character goes to the grid, which opens the cell's text box,
    // the rest goes into that box, and Return commits the value. Sending all the keys to the grid
    // would bypass the box that has the focus by then.
    void TypeInGrid(int row, int col, const QString& keys) const {
        Grid()->SetCurrentCell(row, col);
        Grid()->setFocus();
        QTest::keyClicks(Grid(), keys.left(1));
        QTest::keyClicks(Child<QLineEdit>("txtCell"), keys.mid(1));
        QTest::keyClick(Child<QLineEdit>("txtCell"), Qt::Key_Return);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const {
        // A point dialog just closed leaves no window active on the offscreen
        // platform; a desktop gives the editor back its activation.
        if (QApplication::activeWindow() != form_.get()) {
            QApplication::setActiveWindow(form_.get());
        }
        // The key goes to whatever has the focus, so a shortcut takes the same way as for a user,
        // through a text box if one is active. With no focus at all the window itself gets it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : form_.get(), key, modifiers);
    }
    // Has to be called before the click that opens the dialog. The click does not return until the
    // dialog is closed, and the zero timer fires inside the dialog's own event loop.
    void AnswerPointDialog(const QString& text, const QString& unit) {
        // The strings are captured by value, since this function has returned long before the
        // timer runs the lambda.
        QTimer::singleShot(0, [text, unit] {
            auto* dialog = qobject_cast<frmInput*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->txtText->setText(text);
            dialog->cmbUnit->setCurrentText(unit);
            dialog->btnOk->click();
        });
    }
    // The lines of the check list in the order shown. A table without findings is not an empty
    // list here: it gives the single line "No findings".
    std::vector<std::string> Findings() const {
        std::vector<std::string> out;
        QListWidget* list = Tools()->Checks();
        for (int i = 0; i < list->count(); ++i) {
            out.push_back(list->item(i)->text().toStdString());
        }
        return out;
    }

    // Owns the open editor through the base class; the tests of the tabbed editor cast it back to
    // reach its tabs. As a member of the derived fixture it is destroyed before the inherited
    // ones, such as the scripted dialogs.
    std::unique_ptr<CalEditorBase> form_;
};

TEST_F(TableToolsTest, SensorPlotFollowsLoadEditAddAndDelete) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    using P = std::vector<std::vector<std::string>>;
    // The one line holds the table's five points in row order, with x in MHz and y in percent.
    EXPECT_EQ(Series(Plot(), "line"), (P{{"50:100", "1000:98", "2000:95", "3000:92", "4000:96"}}));
    // The reference series marks the first point of the table, here 50 MHz.
    EXPECT_EQ(Series(Plot(), "reference"), (P{{"50:100"}}));
    // The bend at 3000 MHz flags the stretches on both sides of it.
    EXPECT_EQ(Series(Plot(), "flagged"), (P{{"2000:95", "3000:92"}, {"3000:92", "4000:96"}}));

    // Straightened at 3000 MHz, the curve now bends at 2000 MHz: half of
    // 1.75 off the line through 1000 and 3000 MHz.
    TypeInGrid(4, 1, "95.5");
    // Shows that the edit was committed before the plot is compared, so a failure below is the
    // plot's and not the typing's.
    EXPECT_EQ(Grid()->TextMatrix(4, 1), "95.5");
    EXPECT_EQ(Series(Plot(), "line"),
              (P{{"50:100", "1000:98", "2000:95", "3000:95.5", "4000:96"}}));
    // At 2000 MHz the line through 98 and 95.5 gives 96.75, which is 1.75 above the 95 in the
    // table; half of that, 0.875, is over the limit of 0.5. At 3000 MHz the line through 95 and 96
    // gives exactly 95.5, so nothing is flagged there any more.
    EXPECT_EQ(Series(Plot(), "flagged"), (P{{"1000:98", "2000:95"}, {"2000:95", "3000:95.5"}}));

    AnswerPointDialog(QStringLiteral("2.5"), QStringLiteral("GHz"));
    Child<QPushButton>("btnAddPoint")->click();
    // 2.5 GHz is converted to 2500 MHz and sorted in between its neighbours. The new point starts
    // at 100 rather than at the interpolated value.
    EXPECT_EQ(Series(Plot(), "line"),
              (P{{"50:100", "1000:98", "2000:95", "2500:100", "3000:95.5", "4000:96"}}));

    Grid()->SetCurrentCell(2, 1);
    // The answer is queued before the click because the delete button asks for confirmation while
    // the click is still being handled.
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Child<QPushButton>("btnDeletePoint")->click();
    // Row 2 was the 1000 MHz point. The line now runs straight from 50 to 2000 MHz, and the point
    // added before is still there.
    EXPECT_EQ(Series(Plot(), "line"),
              (P{{"50:100", "2000:95", "2500:100", "3000:95.5", "4000:96"}}));
}

// The table's four rows are split by setting, so the curve does not run from the last frequency of
// 10 dB back to the first of 20 dB.
TEST_F(TableToolsTest, AttenuatorDrawsOneLinePerSetting) {
    Open<frmCalDataInput>("AT50H", At50h());
    using P = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Series(Plot(), "line"), (P{{"50:10.0123", "1000:10.0456"}, {"50:20", "1000:20.1"}}));
    // The object name "line" tells a series' role and is the same for both; the series name is the
    // legend text and carries the setting. That is why the search uses one and the check the
    // other.
    std::vector<std::string> names;
    for (QAbstractSeries* s : Plot()->chart()->series()) {
        if (s->objectName() == QLatin1String("line")) {
            names.push_back(s->name().toStdString());
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"10 dB", "20 dB"}));
}

TEST_F(TableToolsTest, ManyLegendEntriesStandInAColumnBesideThePlot) {
    // Two settings share a row below the plot; six would cut every name
    // there ("10...", "100..." alike), so they stand on the right.
    Open<frmCalDataInput>("AT50H", At50h());
    EXPECT_EQ(Plot()->chart()->legend()->alignment(), Qt::AlignBottom);
    // Two rows per setting, for example 70.0100 at 50 MHz and 70.0400 at 1 GHz. The values hardly
    // matter; the six distinct settings make six legend entries.
    std::vector<std::string> rows;
    for (const char* setting : {"10", "20", "30", "40", "70", "100"}) {
        rows.push_back(std::string("* ") + setting + "  :   5.00E07   :  " + setting + ".0100");
        rows.push_back(std::string("* ") + setting + "  :   1.00E09   :  " + setting + ".0400");
    }
    std::vector<std::string> lines =
        testsupport::HeaderLines("AT50H", "99043", "20230601", "C-7", "20240601", "");
    lines.push_back("!");
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.push_back("!End");
    // This replaces the window opened above, so the legend checked next belongs to the six
    // settings.
    Open<frmCalDataInput>("AT50H", platform::JoinCrLf(lines), "SN99043");
    EXPECT_EQ(Plot()->chart()->legend()->alignment(), Qt::AlignRight);
    // With tooltips on, a name that is still cut can be read by pointing at it.
    EXPECT_TRUE(Plot()->chart()->legend()->showToolTips());
}

TEST_F(TableToolsTest, TabbedPlotShowsThePageSelectedWithErrorBars) {
    OpenNew<frmCalDataTabInput>("CS300A");
    // Tabs() and CurrentPage() are used through the tabbed editor's own type. The cast holds
    // because OpenNew has just stored an object of that type.
    auto& form = static_cast<frmCalDataTabInput&>(*form_);
    // CS302A is 10 pF: 10.00012 pF with 5 ppm is 12 ppm +-5.
    form.Tabs()->setCurrentIndex(1);
    // The plot of this page shows the deviation from nominal, not the value: (10.00012 - 10) / 10
    // is 0.000012, which is 12 ppm.
    TypeInGrid(4, 1, "10.00012");
    Grid()->SetCurrentCell(4, 2);
    Grid()->setFocus();
    // TypeInGrid does not fit here, because it commits straight after the typing. The unit has to
    // be picked while the cell is still being edited, and the Return after that commits number and
    // unit together.
    QTest::keyClicks(Grid(), "5");
    Child<QComboBox>("txtCellCmb")->setCurrentText(QStringLiteral("ppm"));
    QTest::keyClick(Child<QLineEdit>("txtCell"), Qt::Key_Return);
    ASSERT_EQ(Grid()->TextMatrix(4, 2), "5 ppm");
    const auto line = Series(Plot(), "line");
    ASSERT_EQ(line.size(), 1u);
    // Checked with ASSERT because the next line indexes the list. Grid row 4 is element 3, as the
    // rows count from 1.
    ASSERT_EQ(line[0].size(), 8u);
    EXPECT_EQ(line[0][3], "1000:12");
    const auto bars = Series(Plot(), "errorbar");
    // An uncertainty of 0 draws no bar, so the one just typed is the only one. It runs from 12 - 5
    // = 7 to 12 + 5 = 17.
    ASSERT_EQ(bars.size(), 1u) << "the template's other uncertainties are 0";
    EXPECT_EQ(bars[0], (std::vector<std::string>{"1000:7", "1000:17"}));

    // Another page, and back: the plot follows the tab.
    form.Tabs()->setCurrentIndex(0);
    // The first page still has its nominal values, so its deviation at the same x is 0. A plot
    // left on the other page would show 12.
    EXPECT_EQ(Series(Plot(), "line")[0][3], "1000:0");
    form.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Series(Plot(), "line")[0][3], "1000:12");
}

TEST_F(TableToolsTest, ThePlotHasDrawnItsCurve) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    // Lets the window lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    const QImage image = Plot()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The curve's colour, drawn by the chart (not a widget's background).
    const QColor curve(0x1f, 0x4e, 0x9e);
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels and counts the pixel if the sum is
            // below 12. Differences of 3, 4 and 4 count, 4, 4 and 4 do not. The tolerance lets
            // slightly blended pixels of a smoothed line count too.
            found += std::abs(c.red() - curve.red()) + std::abs(c.green() - curve.green()) +
                                 std::abs(c.blue() - curve.blue()) <
                             12
                         ? 1
                         : 0;
        }
    }
    // The threshold asks for a real stretch of curve; a few pixels that happen to have a similar
    // colour do not pass.
    EXPECT_GT(found, 50);
}

TEST_F(TableToolsTest, ClickingAPointSelectsItsCell) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    // The chart needs its final size first, or the position computed below would not be where the
    // point is drawn.
    QApplication::processEvents();
    QXYSeries* line = nullptr;
    for (QAbstractSeries* s : Plot()->chart()->series()) {
        if (s->objectName() == QLatin1String("line")) {
            line = qobject_cast<QXYSeries*>(s);
        }
    }
    ASSERT_NE(line, nullptr);
    // The click position takes two steps: from the point's values to a place on the chart, then
    // from the scene to a pixel of the view. The click goes to the viewport because that is where
    // a graphics view receives its mouse events.
    const QPointF at = Plot()->chart()->mapToPosition(QPointF(3000, 92), line);
    QTest::mouseClick(Plot()->viewport(), Qt::LeftButton, {}, Plot()->mapFromScene(at));
    // 3000 MHz is the fourth point, and the data starts at grid row 1. The column selected is the
    // factor's, the value drawn, and not the frequency's.
    EXPECT_EQ(Grid()->CurrentRow(), 4);
    EXPECT_EQ(Grid()->CurrentCol(), 1);
}

// The history keeps the version OK replaces; opened again, the plot draws
// it as the previous calibration.
TEST_F(TableToolsTest, PreviousCalibrationFromTheHistoryIsASecondSeries) {
    using P = std::vector<std::vector<std::string>>;
    // The file OK writes for the serial number 2702A12345.
    Open<frmCalDataInput>("PW20A", Pw20a(), "SN12345");
    EXPECT_EQ(Series(Plot(), "previous"), P{}) << "no history yet";
    // The edit makes the saved version differ from the loaded one, so the two series can be told
    // apart after reopening.
    TypeInGrid(4, 1, "95.5");
    Child<QPushButton>("btnOk")->click();
    ASSERT_TRUE(form_->Saved());

    // The first window is closed and the list read again from the folder, so the second editor
    // starts from what is on disk and not from anything left in memory.
    form_.reset();
    gCalList = ListCalFiles(CalPath("PW20A"));
    // The replaced version is kept, but it does not show up in the list as a calibration of its
    // own.
    ASSERT_EQ(gCalList.size(), 1u);
    form_ = OpenEditor<frmCalDataInput>(0, "PW20A");
    // The previous series has the 92 of the file as first loaded, while the line below has the
    // 95.5 that OK saved.
    EXPECT_EQ(Series(Plot(), "previous"),
              (P{{"50:100", "1000:98", "2000:95", "3000:92", "4000:96"}}));
    EXPECT_EQ(Series(Plot(), "line"),
              (P{{"50:100", "1000:98", "2000:95", "3000:95.5", "4000:96"}}));
}

TEST_F(TableToolsTest, ChecksFollowTheTableSelectTheirCellAndNeverBlockOk) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    const std::vector<std::string> bent = {
        "row 4: interpolation may be off by up to 1.75 percentage points (limit 0.5) near 3000 "
        "MHz: add a point between 2000 MHz and 3000 MHz",
        "row 4: interpolation may be off by up to 1.75 percentage points (limit 0.5) near 3000 "
        "MHz: add a point between 3000 MHz and 4000 MHz"};
    // One bend gives two findings, one for the stretch on each side of 3000 MHz. The row named is
    // that of the bent point.
    EXPECT_EQ(Findings(), bent);
    // The limit the user sets.
    Child<QDoubleSpinBox>("spnInterpolationLimit")->setValue(2.0);
    // 1.75 is below the new limit of 2.0, so both findings go without any change to the table.
    EXPECT_EQ(Findings(), (std::vector<std::string>{"No findings"}));
    Child<QDoubleSpinBox>("spnInterpolationLimit")->setValue(0.5);
    EXPECT_EQ(Findings(), bent);

    // A value typed that is out of range shows at once.
    TypeInGrid(2, 1, "250");
    // Only the first finding is compared: 250 at 1000 MHz also bends the curve, which adds
    // interpolation findings after this one.
    EXPECT_EQ(Findings().front(), "row 2: calibration factor 250.0 % is outside (0, 200] %");
    // Moves the selection to another cell first; otherwise the checks after the click would hold
    // even if the click did nothing.
    Grid()->SetCurrentCell(1, 0);
    QListWidget* list = Tools()->Checks();
    // Emits the list's signal directly, which does not depend on where the item is drawn.
    list->itemClicked(list->item(0));
    EXPECT_EQ(Grid()->CurrentRow(), 2);
    EXPECT_EQ(Grid()->CurrentCol(), 1);

    // OK saves all the same, without a word.
    dialogs_.Clear();
    // The table still holds the 250, so the save goes ahead with a finding in the list.
    Child<QPushButton>("btnOk")->click();
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_TRUE(form_->Saved());
}

TEST_F(TableToolsTest, ValueAtAFrequencyTypedWithOrWithoutAUnit) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    auto* box = Child<QLineEdit>("txtValueAt");
    auto* value = Child<QLabel>("lblValue");
    // Pairs of typed text and expected label. A number without a unit is read as Hz. A frequency
    // that is in the table shows its value as the cell does, an interpolated one shows more
    // decimals, and past the last point the end value is held. In "2,45 GHz" the number ends at
    // the comma and the rest is taken for the unit.
    const std::vector<std::pair<const char*, const char*>> cases = {
        // 95 + (92 - 95) * 450 / 1000
        {"2.45 GHz", "93.65 %  (2450 MHz: between 2000 MHz and 3000 MHz)"},
        {"2450 MHz", "93.65 %  (2450 MHz: between 2000 MHz and 3000 MHz)"},
        {"2450000000", "93.65 %  (2450 MHz: between 2000 MHz and 3000 MHz)"},
        {"1 GHz", "98.0 %  (1000 MHz: the point of row 2)"},
        {"6 GHz", "96.0 %  (6000 MHz: outside the table: the value at 4000 MHz)"},
        {"2,45 GHz",
         "\"2,45 GHz\" is not a frequency: the unit ,45 GHz is none of Hz, kHz, MHz, GHz"},
    };
    for (const auto& [typed, shown] : cases) {
        // Setting the text is enough to update the label; no Return is sent.
        box->setText(QString::fromLatin1(typed));
        EXPECT_EQ(value->text().toStdString(), shown) << typed;
    }
    // The value follows the table.
    box->setText(QStringLiteral("2.5 GHz"));
    // Changes the 3000 MHz point from 92 to 96 and leaves the box alone. Halfway between 95 and 96
    // is 95.5, so the label has to be worked out again from the table.
    TypeInGrid(4, 1, "96");
    EXPECT_EQ(value->text().toStdString(), "95.5 %  (2500 MHz: between 2000 MHz and 3000 MHz)");
}

TEST_F(TableToolsTest, ValueAtAnAttenuatorSetting) {
    Open<frmCalDataInput>("AT50H", At50h());
    auto* setting = Child<QComboBox>("cmbValueSetting");
    // The table has four rows but two settings, and the box lists each setting once.
    ASSERT_EQ(setting->count(), 2);
    EXPECT_EQ(setting->itemText(1), "20 dB");
    // 525 MHz lies exactly halfway between 50 and 1000 MHz. The setting is changed after the
    // frequency was entered, so the label must follow the box too; at 10 dB it would read about
    // 10.029.
    Child<QLineEdit>("txtValueAt")->setText(QStringLiteral("525 MHz"));
    setting->setCurrentIndex(1);
    // 20 + 0.1 * 475 / 950
    EXPECT_EQ(Child<QLabel>("lblValue")->text().toStdString(),
              "20.0500 dB  (525 MHz: between 50 MHz and 1 GHz)");
}

// Every kind of change goes back with Ctrl+Z and comes again with
// Ctrl+Shift+Z or Ctrl+Y.
TEST_F(TableToolsTest, UndoAndRedoEachKindOfChangeOfTheSingleTable) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    const std::vector<std::string> loaded = Rows();
    QUndoStack* undo = Tools()->UndoStack();

    // A change to make and the name its undo step must carry. The lambdas capture by reference and
    // run inside this test, while everything they use is alive.
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"Edit row 3, Calibration factor[%]", [&] { TypeInGrid(3, 1, "94.4"); }},
        {"Add the point 2500.00 MHz",
         [&] {
             AnswerPointDialog(QStringLiteral("2500"), QStringLiteral("MHz"));
             Child<QPushButton>("btnAddPoint")->click();
         }},
        {"Delete the point 50 MHz",
         [&] {
             Grid()->SetCurrentCell(1, 1);
             dialogs_.AnswerMessage(MsgAnswer::Yes);
             Child<QPushButton>("btnDeletePoint")->click();
         }},
    };
    // Each round starts and ends with the table as loaded, so the changes do not build on each
    // other and one expected state serves them all.
    for (const Change& c : changes) {
        c.make();
        const std::vector<std::string> changed = Rows();
        // Without this a change that did nothing would pass the undo checks below.
        ASSERT_NE(changed, loaded) << c.what;
        EXPECT_EQ(undo->undoText().toStdString(), c.what);
        EXPECT_EQ(Child<QToolButton>("btnUndo")->toolTip().toStdString(),
                  std::string("Undo: ") + c.what);
        Key(Qt::Key_Z);
        EXPECT_EQ(Rows(), loaded) << c.what;
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Rows(), changed) << c.what;
        // Takes the change back once more so that Ctrl+Y has something to redo; the round before
        // tested the other redo key.
        Key(Qt::Key_Z);
        Key(Qt::Key_Y);
        EXPECT_EQ(Rows(), changed) << c.what;
        Key(Qt::Key_Z);
        EXPECT_EQ(Rows(), loaded) << c.what;
    }

    // A header box: one step when it is left.
    auto* calNo = Child<QLineEdit>("txtCalNo");
    calNo->setFocus();
    // Selects the old number so that the typing replaces it instead of adding to it.
    calNo->selectAll();
    QTest::keyClicks(calNo, "C-8");
    // Moving the focus away ends the edit. The three keys typed become one step, which is recorded
    // at this moment.
    Grid()->setFocus();
    EXPECT_EQ(undo->undoText().toStdString(), "Edit the calibration number");
    Child<QToolButton>("btnUndo")->click();
    EXPECT_EQ(calNo->text(), "C-7");
    Child<QToolButton>("btnRedo")->click();
    EXPECT_EQ(calNo->text(), "C-8");

    // A month picked that limits the day: one step for both.
    auto* month = Child<QComboBox>("cmbDueMonth");
    auto* day = Child<QLineEdit>("txtDueDay");
    day->setText(QStringLiteral("31"));
    QApplication::processEvents();
    // Setting the day to 31 is a step of its own, so the count is taken after it and the month's
    // step is measured alone.
    const int steps = undo->count();
    month->setCurrentText(QStringLiteral("FEB"));
    // QComboBox emits activated when a user picks an entry and not when the text is set by code,
    // so the test emits it itself.
    month->activated(month->currentIndex());
    QApplication::processEvents();
    // The due year is 2024, a leap year, so February limits the 31 to 29.
    EXPECT_EQ(day->text(), "29");
    EXPECT_EQ(undo->count(), steps + 1);
    EXPECT_EQ(undo->undoText().toStdString(), "Edit the due date");
    Grid()->setFocus();
    Key(Qt::Key_Z);
    // One undo brings back both month and day. Had the day's change been a step of its own, the
    // month would still be FEB here.
    EXPECT_EQ(month->currentText(), "JUN");
    EXPECT_EQ(day->text(), "31");

    // The menu lists what will be undone, newest first.
    Child<QToolButton>("btnUndo")->menu()->aboutToShow();
    // The step for February is already undone, so the first entry is the earlier one that set the
    // day to 31.
    const QList<QAction*> listed = Child<QToolButton>("btnUndo")->menu()->actions();
    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed[0]->text().toStdString(), "Edit the due date");
    EXPECT_EQ(listed[1]->text().toStdString(), "Edit the calibration number");
}

TEST_F(TableToolsTest, UndoAndRedoOfPagesSerialsAndTheOptionOfTheTabbedEditor) {
    OpenNew<frmCalDataTabInput>("CS300C");
    auto& form = static_cast<frmCalDataTabInput&>(*form_);
    auto* serial = Child<QLineEdit>("txtTabSerial");
    auto* option = Child<QCheckBox>("chkCheck");
    // New data has the option page.
    ASSERT_TRUE(option->isChecked());
    // The option page counts as the fourth tab; switching the option off below leaves three.
    ASSERT_EQ(form.Tabs()->count(), 4);

    // A cell of page 2, then the serial of page 2, then the option off:
    // undone in turn, each on its own page.
    form.Tabs()->setCurrentIndex(1);
    const std::vector<std::string> page2 = Rows();
    TypeInGrid(2, 3, "0.00042");
    const std::vector<std::string> page2Edited = Rows();
    serial->setFocus();
    QTest::keyClicks(serial, "77001");
    // Leaving the page also ends the edit of its serial number. The step is named after CS306A,
    // the page it was typed on, though another page is shown by now.
    form.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Tools()->UndoStack()->undoText().toStdString(), "Edit the serial number of CS306A");
    option->click();
    EXPECT_EQ(form.Tabs()->count(), 3);
    EXPECT_EQ(Tools()->UndoStack()->undoText().toStdString(), "Switch the option page off");

    Grid()->setFocus();
    // Steps come back in reverse order: first the option with its page, then the serial number,
    // then the cell.
    Key(Qt::Key_Z);
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(form.Tabs()->count(), 4);
    Key(Qt::Key_Z);
    // The first page was showing, so the undo itself turned to the page it changes. The cell
    // edited earlier is still in place, as its step comes next.
    EXPECT_EQ(form.CurrentPage(), 1);
    EXPECT_EQ(serial->text(), "");
    EXPECT_EQ(Rows(), page2Edited);
    Key(Qt::Key_Z);
    EXPECT_EQ(form.CurrentPage(), 1);
    EXPECT_EQ(Rows(), page2);

    // Redo runs in the order the changes were made: cell, serial number, option.
    Key(Qt::Key_Y);
    EXPECT_EQ(Rows(), page2Edited);
    Key(Qt::Key_Y);
    EXPECT_EQ(serial->text(), "77001");
    Key(Qt::Key_Y);
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(form.Tabs()->count(), 3);

    // OK saves what is shown: the page 2 serial and cell, no option page.
    dialogs_.Clear();
    // The serial number of the set gives the saved file its name, SN12345. It is separate from the
    // page serial 77001, which is written inside the file.
    Child<QLineEdit>("txtSerial")->setText(QStringLiteral("12345"));
    Child<QPushButton>("btnOk")->click();
    ASSERT_TRUE(form.Saved());
    const std::string saved = testsupport::ReadBytes(CalPath("CS300C/SN12345"));
    EXPECT_NE(saved.find("#CS306A    :     77001\r\n"), std::string::npos);
    // CS308A belongs to the option page, so its heading must be missing once the option is off.
    EXPECT_EQ(saved.find("#CS308A"), std::string::npos);
    EXPECT_NE(saved.find("0.00042"), std::string::npos);
}

TEST_F(TableToolsTest, PasteFromASpreadsheetIsOneStepThroughTheModelsFormat) {
    const ScopedClipboard clipboard;
    Open<frmCalDataInput>("PW20A", Pw20a());
    const std::vector<std::string> loaded = Rows();
    // Spreadsheets end every line, the last one included. The trailing line end must not count as
    // a fourth, empty line.
    QApplication::clipboard()->setText(QStringLiteral("99.46\r\n97.04\r\n94\r\n"));
    Grid()->SetCurrentCell(2, 1);
    Grid()->setFocus();
    Key(Qt::Key_V);
    // Pasted values are rounded to the column's one decimal: 99.46 becomes 99.5, 97.04 becomes
    // 97.0 and 94 becomes 94.0. The rows above and below the block keep their values.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"50|100.0", "1000|99.5", "2000|97.0", "3000|94.0",
                                                "4000|96.0"}));
    EXPECT_EQ(Tools()->UndoStack()->undoText().toStdString(), "Paste 3 cells");
    Key(Qt::Key_Z);
    EXPECT_EQ(Rows(), loaded) << "every cell back";

    // A value the cell refuses: named, and nothing of the paste applied.
    QApplication::clipboard()->setText(QStringLiteral("99.46\r\n97,2\r\n"));
    // The first line is a good number and the second is not. The message names row 3 because the
    // block starts at row 2, and row 2 must stay unchanged as well.
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Key(Qt::Key_V);
    EXPECT_EQ(dialogs_.messageTexts(),
              (std::vector<std::string>{"Nothing was pasted: row 3, column \"Calibration "
                                        "factor[%]\": \"97,2\" is not a number."}));
    EXPECT_EQ(Rows(), loaded);
    // More lines than rows: refused with the count.
    QApplication::clipboard()->setText(QStringLiteral("1\n2\n3\n4\n5\n"));
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Key(Qt::Key_V);
    // The table has five rows, so from row 2 on there are four left for the five lines.
    EXPECT_EQ(dialogs_.messageTexts(),
              (std::vector<std::string>{"Nothing was pasted: the block has 5 lines, and from row 2 "
                                        "on the table has 4 rows. A paste adds no rows: add the "
                                        "points first."}));
    EXPECT_EQ(Rows(), loaded);
}

TEST_F(TableToolsTest, CopyGivesTheSelectedCellsTabSeparated) {
    const ScopedClipboard clipboard;
    Open<frmCalDataInput>("PW20A", Pw20a());
    Grid()->SelectRange(2, 0, 3, 1);
    Grid()->setFocus();
    Key(Qt::Key_C);
    // Cells are separated by tabs and each line is ended by a newline, the last one too. The text
    // is taken as displayed, with its one decimal.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "1000\t98.0\n2000\t95.0\n");
    // What was copied pastes back unchanged (the frequency column is not
    // pasted into: the block starts at the first editable column).
    Grid()->SelectRange(4, 1, 5, 1);
    Key(Qt::Key_C);
    // One selected cell is enough as the target; the size of the block comes from the clipboard.
    // The values of rows 4 and 5, 92.0 and 96.0, land in rows 1 and 2.
    Grid()->SetCurrentCell(1, 1);
    Key(Qt::Key_V);
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "92.0");
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "96.0");
}

TEST_F(TableToolsTest, PlotIsExportedAsPngOrSvgThroughTheSaveDialog) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    QApplication::processEvents();
    // The chosen name decides the format: the dialog proposes a .png made of model and serial
    // number, and answering with .svg gives an SVG.
    dialogs_.AnswerSaveFile(tmp_ / "curve.svg");
    Child<QPushButton>("btnExportPlot")->click();
    ASSERT_EQ(dialogs_.saveRequests().size(), 1u);
    EXPECT_EQ(dialogs_.saveRequests()[0].initialFileName, "PW20A-2702A12345.png");
    const std::string svg = testsupport::ReadBytes(tmp_ / "curve.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The axis title is found as plain text, so the SVG holds real text and not an outline of the
    // letters.
    EXPECT_NE(svg.find("Calibration factor [%]"), std::string::npos);

    dialogs_.AnswerSaveFile(tmp_ / "curve.png");
    Child<QPushButton>("btnExportPlot")->click();
    const std::string png = testsupport::ReadBytes(tmp_ / "curve.png");
    // The eight bytes are the signature a PNG file starts with. They are compared as raw bytes,
    // since the first is not ASCII and line ends are part of them.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_TRUE(dialogs_.messages().empty());

    // Hidden and shown again.
    Child<QCheckBox>("chkPlot")->click();
    // Switching the plot off hides the whole panel around it, not just the chart.
    EXPECT_FALSE(Tools()->PlotPanel()->isVisible());
    Child<QCheckBox>("chkPlot")->click();
    EXPECT_TRUE(Tools()->PlotPanel()->isVisible());
}

// Return in a text box of either editor presses no button of the tools:
// "Export plot..." is no default button that opens the save dialog.
TEST_F(TableToolsTest, ReturnInAHeaderBoxOpensNoExportDialog) {
    // Presses both Return and the keypad's Enter, as a dialog treats either as a press of its
    // default button. The window is activated first because a widget gets the keyboard focus only
    // in an active window.
    const auto press = [this] {
        QApplication::processEvents();
        auto* box = Child<QLineEdit>("txtCalNo");
        QApplication::setActiveWindow(form_.get());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(Child<QLineEdit>("txtComment"), Qt::Key_Enter);
    };
    Open<frmCalDataInput>("PW20A", Pw20a());
    press();
    OpenNew<frmCalDataTabInput>("CS300A");
    press();
    // Nothing clears the requests between the two editors, so this one check covers both.
    EXPECT_TRUE(dialogs_.saveRequests().empty());
    // Return must not trigger OK or Cancel either: the tabbed editor is still open.
    EXPECT_TRUE(form_->isVisible());
}

// The resistor set's points are named by their resistors: at the size the
// editor opens at, every name shows whole ("RS402A", not "RS4...").
TEST_F(TableToolsTest, ResistorNamesOnThePlotAreNotCut) {
    OpenNew<frmCalDataTabInput>("RS400A");
    QApplication::processEvents();
    // value(0) gives null when the chart has no horizontal axis, and the cast passes that on to
    // the check below instead of failing here.
    auto* axis = qobject_cast<QCategoryAxis*>(Plot()->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    // Confirms that the axis carries the resistor names before asking whether they are cut; an
    // axis without labels would pass the last check for nothing.
    ASSERT_EQ(axis->categoriesLabels().value(1).toStdString(), "RS402A");
    EXPECT_FALSE(axis->labelsTruncated());
}

// Ctrl+Z in a text box undoes its own typing first, then the table's
// steps; a box with nothing of its own to undo (the editor opens with the
// focus in one) does not swallow the key.
TEST_F(TableToolsTest, UndoAndRedoKeysInATextBoxReachTheTable) {
    Open<frmCalDataInput>("PW20A", Pw20a());
    const std::vector<std::string> loaded = Rows();
    for (const char* name : {"txtValueAt", "txtComment", "txtCalNo"}) {
        // Makes a table step to undo, then moves the focus into the box without typing there. The
        // round ends with the table as loaded, ready for the next box.
        TypeInGrid(3, 1, "94.4");
        const std::vector<std::string> edited = Rows();
        ASSERT_NE(edited, loaded) << name;
        auto* box = Child<QLineEdit>(name);
        box->setFocus();
        Key(Qt::Key_Z);
        EXPECT_EQ(Rows(), loaded) << name;
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Rows(), edited) << name;
        Key(Qt::Key_Z);
        Key(Qt::Key_Y);
        EXPECT_EQ(Rows(), edited) << name;
        Key(Qt::Key_Z);
        EXPECT_EQ(Rows(), loaded) << name;
    }
    // Its own typing first.
    auto* comment = Child<QLineEdit>("txtComment");
    comment->setFocus();
    QTest::keyClicks(comment, "x");
    // The box has typing of its own now, so the key takes back the "x" and leaves the comment the
    // file was loaded with.
    Key(Qt::Key_Z);
    EXPECT_EQ(comment->text(), "annual");
    EXPECT_EQ(Rows(), loaded);
}

}  // namespace
