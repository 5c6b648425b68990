// SPDX-License-Identifier: GPL-3.0-or-later
// Behaviours every family of models shares (power sensors, attenuators,
// capacitor sets, the resistor set), one suite per behaviour run over every
// model that has a data class. What only one family does stays in its own
// file (PowerSensorTest, AttenuatorTest, CapacitorSetTest, ResistorSetTest).

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "caldata/CaseFiles.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "support/CaseNames.h"
#include "support/FileFaults.h"
#include "support/GridRows.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const std::vector<std::string> kUnitChoice = {"ppm", "%"};
const std::vector<std::string> kNoUnit = {"*"};

struct Family {
    const char* model;
    // The page the long tables of these tests go on.
    int page;
    // The first cell of row `i` (from 0) of that page: a frequency, a setting
    // or a model name.
    std::string (*firstCell)(int i);
    // The names of the pages, the option page of the CS300C included.
    std::vector<std::string> pageNames;
    // How many pages keep a serial number of their own (0: none).
    int serialPages;
    // Whether the file keeps the page serials (the resistor set's does not).
    bool fileKeepsPageSerials;
    // The power sensors whose columns all offer the unit choice "*".
    bool starUnit;
};

void PrintTo(const Family& f, std::ostream* os) {
    *os << f.model;
}

std::string Frequency(int i) {
    return std::to_string(100 + i);
}
std::string Setting(int i) {
    return std::to_string(i);
}
std::string Point(int i) {
    return std::to_string(i + 1);
}
std::string FrequencyWithComma(int i) {
    // A comma is an ordinary character of a cell (and of a header field).
    return i == 0 ? "1,000" : std::to_string(1000 + i);
}

const std::vector<std::string> kNoPageNames = {""};

const Family kFamilies[] = {
    {"PW10A", 0, Frequency, kNoPageNames, 0, false, true},
    {"PW10D", 0, Frequency, kNoPageNames, 0, false, true},
    {"PW20A", 0, Frequency, kNoPageNames, 0, false, false},
    {"PW30A", 0, Frequency, kNoPageNames, 0, false, false},
    {"AT50G", 0, Setting, kNoPageNames, 0, false, false},
    {"AT50H", 0, Setting, kNoPageNames, 0, false, false},
    {"CS300A", 2, Frequency, {"CS301A", "CS302A", "CS303A", "CS304A"}, 4, true, false},
    {"CS300C", 0, FrequencyWithComma, {"CS305A", "CS306A", "CS307A", "CS308A"}, 4, true, false},
    {"RS400A",
     3,
     Point,
     {"DC Registance", "Indactance / Parallel Capacitance", "HF Calibration at 10ohm",
      "HF Calibration at 100ohm", "HF Calibration at 1kohm", "HF Calibration at 10kohm",
      "HF Calibration at 100kohm"},
     8,
     false,
     false},
};

class ModelFamily : public ::testing::TestWithParam<Family> {
protected:
    void SetUp() override { d_ = CreateCalData(GetParam().model); }

    std::string Model() const { return GetParam().model; }
    std::int16_t Page() const { return static_cast<std::int16_t>(GetParam().page); }
    bool SingleTable() const { return caldata::IsSingleTable(*caldata::FindModel(Model())); }
    int GridColumns() const { return casefiles::GridColumns(Model()); }
    std::string Shown(cifCaldata& d) const { return casefiles::Shown(d, GridColumns()); }
    std::string Case(const std::string& name, const std::string& file) const {
        return ReadBytes(casefiles::Folder() + "/" + Model() + "-" + name + "/" + file);
    }

    // The page's columns as the model lays them out.
    int Columns() const { return casefiles::PageColumns(*d_, GetParam().page, GridColumns()); }
    // Row `i` of the page as an editor leaves it: the first cell as typed,
    // every other one typed and formatted by the model (an uncertainty in
    // ppm, which every family writes and reads back as it was).
    std::string Row(int i) const {
        std::string row = GetParam().firstCell(i);
        const caldata::ModelInfo& info = *caldata::FindModel(Model());
        for (int c = 1; c < Columns(); ++c) {
            const bool unit = caldata::HasUnitChooser(info, GetParam().page, c);
            row += "\t" + d_->SetCalibrationDataFormat(Page(), static_cast<std::int16_t>(c),
                                                       static_cast<std::int16_t>(i + 1),
                                                       unit ? "5" : std::to_string(i % 7) + ".5",
                                                       unit ? "ppm" : "");
        }
        return row;
    }
    std::vector<std::string> Rows(int count) const {
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(Row(i));
        }
        return rows;
    }
    void Fill(cifCaldata& d, const std::vector<std::string>& rows) const {
        testsupport::FillPage(d, GetParam().page, Columns(), rows);
    }
    std::vector<std::string> ShownPage(cifCaldata& d) const {
        return testsupport::ShownPage(d, GetParam().page, GridColumns());
    }

    TempDir dir_;
    std::unique_ptr<cifCaldata> d_;
};

std::string Bars(std::string row) {
    std::replace(row.begin(), row.end(), '\t', '|');
    return row;
}

// The last line of a file, without its line end.
std::string LastLine(const std::string& bytes) {
    const size_t end = bytes.size() >= 2 ? bytes.size() - 2 : 0;
    const size_t start = bytes.rfind("\r\n", end == 0 ? 0 : end - 1);
    return bytes.substr(start == std::string::npos ? 0 : start + 2, end - start - 2);
}

TEST_P(ModelFamily, AFreshObjectIsTheEmptyCase) {
    ASSERT_NE(d_, nullptr);
    EXPECT_EQ(Shown(*d_), Case("empty", "shown"));
    ASSERT_TRUE(d_->SaveCalibrationDataToFile(dir_ / "SN00001").ok);
    EXPECT_EQ(ReadBytes(dir_ / "SN00001"), Case("empty", "expected"));
}

// Every row is shown, stored back from the grid, written and read again,
// also beyond the 51 rows an older version of the program kept.
TEST_P(ModelFamily, EveryRowOfALongTableIsKept) {
    for (int count : {51, 60}) {
        SCOPED_TRACE(std::to_string(count) + " rows");
        std::unique_ptr<cifCaldata> d = CreateCalData(Model());
        d->SetModelNumber(Model());  // as a loaded file gives it
        d->SetComment("checked, ok");
        if (GetParam().fileKeepsPageSerials) {
            d->SetCalPageSerial(Page(), "12,345");
        }
        const std::vector<std::string> rows = Rows(count);
        std::vector<std::vector<std::string>> before;
        for (int p = 0; p < d->GetCalPageCount(); ++p) {
            before.push_back(testsupport::ShownPage(*d, p, GridColumns()));
        }
        Fill(*d, rows);
        const std::vector<std::string> shown = ShownPage(*d);
        for (int p = 0; p < d->GetCalPageCount(); ++p) {
            if (p != GetParam().page) {
                EXPECT_EQ(testsupport::ShownPage(*d, p, GridColumns()),
                          before[static_cast<size_t>(p)])
                    << "page " << p << " changed";
            }
        }
        ASSERT_EQ(shown.size(), rows.size() + 1);
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(shown[r + 1], Bars(rows[r])) << "row " << r;
        }
        MemoryGrid grid(GridColumns());
        d->GetCalData(Page(), grid);
        d->SetCalData(Page(), grid);
        EXPECT_EQ(ShownPage(*d), shown);

        ASSERT_TRUE(d->SaveCalibrationDataToFile(dir_ / "f").ok);
        const std::string bytes = ReadBytes(dir_ / "f");
        EXPECT_EQ(LastLine(bytes), LastLine(Case("empty", "expected")));
        if (SingleTable()) {
            size_t rowLines = 0;
            for (size_t p = bytes.find("\r\n*"); p != std::string::npos;
                 p = bytes.find("\r\n*", p + 1)) {
                ++rowLines;
            }
            EXPECT_EQ(rowLines, rows.size());
        }
        std::unique_ptr<cifCaldata> back = CreateCalData(Model());
        ASSERT_TRUE(back->LoadCalibrationDataFromFile(dir_ / "f").ok);
        EXPECT_EQ(Shown(*back), Shown(*d));
    }
}

TEST_P(ModelFamily, TheTableEndsAtTheFirstEmptyFirstCell) {
    Fill(*d_, {Row(0), "\t" + Row(1).substr(Row(1).find('\t') + 1), Row(2)});
    EXPECT_EQ(ShownPage(*d_),
              (std::vector<std::string>{ShownPage(*CreateCalData(Model()))[0], Bars(Row(0))}));
    // Storing a page replaces all of it.
    Fill(*d_, {Row(5)});
    EXPECT_EQ(ShownPage(*d_).size(), 2u);
    EXPECT_EQ(ShownPage(*d_)[1], Bars(Row(5)));
}

TEST_P(ModelFamily, PageNamesSerialsAndUnitChoices) {
    const Family& f = GetParam();
    const auto names = static_cast<int>(f.pageNames.size());
    for (int p = 0; p < names; ++p) {
        EXPECT_EQ(d_->GetCalPageName(static_cast<std::int16_t>(p)),
                  f.pageNames[static_cast<size_t>(p)])
            << p;
    }
    for (int p : {-1, names, names + 3}) {
        EXPECT_EQ(d_->GetCalPageName(static_cast<std::int16_t>(p)), "") << p;
    }

    // A page serial is kept for the pages that have one; elsewhere it is
    // ignored.
    for (int p = -1; p <= f.serialPages + 3; ++p) {
        d_->SetCalPageSerial(static_cast<std::int16_t>(p), "S" + std::to_string(p));
    }
    for (int p = -1; p <= f.serialPages + 3; ++p) {
        const bool kept = p >= 0 && p < f.serialPages;
        EXPECT_EQ(d_->GetCalPageSerial(static_cast<std::int16_t>(p)),
                  kept ? "S" + std::to_string(p) : "")
            << p;
    }

    // The unit chooser of a tabbed set's cell is offered where the model
    // table puts one; the single tables leave the list as it was, but for
    // the "*" of the PW10A and PW10D.
    const caldata::ModelInfo& info = *caldata::FindModel(Model());
    for (int p = 0; p < d_->GetCalPageCount(); ++p) {
        for (int c = 0; c < 5; ++c) {
            std::vector<std::string> units = {"kept"};
            EXPECT_EQ(d_->GetCalibrationUnit(static_cast<std::int16_t>(p),
                                             static_cast<std::int16_t>(c), units),
                      0);
            std::vector<std::string> expected = {"kept"};
            if (!SingleTable()) {
                expected = caldata::HasUnitChooser(info, p, c) ? kUnitChoice : kNoUnit;
            } else if (f.starUnit) {
                expected = kNoUnit;
            }
            EXPECT_EQ(units, expected) << "page " << p << " column " << c;
        }
    }
}

// A load sets what the file gives and leaves the rest: a file without rows
// keeps every row of a filled table.
TEST_P(ModelFamily, ALoadLeavesWhatTheFileDoesNotGive) {
    Fill(*d_, Rows(3));
    const std::vector<std::string> filled = ShownPage(*d_);
    ASSERT_EQ(filled.size(), 4u);
    ASSERT_TRUE(
        d_->LoadCalibrationDataFromFile(casefiles::Folder() + "/" + Model() + "-empty/input").ok);
    EXPECT_EQ(ShownPage(*d_), filled);
}

TEST_P(ModelFamily, FailedLoadAndSaveChangeNothing) {
    const Family& f = GetParam();
    d_->SetSerialNumber("S1");
    if (f.serialPages > 0) {
        // The CS300C's option page too: a serial switches it on.
        d_->SetCalPageSerial(static_cast<std::int16_t>(std::min(f.serialPages, 7) - 1), "P1");
    }
    Fill(*d_, {Row(0)});
    const std::string before = Shown(*d_);

    const platform::Result missing = d_->LoadCalibrationDataFromFile(dir_ / "missing");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.empty());
    EXPECT_EQ(Shown(*d_), before);
    {
        const testsupport::ScopedTemplateFolders noTemplates({dir_ / "empty"});
        EXPECT_FALSE(d_->SetInitialDefaultData().ok);
    }
    EXPECT_EQ(Shown(*d_), before);

    EXPECT_FALSE(d_->SaveCalibrationDataToFile(dir_ / "no-folder/SN1").ok);
    ASSERT_TRUE(d_->SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string old = ReadBytes(dir_ / "f");
    Fill(*d_, {Row(1), Row(2)});
    platform::Result r;
    {
        const testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, 50);
        r = d_->SaveCalibrationDataToFile(dir_ / "f");
    }
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(ReadBytes(dir_ / "f"), old);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelFamily, ::testing::ValuesIn(kFamilies),
                         testsupport::NameByField<&Family::model>());

// ---------------------------------------------------------------------------
// The example cases the other way round: the header typed and the rows
// stored through the grid, as the editor does, are written as the case's
// expected file.

class ExampleCase : public ::testing::TestWithParam<const char*> {};

// Splits "key=value" at the first "=".
std::string ValueOf(const std::string& line, const std::string& key) {
    return line.rfind(key + "=", 0) == 0 ? line.substr(key.size() + 1) : std::string();
}

// "<year> <month> <day>" as casefiles::DateText writes it (the month may
// be empty).
void SetDate(const std::string& text, bool due, cifCaldata& d) {
    const size_t first = text.find(' ');
    const size_t second = text.find(' ', first + 1);
    ASSERT_NE(second, std::string::npos) << text;
    const auto year = static_cast<std::int16_t>(std::stoi(text.substr(0, first)));
    const std::string month = text.substr(first + 1, second - first - 1);
    const auto day = static_cast<std::int16_t>(std::stoi(text.substr(second + 1)));
    if (due) {
        d.SetDueDate(year, month, day);
    } else {
        d.SetCalDate(year, month, day);
    }
}

TEST_P(ExampleCase, FilledAsTheEditorDoesItIsWrittenAsExpected) {
    const std::string model = casefiles::ModelOf(GetParam());
    const std::string folder = casefiles::Folder() + "/" + GetParam();
    std::unique_ptr<cifCaldata> d = CreateCalData(model);
    ASSERT_NE(d, nullptr);
    std::istringstream shown(ReadBytes(folder + "/shown"));
    std::string line;
    int page = -1;
    bool heading = false;
    std::vector<std::string> rows;
    auto store = [&] {
        if (page >= 0) {
            testsupport::FillPage(
                *d, page, casefiles::PageColumns(*d, page, casefiles::GridColumns(model)), rows);
        }
        rows.clear();
    };
    while (std::getline(shown, line)) {
        if (line.rfind("page ", 0) == 0) {
            store();
            page = std::stoi(line.substr(5));
            d->SetCalPageSerial(static_cast<std::int16_t>(page), line.substr(line.find('=') + 1));
            heading = true;
        } else if (page >= 0) {
            if (heading) {
                heading = false;  // the grid's own heading row
                continue;
            }
            std::string row = line;
            std::replace(row.begin(), row.end(), '|', '\t');
            rows.push_back(row);
        } else if (line.rfind("serial=", 0) == 0) {
            d->SetSerialNumber(ValueOf(line, "serial"));
        } else if (line.rfind("calibration number=", 0) == 0) {
            d->SetCalibrationNumber(ValueOf(line, "calibration number"));
        } else if (line.rfind("comment=", 0) == 0) {
            d->SetComment(ValueOf(line, "comment"));
        } else if (line.rfind("calibrated=", 0) == 0) {
            SetDate(ValueOf(line, "calibrated"), false, *d);
        } else if (line.rfind("due=", 0) == 0) {
            SetDate(ValueOf(line, "due"), true, *d);
        }
    }
    store();
    TempDir dir;
    ASSERT_TRUE(d->SaveCalibrationDataToFile(dir / "SN00001").ok);
    EXPECT_EQ(ReadBytes(dir / "SN00001"), ReadBytes(folder + "/expected"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExampleCase,
                         ::testing::Values("PW20A-example", "AT50H-example", "CS300A-example",
                                           "RS400A-example"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return testsupport::CaseName(param.param);
                         });

}  // namespace
