// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/cInstrPW.h"

#include <string_view>
#include <utility>

#include "common/NumberFormat.h"

namespace {

constexpr int kTableRows = 51;

// Both tails have the same length, so marking the reference row leaves the columns aligned and
// kRowLineLength holds for either.
constexpr std::string_view kRefTail = " (Ref.)    :     0.0    :    0.0    :     0.0  ";
constexpr std::string_view kPlainTail = "    0.0    :     0.0    :    0.0    :     0.0  ";

// A row line's length with its cells at their field widths.
constexpr size_t kRowLineLength = 1 + 8 + 5 + 5 + 6 + kPlainTail.size();

}  // namespace

cInstrPowerSensor::cInstrPowerSensor(const Constants& constants)
    : CalDataBase(constants.modelNumber), constants_(constants), table_(2, kTableRows) {}

void cInstrPowerSensor::GetCalData(std::int16_t, CalGrid& gCaldata) {
    gCaldata.SetTextMatrix(0, 0, std::string("Frequency  [") + constants_.frequencyUnit + "]");
    gCaldata.SetTextMatrix(0, 1, "Calibration factor[%]");
    // Cuts the grid down to its heading row, so rows of an earlier table are gone before the new
    // ones are appended.
    gCaldata.SetRows(1);
    // Every row up to the first empty frequency, also beyond 51.
    const int used = table_.UsedRows();
    for (int r = 0; r < used; ++r) {
        gCaldata.AddItem(table_.TabJoinedRow(r));
    }
}

void cInstrPowerSensor::SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) {
    table_.Clear();
    // The table is already empty here: a page other than 0 leaves it cleared.
    if (iCalPages != 0) {
        return;
    }
    for (int r = 1; r < gCaldata.Rows(); ++r) {
        for (int c = 0; c < 2; ++c) {
            table_.SetCell(r - 1, c, gCaldata.TextMatrix(r, c));
        }
    }
}

std::string cInstrPowerSensor::GetCalibrationDataFormat(std::int16_t, std::int16_t iGridCol,
                                                        std::int16_t,
                                                        const std::string& stInputdata,
                                                        std::string& stScaleUnit) {
    stScaleUnit.clear();
    if (stInputdata.empty() || iGridCol != 1) {
        return "";
    }
    return PlainDecimal(NumericValue(stInputdata));
}

std::string cInstrPowerSensor::SetCalibrationDataFormat(std::int16_t, std::int16_t iGridCol,
                                                        std::int16_t,
                                                        const std::string& stInputdata,
                                                        const std::string&) {
    if (iGridCol != 1) {
        return "";
    }
    return FormatMask(NumericValue(stInputdata), "##0.0");
}

std::int16_t cInstrPowerSensor::GetCalibrationUnit(std::int16_t, std::int16_t,
                                                   std::vector<std::string>& stGetUnit) {
    // Without the star the caller's list stays as it was, and the result is still 0.
    if (constants_.unitListStar) {
        stGetUnit.assign(1, "*");
    }
    return 0;
}

void cInstrPowerSensor::ReadBodyLine(const std::string& line, platform::TextItemReader&) {
    if (line.empty() || line[0] != '*') {
        return;
    }
    const size_t n = SplitRowLine(line, rowFields_, 2);
    // A missing field becomes an empty cell, and the row counter moves on either way.
    table_.SetCell(nextRow_, 0, n > 0 ? std::move(rowFields_[0]) : std::string());
    table_.SetCell(nextRow_, 1, n > 1 ? std::move(rowFields_[1]) : std::string());
    ++nextRow_;
}

void cInstrPowerSensor::WriteBody(LineWriter& out) const {
    out.AddLine("!");
    out.AddLine("!");
    out.AddLine("!        :              : Reflection Coefficient");
    out.AddLine(std::string("!FEQ(") + constants_.frequencyUnit +
                "): CAL FACTOR(%): Unc.(%)   : Magnitude  : Unc (%)   :   Phase(deg)");
    const int used = table_.UsedRows();
    out.Reserve(static_cast<size_t>(used) * (kRowLineLength + 2));
    std::string& text = out.Text();
    for (int r = 0; r < used; ++r) {
        const std::string& frequency = table_.Cell(r, 0);
        // Compared as numbers, so for a 50 MHz reference both "50" and "50.0" get the (Ref.) tail.
        const bool reference = NumericValue(frequency) == constants_.referenceFrequency;
        text += '*';
        AppendRightAligned(text, frequency, 8);
        text += ":    ";
        AppendRightAligned(text, table_.Cell(r, 1), 5);
        text += "     :";
        text += reference ? kRefTail : kPlainTail;
        out.EndLine();
    }
    out.AddLine("!End");
}

cInstrPW10A::cInstrPW10A() : cInstrPowerSensor({"PW10A", "MHz", 50, true}) {}
cInstrPW10D::cInstrPW10D() : cInstrPowerSensor({"PW10D", "MHz", 50, true}) {}
cInstrPW20A::cInstrPW20A() : cInstrPowerSensor({"PW20A", "MHz", 50, false}) {}
// Its frequencies are in GHz, so 0.05 is the same 50 MHz point as in the other models.
cInstrPW30A::cInstrPW30A() : cInstrPowerSensor({"PW30A", "GHz", 0.05, false}) {}
