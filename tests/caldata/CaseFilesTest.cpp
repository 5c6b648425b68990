// SPDX-License-Identifier: GPL-3.0-or-later
// Every file-format case of tests/caldata/cases/ (see CaseFiles.h): the input
// loads, shows what `shown` says and saves as `expected`; the saved file is a
// fixed point, and the input keeps the round-trip promise the fuzz targets
// check.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "caldata/CaseFiles.h"
#include "caldata/Models.h"
#include "caldata/RoundTrip.h"
#include "caldata/cifCaldata.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

using testsupport::ReadBytes;

namespace {

bool Updating() {
    const char* update = std::getenv("VANTREL_UPDATE_CASES");
    return update != nullptr && std::string(update) == "1";
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class CaseFile : public ::testing::TestWithParam<std::string> {
protected:
    std::string Path(const std::string& file) const {
        return casefiles::Folder() + "/" + GetParam() + "/" + file;
    }
    testsupport::TempDir dir_;
};

TEST_P(CaseFile, LoadsShowsAndSavesAsExpected) {
    const std::string model = casefiles::ModelOf(GetParam());
    ASSERT_NE(caldata::FindModel(model), nullptr) << "a case folder is named <model>-<what>";
    std::unique_ptr<cifCaldata> d = CreateCalData(model);
    ASSERT_NE(d, nullptr) << model << " has no data class";
    const platform::Result loaded = d->LoadCalibrationDataFromFile(Path("input"));
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const std::string shown = casefiles::Shown(*d, casefiles::GridColumns(model));
    ASSERT_TRUE(d->SaveCalibrationDataToFile(dir_ / "saved").ok);
    const std::string saved = ReadBytes(dir_ / "saved");
    if (Updating()) {
        WriteFile(Path("shown"), shown);
        WriteFile(Path("expected"), saved);
        return;
    }
    EXPECT_EQ(shown, ReadBytes(Path("shown")));
    EXPECT_EQ(saved, ReadBytes(Path("expected")));

    // What a save writes loads and saves again as the same bytes.
    std::unique_ptr<cifCaldata> again = CreateCalData(model);
    ASSERT_TRUE(again->LoadCalibrationDataFromFile(Path("expected")).ok);
    ASSERT_TRUE(again->SaveCalibrationDataToFile(dir_ / "again").ok);
    EXPECT_EQ(ReadBytes(dir_ / "again"), saved);
    EXPECT_EQ(roundtrip::Check(model, ReadBytes(Path("input"))), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFile, ::testing::ValuesIn(casefiles::Names()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return testsupport::CaseName(param.param);
                         });

}  // namespace
