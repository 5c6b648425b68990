// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "caldata/CaseFiles.h"
#include "caldata/Models.h"
#include "caldata/Mutator.h"
#include "caldata/RoundTrip.h"
#include "caldata/cifCaldata.h"
#include "common/NumberFormat.h"
#include "platform/SystemInfo.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using roundtrip::Random;
using testsupport::ReadBytes;

namespace {

// Builds calibration files for the models that can be edited and puts each through
// roundtrip::Check, which returns an empty string or the first thing that changed. GeneratedFile
// fills a data object with random headers and cells and saves it; the mutation test damages such
// files, the templates and the format cases, and checks the results. The random numbers come from
// fixed seeds, so one Random object is handed through all helpers and its order of draws decides
// the files. The fixture supplies the work folder and the template folder, and both must be in
// place before a file is generated or checked.
const std::string kTemplates = VANTREL_SOURCE_TEMPLATES;
// Read once at start-up. Text without a leading number makes atoi return 0, and then the mutation
// loop runs no file at all and still passes.
const int kMutations =
    std::getenv("VANTREL_MUTATIONS") ? std::atoi(std::getenv("VANTREL_MUTATIONS")) : 150;

// Entries without a create function have no data class to load into, so a round trip cannot run on
// them.
std::vector<std::string> EditedModels() {
    std::vector<std::string> models;
    for (const caldata::ModelInfo& m : caldata::AllModels()) {
        if (m.create != nullptr) {
            models.emplace_back(m.number);
        }
    }
    return models;
}

// The pool must not be empty, since the draw is used directly as an index.
std::string Pick(Random& rnd, const std::vector<std::string>& pool) {
    return pool[rnd.Below(pool.size())];
}

// Draws -1000 to 1000 in steps of 0.001 and scales it by 10^-4 to 10^4. A draw of 1234567 gives
// 234.567, and with shift 2 the cell text stands for 23456.7.
std::string RandomNumber(Random& rnd) {
    const double mantissa = static_cast<double>(rnd.Below(2000001)) / 1000 - 1000;
    const int shift = static_cast<int>(rnd.Below(9)) - 4;
    return PlainDecimal(mantissa * std::pow(10.0, shift));
}

// A file of the model as the program writes it, from cells an editor could
// have produced: first cells as the templates give them, the others typed
// and formatted by the model with a random unit, or left empty.
template <class Folder>
std::string GeneratedFile(const std::string& model, Random& rnd, const Folder& dir) {
    std::unique_ptr<cifCaldata> d = CreateCalData(model);
    d->SetSerialNumber(Pick(rnd, {"", "2702A12345", "A B", "x:y", "lot, 5", "  pad  "}));
    d->SetCalibrationNumber(Pick(rnd, {"", "C-0815", "a,b"}));
    d->SetComment(Pick(rnd, {"", "annual calibration", "with: colons : inside", "\"quoted"}));
    // Years run from 1900 to 2037 and days from 0 to 31, so a blank month, a lower-case one and
    // day 0 all occur.
    d->SetCalDate(static_cast<std::int16_t>(1900 + rnd.Below(138)),
                  Pick(rnd, {"JAN", "FEB", "DEC", "", "jan"}),
                  static_cast<std::int16_t>(rnd.Below(32)));
    // The due date goes further out of range: years from 0 to 2999, days up to 39 and a month that
    // does not exist.
    d->SetDueDate(static_cast<std::int16_t>(rnd.Below(3000)), Pick(rnd, {"MAR", "XYZ", ""}),
                  static_cast<std::int16_t>(rnd.Below(40)));
    if (rnd.OneIn(3)) {
        d->SetCalPageSerial(3, Pick(rnd, {"*", "/", "4711"}));
    }
    const int pages = d->GetCalPageCount();
    for (int p = 0; p < pages; ++p) {
        // Loaded only to learn how many columns this page has; the typed rows go into a new grid
        // of that width.
        MemoryGrid shape(5);
        d->GetCalData(static_cast<std::int16_t>(p), shape);
        const int cols = shape.Cols();
        MemoryGrid grid(cols);
        const size_t rows = rnd.Below(12);
        for (size_t r = 0; r < rows; ++r) {
            // Grid row 0 holds the headings, so data row r is grid row r + 1.
            const auto gridRow = static_cast<std::int16_t>(r + 1);
            std::string joined = Pick(rnd, {"RS405A", "1000", "0.1", "X", "50", "2.5E07"});
            if (rnd.OneIn(2)) {
                joined = RandomNumber(rnd);
            }
            for (int c = 1; c < cols; ++c) {
                // The tab comes before the skip, so an empty cell still takes its column and the
                // later cells stay in place.
                joined += '\t';
                if (rnd.OneIn(6)) {
                    continue;  // an empty cell
                }
                joined += d->SetCalibrationDataFormat(
                    static_cast<std::int16_t>(p), static_cast<std::int16_t>(c), gridRow,
                    RandomNumber(rnd), Pick(rnd, {"ppm", "%", "", "None", "PPM"}));
            }
            grid.AddItem(joined);
        }
        d->SetCalData(static_cast<std::int16_t>(p), grid);
    }
    const std::string path = dir / "generated";
    // EXPECT, not ASSERT: a fatal assertion needs a function that returns void. The fixed name
    // means each call overwrites the file of the call before.
    EXPECT_TRUE(d->SaveCalibrationDataToFile(path).ok);
    return ReadBytes(path);
}

// The work folder of the round trips: in memory where the host has it, since
// every save syncs its file to disk.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern =
            (QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath().toStdString()) +
            "/vantrel-roundtrip-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern holds the real name only after it
        // succeeds; on failure path_ stays empty.
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~WorkFolder() {
        // QDir takes an empty path as the current directory, so without this test a failed mkdtemp
        // would end in deleting that.
        if (!path_.empty()) {
            QDir(QString::fromStdString(path_)).removeRecursively();
        }
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        templateFolders_.emplace(std::vector<std::string>{kTemplates});
        // A fatal failure here skips the test body; with an empty path operator/ would place the
        // files in the root folder.
        ASSERT_FALSE(dir.path().empty());
    }
    void TearDown() override { templateFolders_.reset(); }
    WorkFolder dir;
    std::optional<testsupport::ScopedTemplateFolders> templateFolders_;
};

TEST_F(RoundTrip, TemplatesAndGeneratedFilesOfEveryModel) {
    for (const std::string& model : EditedModels()) {
        // Seeded by name length and third character, so names alike in both, such as PW10A and
        // PW10D, draw the same sequence.
        Random rnd(0x5eed0000u + model.size() * 131 + static_cast<unsigned char>(model[2]));
        const std::string tmpl = ReadBytes(kTemplates + "/Temp" + model);
        ASSERT_FALSE(tmpl.empty()) << model;
        EXPECT_EQ(roundtrip::Check(model, tmpl), "") << model << " template";
        for (int i = 0; i < 60; ++i) {
            const std::string file = GeneratedFile(model, rnd, dir);
            const std::string problem = roundtrip::Check(model, file);
            // Stops the whole test at the first bad file, because the message prints that file in
            // full.
            ASSERT_EQ(problem, "") << model << " generated file " << i << ":\n" << file;
        }
    }
}

// A short, fixed run of the mutation fuzzing: the same files on every run.
// VANTREL_MUTATIONS=<n> runs n mutations per model instead of 150.
TEST_F(RoundTrip, MutatedFilesOfEveryModel) {
    for (const std::string& model : EditedModels()) {
        // For PW10A this adds 80 * 7 + 65 = 625 to the base.
        Random rnd(0xf00du + static_cast<unsigned char>(model[0]) * 7u +
                   static_cast<unsigned char>(model[4]));
        std::vector<std::string> seeds = {ReadBytes(kTemplates + "/Temp" + model)};
        for (int i = 0; i < 4; ++i) {
            seeds.push_back(GeneratedFile(model, rnd, dir));
        }
        // The model's file-format cases seed it too, as they seed the fuzz
        // targets.
        for (const std::string& name : casefiles::Names()) {
            if (casefiles::ModelOf(name) == model) {
                seeds.push_back(ReadBytes(casefiles::Folder() + "/" + name + "/input"));
            }
        }
        for (int i = 0; i < kMutations; ++i) {
            const std::string file = roundtrip::Mutate(seeds[rnd.Below(seeds.size())], rnd);
            // The tabbed editor loads a file over the model's template.
            const bool tabbed = caldata::FindModel(model)->kind == caldata::ModelKind::TabbedSet;
            // Only tabbed models make this draw. Changing the condition shifts every later
            // mutation of the models it touches.
            const roundtrip::Options overTemplate{tabbed && rnd.OneIn(3)};
            const std::string problem = roundtrip::Check(model, file, overTemplate);
            ASSERT_EQ(problem, "")
                << model << " mutation " << i
                << (overTemplate.overTemplate ? " (over the template)" : "") << ":\n"
                << file;
        }
    }
}

}  // namespace
