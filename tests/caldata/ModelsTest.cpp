// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "platform/SystemInfo.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using caldata::FindModel;
using caldata::ModelInfo;
using caldata::ModelKind;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Compares the whole list, so a model added, dropped, moved or respelt fails here until the
// expected list follows.
TEST(Models, AllElevenInTheAddMenuOrder) {
    std::vector<std::string> numbers;
    for (const ModelInfo& m : caldata::AllModels()) {
        numbers.emplace_back(m.number);
    }
    EXPECT_EQ(numbers,
              (std::vector<std::string>{"KT500A", "KT500B", "CS300A", "CS300C", "RS400A", "PW10D",
                                        "PW20A", "PW30A", "PW10A", "AT50G", "AT50H"}));
}

// Letter case is forgiven but nothing else: a beginning of a number, a longer text, a leading
// blank and empty text all give nullptr. The model found carries the table's spelling, not the
// caller's.
TEST(Models, FoundIgnoringLetterCaseAndOnlyWhole) {
    ASSERT_NE(FindModel("pw20a"), nullptr);
    EXPECT_EQ(FindModel("pw20a")->number, "PW20A");
    EXPECT_EQ(FindModel("Cs300C")->number, "CS300C");
    for (const char* unknown : {"", "PW20", "PW20AX", " PW20A", "XX"}) {
        EXPECT_EQ(FindModel(unknown), nullptr) << unknown;
    }
}

// The expected table entry of one model. In these rows only the power sensors have a frequencyUnit
// and only the attenuators a presetFrequency; elsewhere both are empty.
struct KindCase {
    const char* number;
    ModelKind kind;
    // Counted from 0. A sensor's value follows its frequency, so 1; an attenuator's value follows
    // setting and frequency, so 2.
    int firstEditableColumn;
    const char* frequencyUnit;
    const char* presetFrequency;
    bool showsPageSerial;
    bool hasPageOption;
};

TEST(Models, KindAndEditorRulesOfEachModel) {
    const KindCase cases[] = {
        {"KT500A", ModelKind::Kit, 0, "", "", false, false},
        {"KT500B", ModelKind::Kit, 0, "", "", false, false},
        {"CS300A", ModelKind::TabbedSet, 1, "", "", true, false},
        {"CS300C", ModelKind::TabbedSet, 1, "", "", true, true},
        {"RS400A", ModelKind::TabbedSet, 1, "", "", false, false},
        {"PW10D", ModelKind::PowerSensor, 1, "MHz", "", false, false},
        {"PW20A", ModelKind::PowerSensor, 1, "MHz", "", false, false},
        {"PW30A", ModelKind::PowerSensor, 1, "GHz", "", false, false},
        {"PW10A", ModelKind::PowerSensor, 1, "MHz", "", false, false},
        {"AT50G", ModelKind::Attenuator, 2, "", "1.00E05", false, false},
        {"AT50H", ModelKind::Attenuator, 2, "", "5.00E07", false, false},
    };
    // Runs over the cases and not over AllModels(), so a new model is checked only once it has a
    // row above.
    for (const KindCase& c : cases) {
        const ModelInfo* m = FindModel(c.number);
        ASSERT_NE(m, nullptr) << c.number;
        EXPECT_EQ(m->kind, c.kind) << c.number;
        EXPECT_EQ(m->firstEditableColumn, c.firstEditableColumn) << c.number;
        EXPECT_EQ(m->frequencyUnit, c.frequencyUnit) << c.number;
        EXPECT_EQ(m->presetFrequency, c.presetFrequency) << c.number;
        EXPECT_EQ(m->showsPageSerial, c.showsPageSerial) << c.number;
        EXPECT_EQ(m->hasPageOption, c.hasPageOption) << c.number;
        // Sensors and attenuators are one table; kits and tabbed sets are not.
        EXPECT_EQ(caldata::IsSingleTable(*m),
                  c.kind == ModelKind::PowerSensor || c.kind == ModelKind::Attenuator)
            << c.number;
    }
}

class ModelObjects : public ::testing::Test {
protected:
    void SetUp() override {
        templateFolders_.emplace(std::vector<std::string>{VANTREL_SOURCE_TEMPLATES});
    }
    void TearDown() override { templateFolders_.reset(); }
    // Held in an optional so that the override begins in SetUp and is ended by reset() in
    // TearDown, instead of living as long as the fixture object.
    std::optional<testsupport::ScopedTemplateFolders> templateFolders_;
};

// The factory makes the class of the model's own number, with the page count
// the table gives (the CS300C's fourth page is on after its defaults).
TEST_F(ModelObjects, FactoryMakesTheModelsClassWithItsPages) {
    for (const ModelInfo& m : caldata::AllModels()) {
        std::unique_ptr<cifCaldata> d = CreateCalData(m.number);
        // Kits are listed in the table but have no data class: no create function, no object and
        // no pages. The rest of the loop needs an object, so it is skipped for them.
        if (m.kind == ModelKind::Kit) {
            EXPECT_EQ(m.create, nullptr);
            EXPECT_EQ(d, nullptr) << m.number;
            EXPECT_EQ(m.pageCount, 0);
            continue;
        }
        ASSERT_NE(d, nullptr) << m.number;
        ASSERT_TRUE(d->SetInitialDefaultData().ok) << m.number;
        EXPECT_EQ(d->GetCalPageCount(), m.pageCount) << m.number;
        TempDir dir;
        ASSERT_TRUE(d->SaveCalibrationDataToFile(dir / "f").ok);
        // 14 is the 12 characters of "#MODEL_NO : " plus the two of the line end; for PW20A 19
        // bytes are compared. Taking in the line end makes sure that nothing follows the number.
        EXPECT_EQ(ReadBytes(dir / "f").substr(0, 14 + m.number.size()),
                  "#MODEL_NO : " + std::string(m.number) + "\r\n");
    }
    // Only the number as the table spells it makes an object.
    EXPECT_EQ(CreateCalData("pw20a"), nullptr);
    // FindModel accepts other letter cases, the factory does not. Text typed by a user has to go
    // through FindModel first, and the number of the model found be passed on.
    EXPECT_EQ(CreateCalData("XX"), nullptr);
}

// The unit chooser stands exactly where the data object offers a choice of
// units (more than the single "*" entry).
TEST_F(ModelObjects, UnitChooserWhereTheObjectOffersUnits) {
    // Counts the choosers found, because the comparison in the loop would also hold if both sides
    // offered none at all.
    int choosers = 0;
    for (const ModelInfo& m : caldata::AllModels()) {
        if (m.kind != ModelKind::TabbedSet) {
            EXPECT_FALSE(caldata::HasUnitChooser(m, 0, 2)) << m.number;
            continue;
        }
        std::unique_ptr<cifCaldata> d = CreateCalData(m.number);
        // Uses the table's page count, as the object here has had no defaults loaded and the
        // CS300C's fourth page is on only after them.
        for (int page = 0; page < m.pageCount; ++page) {
            for (int col = 0; col < 6; ++col) {
                std::vector<std::string> units;
                d->GetCalibrationUnit(static_cast<std::int16_t>(page),
                                      static_cast<std::int16_t>(col), units);
                // Both the entries and their order have to match; the single "*" entry therefore
                // counts as no choice.
                const bool offered = units == std::vector<std::string>{"ppm", "%"};
                EXPECT_EQ(caldata::HasUnitChooser(m, page, col), offered)
                    << m.number << " page " << page << " column " << col;
                choosers += offered ? 1 : 0;
            }
        }
    }
    // CS300A and CS300C: four pages each; RS400A: pages 0 and 2 to 6.
    EXPECT_EQ(choosers, 4 + 4 + 6);
    // The chooser's column differs within the RS400A: column 3 on page 0, column 2 on pages 2 to
    // 6, and none on page 1. Page -1, which the loop above does not try, has to give false.
    const ModelInfo& rs = *FindModel("RS400A");
    EXPECT_TRUE(caldata::HasUnitChooser(rs, 0, 3));
    EXPECT_FALSE(caldata::HasUnitChooser(rs, 1, 2));
    EXPECT_FALSE(caldata::HasUnitChooser(rs, 1, 3));
    EXPECT_TRUE(caldata::HasUnitChooser(rs, 2, 2));
    EXPECT_TRUE(caldata::HasUnitChooser(rs, 6, 2));
    EXPECT_FALSE(caldata::HasUnitChooser(rs, -1, 3));
}

// The build reads the models with a data class from the table's source
// (cmake/ModelNumbers.cmake) to make one fuzz target each: it must find
// exactly these, in this order.
TEST(ModelTable, TheBuildListsTheEditedModelsOfTheTable) {
    std::string edited;
    for (const ModelInfo& m : caldata::AllModels()) {
        // A model counts as edited if it has a create function, which leaves out the kits.
        if (m.create != nullptr) {
            edited += (edited.empty() ? "" : ",") + std::string(m.number);
        }
    }
    // The build's list is one text joined by commas without blanks, so the order and the
    // separators have to agree as well as the numbers.
    EXPECT_EQ(std::string(VANTREL_EDITED_MODELS), edited);
}

}  // namespace
