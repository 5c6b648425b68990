// SPDX-License-Identifier: GPL-3.0-or-later
// The point-by-point comparison of two calibration files and the drift over
// versions, on small tables whose numbers are worked out by hand below.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caldata/CalDataBase.h"
#include "caldata/cInstrRS400A.h"
#include "history/Compare.h"
#include "support/GridRows.h"
#include "support/TempDir.h"

using history::ComparedPoint;
using history::CompareLimits;
using history::Comparison;
using history::PointState;
using testsupport::CrLf;
using testsupport::FillPage;

namespace {

std::string PowerSensor(const std::string& calDate, const std::vector<std::string>& rows) {
    std::string bytes =
        CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 2702A12345", "#CAL_DATE : " + calDate,
              "#CAL_NO   : C-1", "#DUE_DATE : 20990101", "#COMMENT  : "});
    for (const std::string& r : rows) {
        bytes += "* " + r + "\r\n";
    }
    return bytes;
}

Comparison Compared(const std::string& model, const std::string& earlier, const std::string& later,
                    const CompareLimits& limits = {}) {
    Comparison out;
    const platform::Result r = history::CompareCalFiles(model, earlier, later, limits, out);
    EXPECT_TRUE(r.ok) << r.message;
    return out;
}

const ComparedPoint* Point(const Comparison& c, int page, const std::string& point,
                           PointState state = PointState::Both) {
    for (const ComparedPoint& p : c.points) {
        if (p.page == page && p.point == point && p.state == state) {
            return &p;
        }
    }
    return nullptr;
}

// Power sensors: differences in percentage points against the limit (1 by
// default); a point at another frequency is added and removed, never paired.
TEST(Compare, PowerSensorDifferencesAgainstTheLimit) {
    const std::string earlier =
        PowerSensor("20230101", {"50 : 100.0", "100 : 99.5", "500 : 98.8", "1000 : 98.0"});
    const std::string later =
        PowerSensor("20240101", {"50.00 : 100.0", "100 : 99.0", "600 : 98.7", "1000 : 96.9"});
    const Comparison c = Compared("PW20A", earlier, later);

    ASSERT_EQ(c.points.size(), 5u);
    const ComparedPoint* at50 = Point(c, 0, "50.00");  // 50 and 50.00 are one frequency
    ASSERT_NE(at50, nullptr);
    EXPECT_DOUBLE_EQ(at50->values[0].difference, 0.0);
    EXPECT_FALSE(at50->marked);
    const ComparedPoint* at100 = Point(c, 0, "100");
    ASSERT_NE(at100, nullptr);
    EXPECT_NEAR(at100->values[0].difference, -0.5, 1e-12);  // 99.0 - 99.5
    EXPECT_FALSE(at100->marked);
    const ComparedPoint* at1000 = Point(c, 0, "1000");
    ASSERT_NE(at1000, nullptr);
    EXPECT_NEAR(at1000->values[0].difference, -1.1, 1e-12);  // 96.9 - 98.0, beyond 1
    EXPECT_EQ(at1000->values[0].limit.value_or(0), 1.0);
    EXPECT_FALSE(at1000->values[0].en);
    EXPECT_TRUE(at1000->marked);
    EXPECT_NE(Point(c, 0, "500", PointState::Removed), nullptr);
    EXPECT_NE(Point(c, 0, "600", PointState::Added), nullptr);
    EXPECT_EQ(c.marked, 1);
    EXPECT_EQ(c.added, 1);
    EXPECT_EQ(c.removed, 1);
    // Removed points stand where they stood: 50, 100, 500 (removed), 600, 1000.
    EXPECT_EQ(c.points[2].point, "500");
    EXPECT_EQ(c.points[3].point, "600");
    ASSERT_EQ(c.header.size(), 1u);
    EXPECT_EQ(c.header[0].field, "Calibration date");
    EXPECT_EQ(c.header[0].earlier, "2023-01-01");
    EXPECT_EQ(c.header[0].later, "2024-01-01");

    // A limit the user set: 0.4 marks the 100 MHz point too.
    CompareLimits tight;
    tight.calFactorPoints = 0.4;
    EXPECT_EQ(Compared("PW20A", earlier, later, tight).marked, 2);
}

// Attenuators: a point is its setting and frequency; the limit is 0.05 dB.
TEST(Compare, AttenuatorPointsBySettingAndFrequency) {
    auto file = [](const std::vector<std::string>& rows) {
        std::string bytes = CrLf({"#MODEL_NO : AT50G", "#SER_NO   : 1", "#CAL_DATE : 20230101",
                                  "#CAL_NO   : ", "#DUE_DATE : 20240101", "#COMMENT  : "});
        for (const std::string& r : rows) {
            bytes += "* " + r + "\r\n";
        }
        return bytes;
    };
    const Comparison c = Compared(
        "AT50G",
        file({"10 : 1.00E05 : 10.0000", "10 : 1.00E06 : 10.0000", "20 : 1.00E05 : 20.0000"}),
        file({"10 : 1.00E05 : 10.0400", "10 : 1.00E06 : 10.0600", "20 : 1.00E06 : 20.0000"}));
    const ComparedPoint* a = Point(c, 0, "10 / 1.00E05");
    const ComparedPoint* b = Point(c, 0, "10 / 1.00E06");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(a->values[0].difference, 0.04, 1e-12);
    EXPECT_FALSE(a->marked);
    EXPECT_NEAR(b->values[0].difference, 0.06, 1e-12);
    EXPECT_TRUE(b->marked);
    EXPECT_EQ(b->values[0].unit, "dB");
    // Same setting, other frequency: removed and added, not paired.
    EXPECT_NE(Point(c, 0, "20 / 1.00E05", PointState::Removed), nullptr);
    EXPECT_NE(Point(c, 0, "20 / 1.00E06", PointState::Added), nullptr);
    EXPECT_EQ(c.marked, 1);
}

std::string ResistorSet(const std::vector<std::string>& dc, const std::vector<std::string>& hf) {
    cInstrRS400A d;
    d.SetSerialNumber("RS-1");
    FillPage(d, 0, 4, dc);
    FillPage(d, 2, 5, hf);
    return d.FileContents();
}

// The resistor set: En from both sides' uncertainties, relative (% and ppm of
// the value) and absolute (a unit of its own).
//
// DC page, RS404A: 1.00000 ohm +- 30 ppm against 1.00006 ohm +- 30 ppm:
//   d = 0.00006 ohm; U1 = 1.00000 * 3e-5 = 3.0000e-5, U2 = 1.00006 * 3e-5
//   = 3.00018e-5; En = 6e-5 / sqrt(U1² + U2²) = 6e-5 / 4.242768e-5 = 1.414171.
// RS405A: 10.0010 ohm +- 20 ppm against 10.0012 ohm +- 20 ppm:
//   d = 0.0002 ohm; U1 = 2.0002e-4, U2 = 2.00024e-4; En = 2e-4 / 2.82876e-4
//   = 0.70702.
// The 10 ohm high-frequency page at 1 MHz, reactance 0.123 ohm +- 0.002 ohm
// against 0.126 ohm +- 0.002 ohm: d = 0.003 ohm, En = 0.003 / 0.00282843
//   = 1.06066; the resistance 10.001 ohm on both sides: d = 0, En = 0.
TEST(Compare, ResistorSetNormalisedErrorsWorkedByHand) {
    const std::string earlier =
        ResistorSet({"RS404A\t1 ohm\t1.00000 ohm\t30 ppm", "RS405A\t10 ohm\t10.0010 ohm\t20 ppm",
                     "RS406A\t100 ohm\t100.005 ohm\t0.003 %"},
                    {"1\t10.001 ohm\t0.03 %\t0.123 ohm\t0.002 ohm"});
    const std::string later =
        ResistorSet({"RS404A\t1 ohm\t1.00006 ohm\t30 ppm", "RS405A\t10 ohm\t10.0012 ohm\t20 ppm",
                     "RS407A\t1 kohm\t1.00001 kohm\t0.004 %"},
                    {"1\t10.001 ohm\t0.03 %\t0.126 ohm\t0.002 ohm"});
    const Comparison c = Compared("RS400A", earlier, later);

    const ComparedPoint* r404 = Point(c, 0, "RS404A");
    ASSERT_NE(r404, nullptr);
    ASSERT_EQ(r404->values.size(), 1u);
    EXPECT_NEAR(r404->values[0].difference, 6e-5, 1e-12);
    EXPECT_EQ(r404->values[0].unit, "ohm");
    ASSERT_TRUE(r404->values[0].en);
    EXPECT_NEAR(*r404->values[0].en, 1.414171, 1e-5);
    EXPECT_TRUE(r404->marked);

    const ComparedPoint* r405 = Point(c, 0, "RS405A");
    ASSERT_NE(r405, nullptr);
    ASSERT_TRUE(r405->values[0].en);
    EXPECT_NEAR(r405->values[0].difference, 2e-4, 1e-12);
    EXPECT_NEAR(*r405->values[0].en, 0.70702, 1e-5);
    EXPECT_FALSE(r405->marked);

    EXPECT_NE(Point(c, 0, "RS406A", PointState::Removed), nullptr);
    EXPECT_NE(Point(c, 0, "RS407A", PointState::Added), nullptr);

    const ComparedPoint* hf = Point(c, 2, "1");
    ASSERT_NE(hf, nullptr);
    ASSERT_EQ(hf->values.size(), 2u);
    EXPECT_DOUBLE_EQ(hf->values[0].difference, 0.0);
    EXPECT_DOUBLE_EQ(hf->values[0].en.value_or(-1), 0.0);
    EXPECT_NEAR(hf->values[1].difference, 0.003, 1e-12);
    EXPECT_NEAR(hf->values[1].en.value_or(0), 1.06066, 1e-5);
    EXPECT_TRUE(hf->marked);
    EXPECT_EQ(c.marked, 2);
    EXPECT_EQ(c.added, 1);
    EXPECT_EQ(c.removed, 1);
}

// A value in another unit prefix on one side is compared in the earlier
// side's unit (1.00001 kohm against 1000.02 ohm: +0.01 ohm = 1e-5 kohm).
TEST(Compare, UnitsOfOneQuantityAreConverted) {
    const std::string earlier = ResistorSet({"RS407A\t1 kohm\t1.00001 kohm\t0.004 %"}, {});
    const std::string later = ResistorSet({"RS407A\t1 kohm\t1000.02 ohm\t0.004 %"}, {});
    const Comparison c = Compared("RS400A", earlier, later);
    const ComparedPoint* p = Point(c, 0, "RS407A");
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->values[0].difference, 1e-5, 1e-12);
    EXPECT_EQ(p->values[0].unit, "kohm");
}

// Drift: the value at every version and the change per year between
// calibration dates. 98.0 (2022-01-01), 97.5 (2023-01-01: 365 days later,
// -0.5 / (365 / 365.25) = -0.500342 per year), 96.75 (2024-07-02: 548 days
// later, -0.75 / (548 / 365.25) = -0.499886 per year).
TEST(Compare, DriftPerYearBetweenCalibrations) {
    const std::vector<history::DriftVersion> versions = {
        {"1", "", PowerSensor("20220101", {"50 : 100.0", "1000 : 98.0"})},
        {"2", "", PowerSensor("20230101", {"50 : 100.0", "1000 : 97.5"})},
        {"current", "", PowerSensor("20240702", {"50 : 100.0", "1000 : 96.75", "2000 : 95.0"})},
    };
    std::vector<history::DriftSeries> drift;
    ASSERT_TRUE(history::DriftOf("PW20A", versions, drift).ok);
    const history::DriftSeries* at1000 = nullptr;
    const history::DriftSeries* at2000 = nullptr;
    for (const auto& s : drift) {
        at1000 = s.point == "1000" ? &s : at1000;
        at2000 = s.point == "2000" ? &s : at2000;
    }
    ASSERT_NE(at1000, nullptr);
    ASSERT_EQ(at1000->values.size(), 3u);
    EXPECT_EQ(at1000->values[0].calDate, "2022-01-01");
    EXPECT_FALSE(at1000->values[0].changePerYear);
    EXPECT_NEAR(at1000->values[1].changePerYear.value_or(0), -0.500342, 1e-6);
    EXPECT_NEAR(at1000->values[2].changePerYear.value_or(0), -0.499886, 1e-6);
    EXPECT_EQ(at1000->values[2].label, "current");
    ASSERT_NE(at2000, nullptr);
    EXPECT_FALSE(at2000->values[0].value);
    EXPECT_DOUBLE_EQ(at2000->values[2].value.value_or(0), 95.0);
    EXPECT_FALSE(at2000->values[2].changePerYear);
}

}  // namespace
