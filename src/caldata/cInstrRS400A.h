// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Standard resistor set RS400A: seven pages.
//   0  DC resistance of the nine resistors (1 mohm to 100 kohm)
//   1  series inductance (Ls, nH) or parallel capacitance (Cp, pF) at 1 MHz
//   2..6  high-frequency calibration of the 10 ohm, 100 ohm, 1 kohm, 10 kohm
//         and 100 kohm resistors at a list of frequencies
// Cell formats depend on page, column and grid row (the decade of the
// resistor). Page 0 column 3 and column 2 of pages 2 to 6 carry an uncertainty
// in ppm or %, written to the file in percent.
//
// File body: a three-line preamble, then per page its "!" heading lines, one
// "*" row line per table row and "!END". Sections are found on reading by
// their heading lines, in any order and letter case. Reading does not empty
// the tables: cells the file does not give keep their text.
//
// Tables keep every row they are given (no 51-row limit) and the grid shows
// every row of a page.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "caldata/CalDataBase.h"
#include "common/NumberFormat.h"

class cInstrRS400A final : public CalDataBase {
public:
    static constexpr int kPages = 7;
    // The store has room for page 7 and column 5, which are never shown or
    // written.
    static constexpr int kStorePages = 8;
    static constexpr int kStoreCols = 6;

    cInstrRS400A();

    void GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) override;
    void SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) override;

    std::string GetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                         std::int16_t iGridRow, const std::string& stInputdata,
                                         std::string& stScaleUnit) override;
    std::string SetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                         std::int16_t iGridRow, const std::string& stInputdata,
                                         const std::string& stMultiScale) override;
    std::int16_t GetCalibrationUnit(std::int16_t iPages, std::int16_t iGridCol,
                                    std::vector<std::string>& stGetUnit) override;

    std::string GetCalPageName(std::int16_t iPage) override;
    std::string GetCalPageSerial(std::int16_t iPage) override;
    void SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) override;
    std::int16_t GetCalPageCount() override { return kPages; }

    // Columns shown on a page (0 for a page the model does not have).
    static int PageColumns(int page);
    // Page 0 column 3 and column 2 of pages 2 and above.
    static bool IsPpmPercentColumn(int page, int col);

    // The uncertainty of a ppm/% cell in percent, without unit ("25. ppm"
    // gives "0.00250", "0.01 %" gives "0.01").
    std::string UncertaintyInPercent(int page, int col, int tableRow,
                                     const std::string& cell) const;
    // One "*" row line of the file for a table row of a page.
    std::string RowLine(int page, int tableRow) const;

protected:
    void ReadBodyLine(const std::string& line, platform::TextItemReader& lines) override;
    void WriteBody(LineWriter& out) const override;

private:
    std::string EditText(int page, int col, int gridRow, const std::string& shown,
                         std::string& unit) const;
    // CellText for the value entered, its number read once.
    std::string CellTextOf(int page, int col, int gridRow, const ShownNumber& value,
                           std::string_view unitChoice) const;
    std::string CellText(int page, int col, int gridRow, const std::string& entered,
                         const std::string& unitChoice) const;
    void ReadSectionRows(int page, platform::TextItemReader& lines);
    // The first `count` fields of rowFields_ into a table row.
    void ReadRowFields(int page, int tableRow, size_t count);
    // The cell of a ppm/% column for a field of the file.
    std::string UncertaintyCell(int page, int col, int gridRow, const std::string& field) const;

    std::array<CalTable, kStorePages> pages_;
    std::array<std::string, kStorePages> pageSerials_;
};
