// SPDX-License-Identifier: GPL-3.0-or-later
// What the curve plot draws for each model family, from grids as the editors
// show them (and from the templates as the editors load them).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "caldata/CalGrid.h"
#include "caldata/CurveSeries.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"

namespace {

// Small grids written as tab-separated rows go through caldata::BuildCurve with a model, a page
// and its name, and the returned curve is checked for axis titles, axis kind, error bars and
// points. Points() flattens the lines of a curve into one string, so a single comparison covers
// order, values, uncertainty and the grid cell behind a point. The last test takes its grids from
// the template files instead, loaded through the data classes of the models.
MemoryGrid Grid(int cols, const std::vector<std::string>& rows) {
    MemoryGrid grid(cols);
    // The heading takes row 0, so data rows, and the rows in the expected strings, count from 1.
    grid.SetTextMatrix(0, 0, "heading");
    for (const std::string& r : rows) {
        grid.AddItem(r);
    }
    return grid;
}

// "x:y±err@row,col" for each point of each line, "|" between lines.
std::string Points(const caldata::CurveData& d) {
    std::string out;
    for (const caldata::CurveLine& line : d.lines) {
        out += out.empty() ? "" : "|";
        out += line.name.empty() ? "" : line.name + ":";
        bool first = true;
        for (const caldata::CurvePoint& p : line.points) {
            char buf[96];
            // The uncertainty is scaled by 1000 and rounded, so 5 ppm shows as ±5000 and zero
            // shows nothing. The temporary string lives until the call ends, which keeps its
            // c_str() valid.
            std::snprintf(
                buf, sizeof buf, "%s%g:%.6g%s@%d,%d", first ? "" : " ", p.x, p.y,
                p.err != 0 ? ("±" + std::to_string(std::lround(p.err * 1000))).c_str() : "", p.row,
                p.col);
            out += buf;
            first = false;
        }
    }
    return out;
}

const caldata::ModelInfo& Model(const char* number) {
    return *caldata::FindModel(number);
}

TEST(CurveSeriesTest, PowerSensorInFrequencyOrderWithItsReference) {
    // The rows are out of order, and row 4 has no number in its value cell. That row is dropped
    // without renumbering the others, so 3000 MHz still points at row 5.
    const MemoryGrid grid =
        Grid(2, {"0.10\t98.5", "1000.00\t97.2", "50.00\t100.0", "2000.00\tx", "3000.00\t96.0"});
    const caldata::CurveData d = caldata::BuildCurve(Model("PW20A"), 0, "", grid, 0.5);
    EXPECT_EQ(d.xTitle, "Frequency [MHz]");
    EXPECT_EQ(d.yTitle, "Calibration factor [%]");
    EXPECT_TRUE(d.logarithmic);
    EXPECT_FALSE(d.errorBars);
    EXPECT_EQ(Points(d), "0.1:98.5@1,1 50:100@3,1 1000:97.2@2,1 3000:96@5,1");
    ASSERT_TRUE(d.hasReference);
    // This is the grid row, not the place among the sorted points, where 50 MHz comes second.
    EXPECT_EQ(d.reference.row, 3);
    EXPECT_EQ(d.reference.x, 50);
    // At 50 MHz the line through 0.1 and 1000 MHz is 1.56 below the point,
    // at 1000 MHz the line through 50 and 3000 MHz 1.51 above: both past 1.0.
    ASSERT_EQ(d.flagged.size(), 3u);
    // Two neighbouring points out of line touch three segments, because they share the one from 50
    // to 1000 MHz.
    EXPECT_EQ(d.flagged[0].fromX, 0.1);
    EXPECT_EQ(d.flagged[0].toX, 50);
    EXPECT_EQ(d.flagged[1].toX, 1000);
    EXPECT_EQ(d.flagged[2].toX, 3000);
}

TEST(CurveSeriesTest, GhzSensorOnALinearAxis) {
    const MemoryGrid grid = Grid(2, {"2.0000\t99.0", "4.0000\t98.0", "8.0000\t97.0"});
    const caldata::CurveData d = caldata::BuildCurve(Model("PW30A"), 0, "", grid, 0.5);
    EXPECT_EQ(d.xTitle, "Frequency [GHz]");
    EXPECT_FALSE(d.logarithmic) << "within one decade";
    EXPECT_FALSE(d.hasReference);
    EXPECT_EQ(Points(d), "2:99@1,1 4:98@2,1 8:97@3,1");
}

TEST(CurveSeriesTest, AttenuatorOneLinePerSettingInMHz) {
    // The second column is in Hz, so 5.00E07 is drawn at 50 MHz. The settings are mixed on
    // purpose: the lines come out by rising setting, and the points of a line by rising frequency.
    const MemoryGrid grid = Grid(3, {"20\t5.00E07\t20.0456", "10\t1.00E09\t10.0456",
                                     "10\t5.00E07\t10.0123", "20\t1.00E09\t20.1000"});
    const caldata::CurveData d = caldata::BuildCurve(Model("AT50H"), 0, "", grid, 0.05);
    EXPECT_EQ(d.xTitle, "Frequency [MHz]");
    EXPECT_EQ(d.yTitle, "Attenuation [dB]");
    EXPECT_TRUE(d.logarithmic);
    EXPECT_EQ(Points(d),
              "10 dB:50:10.0123@3,2 1000:10.0456@2,2|20 dB:50:20.0456@1,2 1000:20.1@4,2");
}

TEST(CurveSeriesTest, CapacitorDeviationFromNominalWithUncertainty) {
    // CS302A is 10 pF; CS307A 1 uF (its cells in uF).
    const MemoryGrid pf =
        Grid(5, {"1000\t10.00012pF\t5 ppm\t0.00001\t0.00002",
                 "100\t9.99990pF\t0.005 %\t0.00001\t0.00002", "10000\tbad\t5 ppm\t0\t0"});
    // 10.00012 pF against 10 pF is 0.00012 / 10, or 12 ppm, and 9.99990 pF is -10 ppm. An
    // uncertainty of 0.005 % is 50 ppm, hence ±50000. The third row is dropped for its
    // capacitance, although its uncertainty is readable.
    const caldata::CurveData d = caldata::BuildCurve(Model("CS300A"), 1, "CS302A", pf, 0);
    EXPECT_EQ(d.xTitle, "Frequency [Hz]");
    EXPECT_EQ(d.yTitle, "Deviation from nominal [ppm]");
    EXPECT_TRUE(d.errorBars);
    EXPECT_TRUE(d.logarithmic);
    EXPECT_EQ(Points(d), "100:-10±50000@2,1 1000:12±5000@1,1");

    const MemoryGrid uf = Grid(5, {"1000\t1.000005uF\t2 ppm\t0\t0"});
    EXPECT_EQ(Points(caldata::BuildCurve(Model("CS300C"), 2, "CS307A", uf, 0)), "1000:5±2000@1,1");
    EXPECT_EQ(caldata::NominalCapacitancePf("cs308a"), 1e7);
}

TEST(CurveSeriesTest, ResistorPages) {
    // The DC page: each resistor against its own nominal value and unit.
    const MemoryGrid dc =
        Grid(4, {"RS402A\t10 mohm\t10.001  mohm\t25. ppm", "RS405A\t10 ohm\t9.9990  ohm\t0.01 %",
                 "RS408A\t10 kohm\t10.0000 kohm\t0.00000 %"});
    // On this page x is the index into the categories. 10.001 against 10 mohm is 100 ppm, 9.9990
    // against 10 ohm is -100 ppm, and 0.01 % is 100 ppm of uncertainty.
    const caldata::CurveData d = caldata::BuildCurve(Model("RS400A"), 0, "DC Registance", dc, 0);
    EXPECT_TRUE(d.categoryAxis);
    EXPECT_FALSE(d.logarithmic);
    EXPECT_EQ(d.categories, (std::vector<std::string>{"RS402A", "RS405A", "RS408A"}));
    EXPECT_EQ(Points(d), "0:100±25000@1,2 1:-100±100000@2,2 2:0@3,2");

    // The inductance page has no nominal values.
    const MemoryGrid ls = Grid(3, {"RS404A\tLs/0.25 nH\t0.05 nH"});
    const caldata::CurveData l = caldata::BuildCurve(Model("RS400A"), 1, "", ls, 0);
    EXPECT_TRUE(l.lines.empty());
    EXPECT_EQ(l.note, "no nominal values on this page");

    // The 1 kohm page in kohm against 1 kohm, frequencies in MHz.
    const MemoryGrid hf = Grid(5, {"1\t1.0001 kohm\t0.02 %\t12.3 uS\t0.6 uS",
                                   "10\t0.9990 kohm\t300 ppm\t12.3 uS\t0.6 uS"});
    // 1.0001 kohm is 100 ppm above nominal with 0.02 %, or 200 ppm, of uncertainty; 0.9990 kohm is
    // 1000 ppm below.
    EXPECT_EQ(Points(caldata::BuildCurve(Model("RS400A"), 4, "", hf, 0)),
              "1:100±200000@1,1 10:-1000±300000@2,1");
}

// Every template draws: a line with one point per row.
TEST(CurveSeriesTest, EveryTemplatePageDraws) {
    for (const caldata::ModelInfo& model : caldata::AllModels()) {
        if (model.create == nullptr) {
            continue;
        }
        std::unique_ptr<cifCaldata> data = model.create();
        ASSERT_TRUE(data->LoadCalibrationDataFromFile(std::string(VANTREL_SOURCE_TEMPLATES) +
                                                      "/Temp" + std::string(model.number)));
        for (int page = 0; page < data->GetCalPageCount(); ++page) {
            // A new grid for each page keeps rows of the page before out of the count.
            MemoryGrid grid(6, 9000);
            data->GetCalData(static_cast<std::int16_t>(page), grid);
            const caldata::CurveData d = caldata::BuildCurve(
                model, page, data->GetCalPageName(static_cast<std::int16_t>(page)), grid, 0.5);
            // The points are summed over all lines, since an attenuator's table is split into one
            // line per setting.
            size_t points = 0;
            for (const caldata::CurveLine& line : d.lines) {
                points += line.points.size();
            }
            if (model.number == "RS400A" && page == 1) {
                EXPECT_EQ(points, 0u);
                continue;
            }
            // Rows() counts the heading row too, hence the minus one.
            EXPECT_EQ(static_cast<int>(points), grid.Rows() - 1)
                << model.number << " page " << page;
            EXPECT_TRUE(d.flagged.empty()) << model.number << " page " << page;
        }
    }
}

}  // namespace
