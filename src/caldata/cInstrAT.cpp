// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/cInstrAT.h"

#include <cmath>
#include <utility>

#include "common/NumberFormat.h"

namespace {

// Keeps a step attenuator's calibration table and carries it between the file, the grid and the
// cell editor. ReadBodyLine fills the table line by line and WriteBody writes it back; GetCalData
// and SetCalData exchange it with a grid whose row 0 holds the headings. The two format methods
// convert single cell texts and leave the table alone. The model classes at the end supply only
// constants.
constexpr int kTableRows = 51;
constexpr int kCols = 3;

}  // namespace

cInstrAttenuator::cInstrAttenuator(const Constants& constants)
    : CalDataBase(constants.modelNumber), constants_(constants), table_(kCols, kTableRows) {}

void cInstrAttenuator::GetCalData(std::int16_t, CalGrid& gCaldata) {
    gCaldata.SetCols(kCols);
    const double third = gCaldata.Width() / 3.0;
    for (int c = 0; c < kCols; ++c) {
        // Each column gets a third of the grid less its own constant. For the AT50G and a width of
        // 6000 that is 1830, 1890 and 1910.
        gCaldata.SetColWidth(c, static_cast<int>(std::lround(third - constants_.widthLess[c])));
    }
    gCaldata.SetTextMatrix(0, 0, "Setting [dB]");
    gCaldata.SetTextMatrix(0, 1, constants_.frequencyHeading);
    gCaldata.SetTextMatrix(0, 2, "Cal Data [dB]");
    gCaldata.SetRows(1);
    // Every row up to the first empty setting, also beyond 51.
    const int used = table_.UsedRows();
    for (int r = 0; r < used; ++r) {
        gCaldata.AddItem(table_.TabJoinedRow(r));
    }
}

void cInstrAttenuator::SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) {
    table_.Clear();
    if (iCalPages != 0) {
        return;
    }
    for (int r = 1; r < gCaldata.Rows(); ++r) {
        for (int c = 0; c < kCols; ++c) {
            // Grid row 0 holds the headings, so grid row r goes to table row r - 1. The table was
            // cleared first, so rows of a longer earlier table do not remain.
            table_.SetCell(r - 1, c, gCaldata.TextMatrix(r, c));
        }
    }
}

std::string cInstrAttenuator::GetCalibrationDataFormat(std::int16_t, std::int16_t iGridCol,
                                                       std::int16_t, const std::string& stInputdata,
                                                       std::string& stScaleUnit) {
    stScaleUnit.clear();
    // Only frequency and attenuation have a text to edit; the setting column and empty cells give
    // an empty one.
    if (stInputdata.empty() || (iGridCol != 1 && iGridCol != 2)) {
        return "";
    }
    return PlainDecimal(NumericValue(stInputdata));
}

std::string cInstrAttenuator::SetCalibrationDataFormat(std::int16_t, std::int16_t iGridCol,
                                                       std::int16_t, const std::string& stInputdata,
                                                       const std::string&) {
    switch (iGridCol) {
        case 1:
            return FormatMask(NumericValue(stInputdata), "0.00E-00");
        case 2:
            return FormatMask(NumericValue(stInputdata), "0.0000");
        default:
            return "";
    }
}

std::int16_t cInstrAttenuator::GetCalibrationUnit(std::int16_t, std::int16_t,
                                                  std::vector<std::string>&) {
    return 0;
}

void cInstrAttenuator::ReadBodyLine(const std::string& line, platform::TextItemReader&) {
    // Only lines starting with an asterisk are rows, so the comment lines and end line that
    // WriteBody adds are passed over.
    if (line.empty() || line[0] != '*') {
        return;
    }
    const size_t n = SplitRowLine(line, rowFields_, kCols);
    for (int c = 0; c < kCols; ++c) {
        const auto i = static_cast<size_t>(c);
        // Missing fields are stored as empty cells: a line with two fields still fills three cells
        // and uses up one row.
        table_.SetCell(nextRow_, c, i < n ? std::move(rowFields_[i]) : std::string());
    }
    ++nextRow_;
}

void cInstrAttenuator::WriteBody(LineWriter& out) const {
    out.AddLine("!");
    out.AddLine("! Setting  /  Freq  /  CalData ");
    if (constants_.extraCommentLine != nullptr) {
        out.AddLine(constants_.extraCommentLine);
    }
    const int used = table_.UsedRows();
    std::string& text = out.Text();
    for (int r = 0; r < used; ++r) {
        // The asterisk is what ReadBodyLine recognises a row by; without it the row would be
        // skipped at the next load.
        text += '*';
        AppendRightAligned(text, table_.Cell(r, 0), 3);
        text += "  :  ";
        AppendRightAligned(text, table_.Cell(r, 1), 8);
        text += "   :  ";
        AppendRightAligned(text, table_.Cell(r, 2), 7);
        out.EndLine();
    }
    out.AddLine("!End");
}

cInstrAT50G::cInstrAT50G() : cInstrAttenuator({"AT50G", "Freq[Hz]", nullptr, {170, 110, 90}}) {}

cInstrAT50H::cInstrAT50H()
    : cInstrAttenuator(
          {"AT50H", "Frequency[Hz]", "! 50M/1000MHz are calibration points.", {100, 15, 15}}) {}
