// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Standard capacitor sets: one page per capacitance standard of the set, five
// columns per page (frequency, capacitance with its unit, its uncertainty in
// ppm or %, dissipation factor, its uncertainty).
//
// File body after the six header lines: a three-line preamble, then one
// section per page: "#" + page name + "    :     " + page serial, one "*" row
// line per table row, "!END" and "!". Uncertainties are written in percent;
// reading turns them back into cells through the model's own formats, so a
// loaded cell looks exactly like an edited one.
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

// What CS300A and CS300C share: pages, grid exchange, unit lists, the file body.
class cCapacitorSet : public CalDataBase {
public:
    static constexpr int kPages = 4;
    static constexpr int kCols = 5;

    void GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) override;
    void SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) override;

    std::string GetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                         std::int16_t iGridRow, const std::string& stInputdata,
                                         std::string& stScaleUnit) override;
    std::string SetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                         std::int16_t iGridRow, const std::string& stInputdata,
                                         const std::string& stMultiScale) override;
    // Column 2: "ppm", "%"; every other column: "*".
    std::int16_t GetCalibrationUnit(std::int16_t iPages, std::int16_t iGridCol,
                                    std::vector<std::string>& stGetUnit) override;

    std::string GetCalPageName(std::int16_t iPage) override;
    std::string GetCalPageSerial(std::int16_t iPage) override;
    void SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) override;
    std::int16_t GetCalPageCount() override { return kPages; }

    // The uncertainty of a column 2 cell in percent as the file holds it
    // ("5 ppm" gives "0.0005", "0.005 %" gives "0.005").
    std::string UncertaintyInPercent(int page, int tableRow, const std::string& cell) const;
    // One "*" row line of the file for a table row of a page.
    std::string RowLine(int page, int tableRow) const;

protected:
    cCapacitorSet(std::string ownModelNumber, std::array<const char*, kPages> pageNames);

    // The cell formats of the model (the interface's two format calls).
    virtual std::string EditText(int page, int col, int gridRow, const std::string& shown,
                                 std::string& unit) const = 0;
    virtual std::string CellText(int page, int col, int gridRow, const std::string& entered,
                                 const std::string& unitChoice) const = 0;
    // The same two steps as a file's cells take them, each number read once:
    // EditValue is NumericValue(EditText(...)) of a cell text (trimmed, not
    // empty), CellTextOf is CellText for that value.
    virtual ShownNumber EditValue(int col, std::string_view text) const = 0;
    virtual std::string CellTextOf(int page, int col, int gridRow, const ShownNumber& value,
                                   std::string_view unitChoice) const = 0;
    // Heading of column 1 on a page.
    virtual std::string CapacitanceHeading(int page) const = 0;

    // Whether the file holds a section for the page, and the serial written.
    virtual bool PageIsWritten(int /*page*/) const { return true; }
    // Called when a page line of the model has been read.
    virtual void OnPageLineRead(int /*page*/) {}

    bool OnHeaderField(const std::string& upperName, const std::string& value,
                       platform::TextItemReader& lines) override;
    void WriteBody(LineWriter& out) const override;

    static bool IsPage(int page) { return page >= 0 && page < kPages; }

    std::array<CalTable, kPages> pages_;
    std::array<std::string, kPages> pageSerials_;

private:
    // Reads one row line into table row `tableRow`; false (nothing read) for a
    // line without a frequency.
    bool ReadRowLine(int page, int tableRow, std::string_view line);

    std::array<const char*, kPages> pageNames_;
};

// CS300A: four standards CS301A to CS304A, capacitance in pF, number formats
// by page and calibration point (grid rows 1 to 8).
class cInstrCS300A final : public cCapacitorSet {
public:
    cInstrCS300A();

protected:
    std::string EditText(int page, int col, int gridRow, const std::string& shown,
                         std::string& unit) const override;
    std::string CellText(int page, int col, int gridRow, const std::string& entered,
                         const std::string& unitChoice) const override;
    ShownNumber EditValue(int col, std::string_view text) const override;
    std::string CellTextOf(int page, int col, int gridRow, const ShownNumber& value,
                           std::string_view unitChoice) const override;
    std::string CapacitanceHeading(int page) const override;
};

// CS300C: standards CS305A to CS307A and, with the 10 uF option, CS308A on
// page 3. Capacitance in nF on pages 0 and 1, uF on pages 2 and 3.
//
// Page 3 serial protocol of the editor's option box: "*" switches the option
// off (the page is hidden and not written), "/" switches it on again with the
// serial number page 3 had; any other text switches it on with that serial.
class cInstrCS300C final : public cCapacitorSet {
public:
    cInstrCS300C();

    // Does nothing for page 3 while the option is off.
    void GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) override;

    std::string GetCalPageSerial(std::int16_t iPage) override;
    void SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) override;
    std::int16_t GetCalPageCount() override { return optionOn_ ? 4 : 3; }

    // Loads the template and switches the option on.
    platform::Result SetInitialDefaultData() override;

    bool OptionOn() const { return optionOn_; }

protected:
    std::string EditText(int page, int col, int gridRow, const std::string& shown,
                         std::string& unit) const override;
    std::string CellText(int page, int col, int gridRow, const std::string& entered,
                         const std::string& unitChoice) const override;
    ShownNumber EditValue(int col, std::string_view text) const override;
    std::string CellTextOf(int page, int col, int gridRow, const ShownNumber& value,
                           std::string_view unitChoice) const override;
    std::string CapacitanceHeading(int page) const override;

    bool PageIsWritten(int page) const override { return page != 3 || optionOn_; }
    void OnPageLineRead(int page) override;

    void BeginBodyRead() override { optionPageRead_ = false; }
    void EndBodyRead() override;

private:
    static constexpr int kOptionPage = 3;

    bool optionOn_ = false;
    bool optionPageRead_ = false;
    // The page 3 serial shown to the editor ("*" while the option is off); the
    // remembered one is pageSerials_[3].
    std::string shownOptionSerial_;
};
