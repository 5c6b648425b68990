// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SystemInfo.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Holds the template files to the form that the data classes themselves write. One test walks the
// template folder, loads each template as a new file and expects the save to give back the same
// bytes; the other two read the first page through TemplateRows and check the order, range and
// number format of its cells. All of them rely on the fixture's folder override, which has to be
// active before a template is loaded by model.
const std::string kTemplates = VANTREL_SOURCE_TEMPLATES;

class TemplatesTest : public ::testing::Test {
protected:
    // A member, so that it is in force before a test body runs and lasts until the fixture is
    // destroyed.
    testsupport::ScopedTemplateFolders templates_{{kTemplates}};

    // The table rows of a model's template as the grid shows them.
    static std::vector<std::vector<std::string>> TemplateRows(const std::string& model) {
        auto d = CreateCalData(model);
        // Not fatal, since this function returns a value; the callers then stop on their own
        // minimum row count.
        EXPECT_TRUE(d->SetInitialDefaultData().ok) << model;
        MemoryGrid grid(3);
        d->GetCalData(0, grid);
        std::vector<std::vector<std::string>> rows;
        // Starts at 1 to leave out the heading row, and keeps the first three columns of page 0.
        for (int r = 1; r < grid.Rows(); ++r) {
            rows.push_back({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.TextMatrix(r, 2)});
        }
        return rows;
    }
};

TEST_F(TemplatesTest, EveryInstalledTemplateLoadsAndRoundTripsByteForByte) {
    std::set<std::string> seen;
    for (const platform::DirEntry& e : platform::ListFolder(kTemplates)) {
        // rfind with position 0 matches only at the start, so this is a prefix test; "TempPW20A"
        // then yields the model "PW20A".
        if (e.isFolder || e.name.rfind("Temp", 0) != 0) {
            continue;
        }
        const std::string model = e.name.substr(4);
        auto d = CreateCalData(model);
        if (d == nullptr) {
            continue;  // a model this build cannot edit yet
        }
        seen.insert(model);
        const std::string path = platform::JoinPath(kTemplates, e.name);
        const std::string bytes = ReadBytes(path);
        // Ordinary calibration files: CR LF line ends only, the header first,
        // no serial number.
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                // The i > 0 test also keeps a line feed at the very start from reading before the
                // string.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << e.name << " byte " << i;
            }
        }
        EXPECT_EQ(bytes.rfind("#MODEL_NO : " + model + "\r\n#SER_NO   : \r\n#CAL_DATE : ", 0), 0u)
            << e.name;

        // "NEW" is not a path here: it loads the model's template, as the model number and the
        // saved bytes below confirm.
        const platform::Result r = d->LoadCalibrationDataFromFile("NEW");
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(d->ModelNumber(), model);
        EXPECT_EQ(d->SerialNumber(), "");
        TempDir dir;
        ASSERT_TRUE(d->SaveCalibrationDataToFile(dir / "SN").ok);
        // Padding counts too: a template edited by hand with other column spacing fails even if
        // its values are right.
        EXPECT_EQ(ReadBytes(dir / "SN"), bytes) << e.name;
    }
    // The loop skips what it cannot create and would pass on an empty folder, so these models must
    // have been met.
    for (const char* model : {"PW10A", "PW10D", "PW20A", "PW30A", "AT50G", "AT50H"}) {
        EXPECT_TRUE(seen.count(model)) << "no template for " << model;
    }
}

TEST_F(TemplatesTest, PowerSensorTemplatesHoldSortedPointsWithTheReference) {
    for (const std::string model : {"PW10A", "PW10D", "PW20A", "PW30A"}) {
        const auto rows = TemplateRows(model);
        ASSERT_GE(rows.size(), 5u) << model;
        EXPECT_LE(rows.size(), 51u) << model;
        // The same 50 MHz point, written in GHz for PW30A.
        const double reference = model == "PW30A" ? 0.05 : 50;
        int references = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const double f = NumericValue(rows[i][0]);
            EXPECT_GT(f, 0) << model;
            if (i > 0) {
                // Strictly rising, so a repeated frequency fails as well.
                EXPECT_LT(NumericValue(rows[i - 1][0]), f) << model << " row " << i;
            }
            if (f == reference) {
                ++references;
                EXPECT_EQ(rows[i][1], "100.0") << model;
            }
            // Cells look like the ones the editor makes.
            const std::string shown = model == "PW30A" ? FormatMask(f, "0.0000")
                                      : f <= 10000     ? FormatMask(f, "####0.00")
                                                       : FormatMask(f, "#####0.0");
            // By these masks 10000 is shown as "10000.00", 12400 as "12400.0", and PW30A's 0.05 as
            // "0.0500".
            EXPECT_EQ(rows[i][0], shown) << model;
            // Formatting the parsed value must give the same text back: "97.2" passes, "97" and
            // "97.20" do not.
            EXPECT_EQ(rows[i][1], FormatMask(NumericValue(rows[i][1]), "##0.0")) << model;
        }
        EXPECT_EQ(references, 1) << model;
    }
}

TEST_F(TemplatesTest, AttenuatorTemplatesUseThePointDialogsChoices) {
    // Compared as text, not as numbers: "5.00E07" is in the list below, while "5.0E07" would fail
    // despite its equal value.
    const std::set<std::string> settings = {"0",  "10", "20", "30",  "40",  "50", "60",
                                            "70", "80", "90", "100", "110", "120"};
    const std::vector<std::string> frequencies = {"1.00E05", "3.00E05", "1.00E06",
                                                  "1.00E07", "5.00E07", "1.00E08",
                                                  "1.00E09", "3.00E09", "6.9925E09"};
    for (const std::string model : {"AT50G", "AT50H"}) {
        const auto rows = TemplateRows(model);
        ASSERT_GE(rows.size(), 2u) << model;
        EXPECT_LE(rows.size(), 51u) << model;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(settings.count(rows[i][0])) << model << " " << rows[i][0];
            const auto f = std::find(frequencies.begin(), frequencies.end(), rows[i][1]);
            EXPECT_NE(f, frequencies.end()) << model << " " << rows[i][1];
            if (model == "AT50H") {
                // AT50H is held to two of the listed frequencies.
                EXPECT_TRUE(rows[i][1] == "5.00E07" || rows[i][1] == "1.00E09") << rows[i][1];
            }
            EXPECT_EQ(rows[i][2], FormatMask(NumericValue(rows[i][2]), "0.0000")) << model;
            if (i > 0) {
                // Ordered by setting, then by frequency, as the editor inserts.
                const double s0 = NumericValue(rows[i - 1][0]), s1 = NumericValue(rows[i][0]);
                const double f0 = NumericValue(rows[i - 1][1]), f1 = NumericValue(rows[i][1]);
                // The setting decides first: 10 / 1.00E09 may stand before 20 / 5.00E07. Within
                // one setting the frequency must rise, which rules out duplicates.
                EXPECT_TRUE(s0 < s1 || (s0 == s1 && f0 < f1)) << model << " row " << i;
            }
        }
    }
}

}  // namespace
