// SPDX-License-Identifier: GPL-3.0-or-later
// Cell formats of every family: the text a typed value becomes in its cell
// (SetCalibrationDataFormat) and the number an edit of a cell starts from
// (GetCalibrationDataFormat), by model, page, column and row. One suite per
// direction, one table of cases per family.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "caldata/cifCaldata.h"
#include "support/CaseNames.h"

namespace {

// One row of a typed-value table. The tables fill these structs by position, so a new member
// belongs at the end or every row has to change with it. The texts are pointers to string
// literals, which live as long as the program.
struct SetCase {
    const char* model;
    // Same order as the arguments of SetCalibrationDataFormat. All three share one type, so the
    // compiler will not notice a swapped pair. Positions outside a model's layout are used on
    // purpose, such as page -1, page 7 or row 9, to pin what the call returns there.
    std::int16_t page, col, row;
    // Need not be a clean number: for the PW20A " 99.96x" is read as 99.96 and becomes "100.0",
    // and "abc" counts as zero and becomes "0.0".
    const char* input;
    // How "None" or an empty unit is treated depends on the model: 0.005 with "None" gives
    // "0.0050" on the CS300A, while 0.01 with "None" gives "0.01 %" on the RS400A.
    const char* unit;
    // The whole cell text with its unit, compared character by character, so the two blanks in
    // "1.0012  mohm" count. An empty text stands for a column that is not formatted.
    const char* expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as SetCase. Without it a failing case would be printed as the raw bytes of the
// struct, mostly pointers.
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.model << " page " << c.page << " col " << c.col << " row " << c.row << " \"" << c.input
        << "\" unit \"" << c.unit << '"';
}

// One row of a cell-edit table. It carries two unit texts because the call both returns a number
// and may rewrite its unit argument, and the test checks both results.
struct GetCase {
    const char* model;
    std::int16_t page, col, row;
    // May carry blanks at either end: on the CS300A "  0.500000pF " still gives ".5" and "pF".
    const char* shown;
    // Filled with a marker no model uses as a unit ("keep", "left over"), so that a cleared, a
    // replaced and an untouched argument can be told apart afterwards.
    const char* unitBefore;  // the unit argument as the call gets it
    // The number format differs by model and column. The CS300A turns 0.500000pF into ".5" without
    // the leading zero, the RS400A turns "0.5000  mohm" into "0.5", and the CS300C keeps the
    // closing zeros of "10.00000".
    const char* expected;
    const char* unitAfter;  // and as the call leaves it
};

// The two unit texts are left out here; when the unit is wrong, the second check of CellEdit
// reports the expected and the actual one.
void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.model << " page " << c.page << " col " << c.col << " row " << c.row << " \"" << c.shown
        << '"';
}

// Serves both case structs, since it reads only the model, page, col and row they have in common.
// The parameter type is written out at each instantiation, as in NameOf<SetCase>.
template <class Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    // GoogleTest wants unique names made of letters, digits and underscores. The index keeps rows
    // for the same cell apart, such as the five CS300A rows for page 0, col 2, row 1. Blanks and
    // the minus of page -1 are not allowed in a name, so the text goes through CaseName. The first
    // capacitor row starts as "CS300A 0 page 0 col 1 row 1". A row inserted in the middle of a
    // table renames those after it.
    return testsupport::CaseName(std::string(c.model) + " " + std::to_string(info.index) +
                                 " page " + std::to_string(c.page) + " col " +
                                 std::to_string(c.col) + " row " + std::to_string(c.row));
}

// Needs no members, because each case builds its own data object. All families instantiate this
// one fixture, so a new family needs only a table and an instantiation.
class TypedValue : public ::testing::TestWithParam<SetCase> {};

TEST_P(TypedValue, BecomesTheCellText) {
    const SetCase& c = GetParam();
    // A new object for each case, with no file loaded, so the result depends on the arguments
    // alone and the order of the rows does not matter.
    std::unique_ptr<cifCaldata> d = CreateCalData(c.model);
    // Stops the case here, because the next line dereferences the pointer; a model name
    // CreateCalData does not know would otherwise crash the whole run.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SetCalibrationDataFormat(c.page, c.col, c.row, c.input, c.unit), c.expected);
}

// Kept apart from TypedValue because a fixture has one parameter type, and this direction needs
// the unit before and after the call.
class CellEdit : public ::testing::TestWithParam<GetCase> {};

TEST_P(CellEdit, StartsFromTheNumberOfTheCell) {
    const GetCase& c = GetParam();
    std::unique_ptr<cifCaldata> d = CreateCalData(c.model);
    ASSERT_NE(d, nullptr);
    // The call takes the unit by reference and may write to it, so it gets a local string rather
    // than the constant of the table.
    std::string unit = c.unitBefore;
    EXPECT_EQ(d->GetCalibrationDataFormat(c.page, c.col, c.row, c.shown, unit), c.expected);
    // Has to follow the call, which is what changes the unit. Both checks are EXPECT, so a wrong
    // number does not hide a wrong unit.
    EXPECT_EQ(unit, c.unitAfter);
}

// ---------------------------------------------------------------------------
// Power sensors: the factor to one decimal; no other column is formatted.

const SetCase kPowerSensorSet[] = {
    {"PW20A", 0, 1, 0, "98.46", "None", "98.5"},    {"PW20A", 0, 1, 0, "-3", "None", "-3.0"},
    {"PW20A", 0, 1, 0, "abc", "None", "0.0"},       {"PW20A", 0, 1, 0, "", "None", "0.0"},
    {"PW20A", 0, 1, 0, "98.45", "None", "98.5"},    {"PW20A", 0, 1, 0, "100", "None", "100.0"},
    {"PW20A", 0, 1, 0, " 99.96x", "None", "100.0"}, {"PW20A", 0, 0, 0, "98.46", "None", ""},
    {"PW20A", 0, 2, 0, "98.46", "None", ""},
};
// The unit ends up empty in each row, even for columns 0 and 2, which give no number. An empty
// cell stays empty, while "abc" is converted and gives "0". Closing zeros go: "98.50" starts the
// edit as "98.5" and "100.0" as "100".
const GetCase kPowerSensorGet[] = {
    {"PW20A", 0, 1, 0, "98.50", "left over", "98.5", ""},
    {"PW20A", 0, 1, 0, "100.0", "left over", "100", ""},
    {"PW20A", 0, 1, 0, "", "left over", "", ""},
    {"PW20A", 0, 1, 0, "abc", "left over", "0", ""},
    {"PW20A", 0, 0, 0, "98.50", "left over", "", ""},
    {"PW20A", 0, 2, 0, "98.50", "left over", "", ""},
};
// Makes one test of each table row, so a new row needs no other change. The prefix has to be
// unique among the instantiations of TypedValue; CellEdit can use it again because it is another
// suite.
INSTANTIATE_TEST_SUITE_P(PowerSensor, TypedValue, ::testing::ValuesIn(kPowerSensorSet),
                         NameOf<SetCase>);
INSTANTIATE_TEST_SUITE_P(PowerSensor, CellEdit, ::testing::ValuesIn(kPowerSensorGet),
                         NameOf<GetCase>);

// ---------------------------------------------------------------------------
// Attenuators: the frequency in three digits and an exponent, the
// attenuation to four decimals.

const SetCase kAttenuatorSet[] = {
    {"AT50H", 0, 1, 0, "50000000", "None", "5.00E07"},
    {"AT50H", 0, 1, 0, "6992500000", "None", "6.99E09"},
    {"AT50H", 0, 1, 0, "0.001", "None", "1.00E-03"},
    {"AT50H", 0, 1, 0, "0", "None", "0.00E00"},
    {"AT50H", 0, 1, 0, "abc", "None", "0.00E00"},
    {"AT50H", 0, 1, 0, "5.00E07", "None", "5.00E07"},
    {"AT50H", 0, 2, 0, "10.01236", "None", "10.0124"},
    {"AT50H", 0, 2, 0, "-0.01", "None", "-0.0100"},
    {"AT50H", 0, 2, 0, "10.01234", "None", "10.0123"},
    {"AT50H", 0, 2, 0, "x", "None", "0.0000"},
    {"AT50H", 0, 2, 0, "", "None", "0.0000"},
    {"AT50H", 0, 0, 0, "10", "None", ""},
    {"AT50H", 0, 3, 0, "10", "None", ""},
};
// The exponent is written out for editing: "5.00E07" becomes "50000000". Typing either form gives
// "5.00E07" again, so confirming an edit without a change leaves that cell as it was.
const GetCase kAttenuatorGet[] = {
    {"AT50H", 0, 2, 0, "10.0123", "left over", "10.0123", ""},
    {"AT50H", 0, 1, 0, "1.00E09", "left over", "1000000000", ""},
    {"AT50H", 0, 1, 0, "5.00E07", "left over", "50000000", ""},
    {"AT50H", 0, 2, 0, "", "left over", "", ""},
    {"AT50H", 0, 0, 0, "10", "left over", "", ""},
    {"AT50H", 0, 3, 0, "1", "left over", "", ""},
};
// Text that is no number becomes zero in the format of its column: "abc" gives "0.00E00" as a
// frequency and "x" gives "0.0000" as an attenuation. The exponent has two digits and a sign only
// when negative, as in "1.00E-03".
INSTANTIATE_TEST_SUITE_P(Attenuator, TypedValue, ::testing::ValuesIn(kAttenuatorSet),
                         NameOf<SetCase>);
INSTANTIATE_TEST_SUITE_P(Attenuator, CellEdit, ::testing::ValuesIn(kAttenuatorGet),
                         NameOf<GetCase>);

// ---------------------------------------------------------------------------
// Capacitor sets: the CS300A by page, column and calibration point; the
// CS300C by page and column.

const SetCase kCapacitorSetSet[] = {
    // Capacitance: mask by page and calibration point, then pF.
    {"CS300A", 0, 1, 1, "1.0000123", "", "1.000012pF"},
    {"CS300A", 0, 1, 2, "1.0000123", "", "1.00001pF"},
    {"CS300A", 0, 1, 5, "1.0000163", "", "1.00002pF"},
    {"CS300A", 0, 1, 6, "1.0000123", "", "1.0000pF"},
    {"CS300A", 1, 1, 6, "10.000014", "", "10.00001pF"},
    {"CS300A", 1, 1, 7, "10.000014", "", "10.0000pF"},
    {"CS300A", 2, 1, 4, "100.00004", "", "100.0000pF"},
    {"CS300A", 2, 1, 5, "100.00004", "", "100.000pF"},
    {"CS300A", 3, 1, 2, "1000.0004", "", "1000.000pF"},
    {"CS300A", 3, 1, 3, "1000.004", "", "1000.00pF"},
    {"CS300A", 3, 1, 8, "1000.04", "", "1000.0pF"},
    {"CS300A", 0, 1, 1, "abc", "", "0.000000pF"},
    {"CS300A", 0, 1, 1, "", "", "0.000000pF"},
    // Uncertainty: U ("#0" for ppm, "0.0000" otherwise) on the first rows.
    {"CS300A", 0, 2, 1, "5", "ppm", "5 ppm"},
    {"CS300A", 0, 2, 1, "5.4", "PPM", "5 ppm"},
    {"CS300A", 0, 2, 1, "0.005", "%", "0.0050 %"},
    {"CS300A", 0, 2, 1, "0.005", "None", "0.0050"},
    {"CS300A", 0, 2, 1, "5", " ppm ", "5.0000 ppm"},  // U compares untrimmed, the unit trimmed
    {"CS300A", 0, 2, 3, "0.005", "%", "0.005 %"},
    {"CS300A", 0, 2, 6, "0.005", "%", "0.01 %"},
    {"CS300A", 1, 2, 6, "7", "ppm", "7 ppm"},
    {"CS300A", 1, 2, 7, "0.0123", "%", "0.012 %"},
    {"CS300A", 2, 2, 4, "3", "ppm", "3 ppm"},
    {"CS300A", 2, 2, 5, "3", "ppm", "3.000 ppm"},
    {"CS300A", 3, 2, 2, "0.02", "%", "0.0200 %"},
    {"CS300A", 3, 2, 3, "0.02", "%", "0.020 %"},
    {"CS300A", 3, 2, 7, "0.02", "%", "0.02 %"},
    // Dissipation factor and its uncertainty: five decimals, four on page 3 row 8.
    {"CS300A", 3, 3, 8, "0.000123", "", "0.0001"},
    {"CS300A", 3, 3, 7, "0.000123", "", "0.00012"},
    {"CS300A", 3, 4, 8, "0.000123", "", "0.0001"},
    {"CS300A", 0, 4, 1, "0.000016", "", "0.00002"},
    {"CS300A", 5, 3, 1, "0.000016", "", "0.00002"},
    // Frequency and unknown columns are not formatted.
    {"CS300A", 0, 0, 1, "1000", "", ""},
    {"CS300A", 0, 5, 1, "1000", "", ""},
    // Rows and pages the masks are not laid out for keep the number whole.
    {"CS300A", 0, 1, 9, "1.0000123", "", "1.0000123pF"},
    {"CS300A", 0, 1, 0, "1.5", "", "1.5pF"},
    {"CS300A", 4, 1, 1, "0.25", "", "0.25pF"},
    {"CS300A", 0, 2, 9, "0.00512", "%", "0.00512 %"},
    {"CS300A", -1, 2, 1, "2.5", "ppm", "2.5 ppm"},
    {"CS300C", 0, 1, 1, "10.001234", "", "10.00123nF"},
    {"CS300C", 0, 1, 9, "10.0012", "", "10.0012nF"},
    {"CS300C", 1, 1, 3, "100.0012", "", "100.0012nF"},
    {"CS300C", 1, 1, 3, "100.00123", "", "100.0012nF"},
    {"CS300C", 2, 1, 1, "1.000005", "", "1.000005uF"},
    {"CS300C", 2, 1, 1, "1.0000", "", "1.00000uF"},
    {"CS300C", 3, 1, 8, "10.000012", "", "10.00001uF"},
    {"CS300C", 4, 1, 1, "10", "", ""},
    {"CS300C", 0, 2, 1, "5", "ppm", "5 ppm"},
    {"CS300C", 2, 2, 7, "5", "ppm", "5 ppm"},  // no row dependence
    {"CS300C", 1, 2, 3, "0.005", "%", "0.0050 %"},
    {"CS300C", 0, 3, 1, "0.000012", "", "0.00001"},
    {"CS300C", 3, 4, 8, "0.000123", "", "0.00012"},
    {"CS300C", 0, 0, 1, "1000", "", ""},
};
// The CS300A clears the unit argument for a cell without one; the CS300C
// leaves it.
const GetCase kCapacitorSetGet[] = {
    {"CS300A", 0, 1, 1, "1.000012pF", "keep", "1.000012", "pF"},
    {"CS300A", 0, 1, 1, "  0.500000pF ", "keep", ".5", "pF"},
    {"CS300A", 0, 1, 1, "-0.5pF", "keep", "-.5", "pF"},
    {"CS300A", 0, 1, 1, "5", "keep", "5", ""},   // too short for a unit: taken whole
    {"CS300A", 0, 1, 1, "pF", "keep", "0", ""},  // nothing but a unit
    {"CS300A", 0, 2, 1, "5 ppm", "keep", "5", "ppm"},
    {"CS300A", 0, 2, 1, "5 PPM", "keep", "5", "PPM"},
    {"CS300A", 0, 2, 3, "0.005 %", "keep", ".005", "%"},
    {"CS300A", 0, 2, 1, "0.0050 %", "keep", ".005", "%"},
    {"CS300A", 0, 2, 1, "50", "keep", "50", ""},
    {"CS300A", 0, 2, 1, "5m", "keep", "5", ""},  // ends in "m" but too short for "ppm"
    {"CS300A", 0, 3, 1, "0.00001", "keep", ".00001", ""},
    {"CS300A", 0, 4, 1, "0.00200", "keep", ".002", ""},
    {"CS300A", 0, 1, 1, "", "keep", "", ""},
    {"CS300A", 0, 1, 1, "   ", "keep", "", ""},
    {"CS300A", 0, 0, 1, "1000", "keep", "", ""},
    {"CS300A", 0, 5, 1, "1000", "keep", "", ""},
    {"CS300C", 2, 1, 1, "1.000005uF", "keep", "1.000005", "keep"},
    {"CS300C", 0, 1, 1, " 10.00000nF ", "keep", "10.00000", "keep"},
    {"CS300C", 0, 1, 1, "5", "keep", "5", "keep"},
    {"CS300C", 0, 2, 1, "5 ppm", "keep", "5", "ppm"},
    {"CS300C", 0, 2, 1, "0.005 %", "keep", ".005", "%"},
    {"CS300C", 0, 2, 1, "12", "keep", "12", "keep"},
    {"CS300C", 0, 3, 1, "0.00001", "keep", ".00001", "keep"},
    {"CS300C", 0, 1, 1, "", "keep", "", "keep"},
    {"CS300C", 0, 0, 1, "1000", "keep", "", "keep"},
};
INSTANTIATE_TEST_SUITE_P(CapacitorSet, TypedValue, ::testing::ValuesIn(kCapacitorSetSet),
                         NameOf<SetCase>);
// The unit comes back as the cell spells it, so "5 PPM" gives "PPM". On the CS300C only an
// uncertainty cell that has a unit changes the argument; its capacitance cells leave "keep" in
// place although their text ends in nF or uF.
INSTANTIATE_TEST_SUITE_P(CapacitorSet, CellEdit, ::testing::ValuesIn(kCapacitorSetGet),
                         NameOf<GetCase>);

// ---------------------------------------------------------------------------
// The resistor set: by page, column and row.

const SetCase kResistorSetSet[] = {
    // DC page: nominal and calibrated value by decade.
    {"RS400A", 0, 1, 1, "1", "", "1 mohm"},
    {"RS400A", 0, 1, 2, "10", "", "10 mohm"},
    {"RS400A", 0, 1, 5, "10", "", "10 ohm"},
    {"RS400A", 0, 1, 8, "10", "", "10 kohm"},
    {"RS400A", 0, 1, 10, "10", "", "10 "},
    {"RS400A", 0, 2, 1, "1.00123", "", "1.0012  mohm"},
    {"RS400A", 0, 2, 2, "10.0012", "", "10.001  mohm"},
    {"RS400A", 0, 2, 3, "100.004", "", "100.00  mohm"},
    {"RS400A", 0, 2, 4, "1.00004", "", "1.0000  ohm"},
    {"RS400A", 0, 2, 5, "10.0004", "", "10.000  ohm"},
    {"RS400A", 0, 2, 6, "100.0004", "", "100.000 ohm"},
    {"RS400A", 0, 2, 7, "1.000012", "", "1.00001 kohm"},
    {"RS400A", 0, 2, 8, "10.00004", "", "10.0000 kohm"},
    {"RS400A", 0, 2, 9, "100.0004", "", "100.000 kohm"},
    {"RS400A", 0, 2, 10, "1", "", ""},
    {"RS400A", 0, 2, 0, "1", "", ""},
    // DC uncertainty: "0.##" on every row, unit by exact (untrimmed) "ppm".
    {"RS400A", 0, 3, 1, "25", "ppm", "25. ppm"},
    {"RS400A", 0, 3, 4, "25", "PPM", "25. ppm"},
    {"RS400A", 0, 3, 1, "0.01", "%", "0.01 %"},
    {"RS400A", 0, 3, 1, "0.01", "None", "0.01 %"},
    {"RS400A", 0, 3, 1, "0.01", "", "0.01 %"},
    {"RS400A", 0, 3, 1, "0.0025", "%", "0. %"},
    {"RS400A", 0, 3, 1, "25", " ppm", "25. %"},
    {"RS400A", 0, 3, 12, "0.1", "%", "0.1 %"},
    {"RS400A", 0, 0, 1, "RS401A", "", ""},
    {"RS400A", 0, 4, 1, "1", "", ""},
    // Inductance and capacitance page.
    {"RS400A", 1, 1, 2, "0.25", "", "Ls/0.25 nH"},
    {"RS400A", 1, 1, 5, "2.25", "", "Cp/2.25 pF"},
    {"RS400A", 1, 1, 7, "1", "", ""},
    {"RS400A", 1, 2, 1, "0.05", "", "0.05 nH"},
    {"RS400A", 1, 2, 3, "1.24", "", "1.2 nH"},
    {"RS400A", 1, 2, 4, "0.25", "", "0.25 pF"},
    {"RS400A", 1, 2, 6, "0.2", "", "0.2 pF"},
    {"RS400A", 1, 3, 1, "1", "", ""},
    // High-frequency pages.
    {"RS400A", 2, 1, 1, "10.0012", "", "10.001 ohm"},
    {"RS400A", 2, 1, 5, "10.0012", "", "10.00 ohm"},
    {"RS400A", 2, 1, 8, "10", "", ""},
    {"RS400A", 2, 2, 1, "300", "ppm", "300.00 ppm"},
    {"RS400A", 2, 2, 5, "0.05", "%", "0.1 %"},
    {"RS400A", 2, 3, 4, "0.1234", "", "0.123 ohm"},
    {"RS400A", 2, 4, 5, "0.1234", "", "0.12 ohm"},
    {"RS400A", 3, 1, 5, "100.004", "", "100.00 ohm"},
    {"RS400A", 3, 1, 6, "100.04", "", "100.0 ohm"},
    {"RS400A", 3, 2, 6, "0.05", "%", "0.1 %"},
    {"RS400A", 3, 3, 7, "0.06", "", "0.1 ohm"},
    {"RS400A", 4, 1, 6, "1.00012", "", "1.0001 kohm"},
    {"RS400A", 4, 1, 7, "1.00012", "", "1.000 kohm"},
    {"RS400A", 4, 3, 1, "12.34", "", "12.3 uS"},
    {"RS400A", 4, 3, 7, "12.6", "", "13 uS"},
    {"RS400A", 5, 1, 8, "10.0004", "", "10.000 kohm"},
    {"RS400A", 5, 2, 2, "0.05", "%", "0.05 %"},
    {"RS400A", 5, 2, 3, "0.05", "%", "0.1 %"},
    {"RS400A", 5, 4, 2, "0.555", "", "0.56 uS"},
    {"RS400A", 5, 4, 3, "0.555", "", "1 uS"},
    {"RS400A", 6, 1, 2, "100.004", "", "100.00 kohm"},
    {"RS400A", 6, 1, 3, "100.0004", "", "100.000 kohm"},
    {"RS400A", 6, 3, 1, "0.1234", "", "0.123 uS"},
    {"RS400A", 6, 4, 2, "0.1234", "", "0.12 uS"},
    {"RS400A", 6, 1, 9, "1", "", ""},
    {"RS400A", 6, 5, 1, "1", "", ""},
    {"RS400A", 4, 1, 1, "abc", "", "0.0000 kohm"},
    // Pages the model does not have: the text unchanged.
    {"RS400A", 7, 1, 1, " 5 x", "ppm", " 5 x"},
    {"RS400A", -1, 2, 1, "x", "", "x"},
};
// Only the uncertainty columns hand a unit back, and only when the cell has one; elsewhere "keep"
// survives. On page 1 the part up to the slash is dropped as well as the unit, so "Cp/2.25 pF"
// gives "2.25". Page 7 does not exist, and there " a b " gives "a", the text up to the first inner
// blank.
const GetCase kResistorSetGet[] = {
    {"RS400A", 0, 3, 1, "25. ppm", "keep", "25", "ppm"},
    {"RS400A", 0, 3, 1, "-0.5 %", "keep", "-.5", "%"},
    {"RS400A", 0, 3, 1, "0.05", "keep", ".05", "keep"},
    {"RS400A", 2, 2, 1, "0.05 %", "keep", ".05", "%"},
    {"RS400A", 5, 2, 1, "1000000.00 ppm", "keep", "1000000", "ppm"},
    {"RS400A", 1, 1, 4, "Cp/2.25 pF", "keep", "2.25", "keep"},
    {"RS400A", 1, 1, 1, "Ls/0.25 nH", "keep", "0.25", "keep"},
    {"RS400A", 1, 2, 1, "0.05 nH", "keep", "0.05", "keep"},
    {"RS400A", 0, 2, 6, "100.000 ohm", "keep", "100", "keep"},
    {"RS400A", 0, 2, 2, " 10.001  mohm ", "keep", "10.001", "keep"},
    {"RS400A", 0, 2, 1, "0.5000  mohm", "keep", "0.5", "keep"},
    {"RS400A", 0, 1, 2, "10 mohm", "keep", "10", "keep"},
    {"RS400A", 0, 1, 5, "10 ohm", "keep", "10", "keep"},
    {"RS400A", 0, 1, 2, "10", "keep", "10", "keep"},  // a bare number too short for the unit
    {"RS400A", 4, 1, 1, "10.0012 kohm", "keep", "10.0012", "keep"},
    {"RS400A", 2, 1, 1, "10.001 ohm", "keep", "10.001", "keep"},
    {"RS400A", 4, 4, 1, "0.6 uS", "keep", "0.6", "keep"},
    {"RS400A", 4, 3, 1, "5", "keep", "5", "keep"},
    {"RS400A", 0, 0, 1, "RS401A", "keep", "", "keep"},
    {"RS400A", 1, 0, 1, "X", "keep", "", "keep"},
    {"RS400A", 2, 0, 1, "1", "keep", "", "keep"},
    {"RS400A", 0, 4, 1, "1", "keep", "", "keep"},
    {"RS400A", 2, 1, 1, "", "keep", "", "keep"},
    {"RS400A", 7, 1, 1, " a b ", "keep", "a", "keep"},
};
// In column 2 of the DC page the number is padded with blanks to eight characters before the unit:
// "1.0012" gets two and "100.000" one. The mask "0.##" keeps its point when no decimals follow,
// hence "25. ppm". On the later pages decimals drop as the row rises: on page 5, 0.555 in column 4
// is "0.56 uS" in row 2 and "1 uS" in row 3.
INSTANTIATE_TEST_SUITE_P(ResistorSet, TypedValue, ::testing::ValuesIn(kResistorSetSet),
                         NameOf<SetCase>);
INSTANTIATE_TEST_SUITE_P(ResistorSet, CellEdit, ::testing::ValuesIn(kResistorSetGet),
                         NameOf<GetCase>);

}  // namespace
