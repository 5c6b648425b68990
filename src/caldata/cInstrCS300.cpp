// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/cInstrCS300.h"

#include <utility>

#include "common/NumberFormat.h"
#include "common/Text.h"

namespace {

const char* const kPreamble =
    "!Frequency     : Capacitance(pF)  :Unc.(%)    : Dissipation Factor : Unc.(%)";

// Marks the uncertainty mask that follows the chosen unit: "#0" for ppm,
// "0.0000" for a percentage.
constexpr const char* kU = "U";

// CS300A masks of columns 1 and 2 by page and grid row (calibration point).
struct PointFormat {
    int page;
    int firstRow;
    int lastRow;
    const char* capacitance;
    const char* uncertainty;
};

constexpr PointFormat kCS300AFormats[] = {
    {0, 1, 1, "0.000000", kU},     {0, 2, 5, "0.00000", "0.000"}, {0, 6, 8, "0.0000", "0.00"},
    {1, 1, 6, "#0.00000", kU},     {1, 7, 8, "#0.0000", "0.000"}, {2, 1, 4, "##0.0000", kU},
    {2, 5, 8, "##0.000", "0.000"}, {3, 1, 2, "###0.000", kU},     {3, 3, 6, "###0.00", "0.000"},
    {3, 7, 8, "###0.0", "0.00"},
};

const PointFormat* FindCS300AFormat(int page, int gridRow) {
    for (const PointFormat& f : kCS300AFormats) {
        if (f.page == page && gridRow >= f.firstRow && gridRow <= f.lastRow) {
            return &f;
        }
    }
    return nullptr;
}

bool IsPpm(std::string_view unitChoice) {
    return EqualsIgnoringCase(unitChoice, "ppm");
}

// The mask of an uncertainty: U resolved by the chosen unit.
std::string_view UncertaintyMask(const char* mask, std::string_view unitChoice) {
    if (std::string_view(mask) == kU) {
        return IsPpm(unitChoice) ? "#0" : "0.0000";
    }
    return mask;
}

// " ppm" or " %" after an uncertainty, by the chosen unit (blanks trimmed).
std::string_view UncertaintySuffix(std::string_view unitChoice) {
    const std::string_view unit = TrimBlanksView(unitChoice);
    if (EqualsIgnoringCase(unit, "ppm")) {
        return " ppm";
    }
    if (unit == "%") {
        return " %";
    }
    return "";
}

// A column 2 text split into its number and its unit ("ppm" or "%"). A text
// too short to hold a "ppm" is taken whole as the number.
std::string SplitUncertainty(const std::string& text, std::string& unit, bool& hasUnit) {
    hasUnit = false;
    const char last = text.empty() ? '\0' : text.back();
    if ((last == 'm' || last == 'M') && text.size() >= 3) {
        unit = text.substr(text.size() - 3);
        hasUnit = true;
        return text.substr(0, text.size() - 3);
    }
    if (last == '%') {
        unit = "%";
        hasUnit = true;
        return text.substr(0, text.size() - 1);
    }
    return text;
}

// The number part of a column 2 text as SplitUncertainty leaves it.
std::string_view UncertaintyNumber(std::string_view text) {
    const char last = text.empty() ? '\0' : text.back();
    if ((last == 'm' || last == 'M') && text.size() >= 3) {
        return text.substr(0, text.size() - 3);
    }
    if (last == '%') {
        return text.substr(0, text.size() - 1);
    }
    return text;
}

std::string_view CapacitanceNumber(std::string_view text) {
    return text.size() <= 2 ? text : text.substr(0, text.size() - 2);
}

// NumericValue of EditTextOfOtherColumn's text.
ShownNumber EditValueOfOtherColumn(int col, std::string_view text) {
    switch (col) {
        case 2:
            return ReadShownNumber(UncertaintyNumber(text));
        case 3:
        case 4:
            return ReadShownNumber(text);
        default:
            return {};
    }
}

std::string Plain(const std::string& text) {
    return PlainDecimalNoLeadingZero(NumericValue(text));
}

// The text without its two-character unit; a text no longer than the unit has
// none to drop and is taken whole.
std::string WithoutCapacitanceUnit(const std::string& text) {
    return text.size() <= 2 ? text : text.substr(0, text.size() - 2);
}

// The text to edit of a cell in the uncertainty column (its unit split off)
// or the two frequency columns; both capacitor sets read these alike.
std::string EditTextOfOtherColumn(int col, const std::string& text, std::string& unit) {
    switch (col) {
        case 2: {
            bool hasUnit = false;
            std::string found;
            const std::string number = SplitUncertainty(text, found, hasUnit);
            if (hasUnit) {
                unit = found;
            }
            return Plain(number);
        }
        case 3:
        case 4:
            return Plain(text);
        default:
            return "";
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// cCapacitorSet

cCapacitorSet::cCapacitorSet(std::string ownModelNumber, std::array<const char*, kPages> pageNames)
    : CalDataBase(std::move(ownModelNumber)),
      pages_{CalTable(kCols), CalTable(kCols), CalTable(kCols), CalTable(kCols)},
      pageNames_(pageNames) {}

void cCapacitorSet::GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) {
    if (gCaldata.Cols() != kCols) {
        gCaldata.SetCols(kCols);
    }
    gCaldata.SetRows(2);
    gCaldata.SetTextMatrix(0, 0, "Frequency[Hz]");
    gCaldata.SetTextMatrix(0, 1, CapacitanceHeading(iCalPages));
    gCaldata.SetTextMatrix(0, 2, "Unc.");
    gCaldata.SetTextMatrix(0, 3, "Disspation Factor");
    gCaldata.SetTextMatrix(0, 4, "Unc.");
    if (!IsPage(iCalPages)) {
        for (int c = 0; c < kCols; ++c) {
            gCaldata.SetTextMatrix(1, c, "");
        }
        return;
    }
    const CalTable& table = pages_[static_cast<size_t>(iCalPages)];
    for (int c = 0; c < kCols; ++c) {
        gCaldata.SetTextMatrix(1, c, table.Cell(0, c));
    }
    const int used = table.UsedRows();
    for (int row = 1; row < used; ++row) {
        gCaldata.AddItem(table.TabJoinedRow(row));
    }
}

void cCapacitorSet::SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) {
    if (!IsPage(iCalPages)) {
        return;
    }
    CalTable& table = pages_[static_cast<size_t>(iCalPages)];
    table.Clear();
    for (int r = 1; r < gCaldata.Rows(); ++r) {
        for (int c = 0; c < kCols; ++c) {
            table.SetCell(r - 1, c, gCaldata.TextMatrix(r, c));
        }
    }
}

std::string cCapacitorSet::GetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                                    std::int16_t iGridRow,
                                                    const std::string& stInputdata,
                                                    std::string& stScaleUnit) {
    return EditText(iPages, iGridCol, iGridRow, stInputdata, stScaleUnit);
}

std::string cCapacitorSet::SetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                                    std::int16_t iGridRow,
                                                    const std::string& stInputdata,
                                                    const std::string& stMultiScale) {
    return CellText(iPages, iGridCol, iGridRow, stInputdata, stMultiScale);
}

std::int16_t cCapacitorSet::GetCalibrationUnit(std::int16_t, std::int16_t iGridCol,
                                               std::vector<std::string>& stGetUnit) {
    if (iGridCol == 2) {
        stGetUnit = {"ppm", "%"};
    } else {
        stGetUnit = {"*"};
    }
    return 0;
}

std::string cCapacitorSet::GetCalPageName(std::int16_t iPage) {
    return IsPage(iPage) ? pageNames_[static_cast<size_t>(iPage)] : "";
}

std::string cCapacitorSet::GetCalPageSerial(std::int16_t iPage) {
    return IsPage(iPage) ? pageSerials_[static_cast<size_t>(iPage)] : "";
}

void cCapacitorSet::SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) {
    if (IsPage(iPage)) {
        pageSerials_[static_cast<size_t>(iPage)] = stSerial;
    }
}

std::string cCapacitorSet::UncertaintyInPercent(int page, int tableRow,
                                                const std::string& cell) const {
    if (!cell.empty() && cell.back() == '%') {
        return cell.size() >= 2 ? cell.substr(0, cell.size() - 2) : "";
    }
    std::string unit;
    const std::string ppm = EditText(page, 2, tableRow + 1, cell, unit);
    // Four decimals of percent (whole ppm), and more when the cell shows
    // fractions of a ppm, so no shown digit is lost in the file.
    return FormatMask(NumericValue(ppm) / 10000, "0.0000###########");
}

std::string cCapacitorSet::RowLine(int page, int tableRow) const {
    const CalTable& table = pages_[static_cast<size_t>(page)];
    return "*" + RightAlign(table.Cell(tableRow, 0), 13) + " : " +
           RightAlign(table.Cell(tableRow, 1), 16) + " : " +
           RightAlign(UncertaintyInPercent(page, tableRow, table.Cell(tableRow, 2)), 9) + " : " +
           RightAlign(table.Cell(tableRow, 3), 18) + " : " + "  " + table.Cell(tableRow, 4);
}

void cCapacitorSet::WriteBody(LineWriter& out) const {
    out.AddLine("!");
    out.AddLine(kPreamble);
    out.AddLine("!");
    for (int page = 0; page < kPages; ++page) {
        if (!PageIsWritten(page)) {
            continue;
        }
        out.AddLine(std::string("#") + pageNames_[static_cast<size_t>(page)] + "    :     " +
                    pageSerials_[static_cast<size_t>(page)]);
        const int used = pages_[static_cast<size_t>(page)].UsedRows();
        for (int row = 0; row < used; ++row) {
            out.AddLine(RowLine(page, row));
        }
        out.AddLine("!END");
        out.AddLine("!");
    }
}

bool cCapacitorSet::OnHeaderField(const std::string& upperName, const std::string& value,
                                  platform::TextItemReader& lines) {
    int page = -1;
    for (int p = 0; p < kPages; ++p) {
        if (upperName == ToUpperAscii(pageNames_[static_cast<size_t>(p)])) {
            page = p;
        }
    }
    if (page < 0) {
        return false;
    }
    pageSerials_[static_cast<size_t>(page)] = value;
    OnPageLineRead(page);
    int tableRow = 0;
    pages_[static_cast<size_t>(page)].Reserve(LinesBeforeEndLine(lines.Rest()));
    while (!lines.AtEnd()) {
        const std::string_view line = lines.ReadTextLineView();
        if (EqualsIgnoringCase(line, "!END")) {
            break;
        }
        std::string_view text = line;
        text = TrimBlanksView(text.substr(0, text.find('\0')));
        if (text.empty()) {
            continue;
        }
        if (ReadRowLine(page, tableRow, text)) {
            ++tableRow;
        }
    }
    return true;
}

bool cCapacitorSet::ReadRowLine(int page, int tableRow, std::string_view line) {
    // The cells are the fields between the colons (blank-separated words in a
    // row written by hand without colons), so an empty cell or one holding a
    // blank does not shift the cells after it.
    // Read in place when the row is plain (the usual), else as SplitRowLine
    // makes its fields.
    size_t n = SplitPlainRowLine(line, rowViews_, kCols);
    if (n == kNotPlain) {
        n = SplitRowLine(line, rowFields_, kCols);
        rowViews_.assign(rowFields_.begin(), rowFields_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    auto word = [&](size_t i) { return i < n ? rowViews_[i] : std::string_view(); };
    if (word(0).empty()) {
        // No frequency: not a row. Taking it would end the page's table here,
        // showing it once and losing it and every row after it at the save.
        return false;
    }

    // Each cell as an edit of its text would leave it (CellText of EditText),
    // its number read once.
    const int gridRow = tableRow + 1;
    auto value = [&](int col) {
        const std::string_view text = TrimBlanksView(word(static_cast<size_t>(col)));
        return text.empty() ? ShownNumber{} : EditValue(col, text);
    };
    CalTable& table = pages_[static_cast<size_t>(page)];
    table.SetCell(tableRow, 1, CellTextOf(page, 1, gridRow, value(1), ""));
    if (word(2).size() <= 5) {
        table.SetCell(tableRow, 2, CellTextOf(page, 2, gridRow, value(2), "%"));
    } else {
        // The percent as ppm: ShownNumberOf(10000 * percent).
        table.SetCell(tableRow, 2,
                      CellTextOf(page, 2, gridRow, ShownNumberTimesPowerOfTen(value(2), 4), "ppm"));
    }
    for (int c = 3; c <= 4; ++c) {
        table.SetCell(tableRow, c, CellTextOf(page, c, gridRow, value(c), ""));
    }
    table.SetCell(tableRow, 0, std::string(word(0)));
    return true;
}

// ---------------------------------------------------------------------------
// cInstrCS300A

cInstrCS300A::cInstrCS300A() : cCapacitorSet("CS300A", {"CS301A", "CS302A", "CS303A", "CS304A"}) {}

std::string cInstrCS300A::CapacitanceHeading(int) const {
    return "Capacitance[pF]";
}

std::string cInstrCS300A::EditText(int, int col, int, const std::string& shown,
                                   std::string& unit) const {
    unit.clear();
    const std::string text = TrimBlanks(shown);
    if (text.empty()) {
        return "";
    }
    if (col == 1) {
        if (text.size() > 2) {
            unit = text.substr(text.size() - 2);
        }
        return Plain(WithoutCapacitanceUnit(text));
    }
    return EditTextOfOtherColumn(col, text, unit);
}

ShownNumber cInstrCS300A::EditValue(int col, std::string_view text) const {
    return col == 1 ? ReadShownNumber(CapacitanceNumber(text)) : EditValueOfOtherColumn(col, text);
}

std::string cInstrCS300A::CellText(int page, int col, int gridRow, const std::string& entered,
                                   const std::string& unitChoice) const {
    return CellTextOf(page, col, gridRow, ShownValue(NumericValue(entered)), unitChoice);
}

std::string cInstrCS300A::CellTextOf(int page, int col, int gridRow, const ShownNumber& value,
                                     std::string_view unitChoice) const {
    const PointFormat* format = FindCS300AFormat(page, gridRow);
    switch (col) {
        case 1:
            // A point outside the laid-out rows keeps its number in full.
            return (format ? FormatMask(value, format->capacitance) : PlainDecimal(value)) + "pF";
        case 2:
            return (format ? FormatMask(value, UncertaintyMask(format->uncertainty, unitChoice))
                           : PlainDecimal(value))
                .append(UncertaintySuffix(unitChoice));
        case 3:
        case 4:
            return FormatMask(value, page == 3 && gridRow == 8 ? "0.0000" : "0.00000");
        default:
            return "";
    }
}

// ---------------------------------------------------------------------------
// cInstrCS300C

cInstrCS300C::cInstrCS300C() : cCapacitorSet("CS300C", {"CS305A", "CS306A", "CS307A", "CS308A"}) {}

std::string cInstrCS300C::CapacitanceHeading(int page) const {
    switch (page) {
        case 0:
        case 1:
            return "Capacitance[nF]";
        case 2:
        case 3:
            return "Capacitance[uF]";
        default:
            return "";
    }
}

void cInstrCS300C::GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) {
    if (iCalPages == kOptionPage && shownOptionSerial_ == "*") {
        return;
    }
    cCapacitorSet::GetCalData(iCalPages, gCaldata);
}

std::string cInstrCS300C::GetCalPageSerial(std::int16_t iPage) {
    if (iPage == kOptionPage) {
        return shownOptionSerial_;
    }
    return cCapacitorSet::GetCalPageSerial(iPage);
}

void cInstrCS300C::SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) {
    if (iPage != kOptionPage) {
        cCapacitorSet::SetCalPageSerial(iPage, stSerial);
        return;
    }
    std::string& remembered = pageSerials_[kOptionPage];
    if (stSerial == "*") {
        optionOn_ = false;
        shownOptionSerial_ = "*";
    } else if (stSerial == "/") {
        optionOn_ = true;
        shownOptionSerial_ = remembered;
    } else {
        optionOn_ = true;
        shownOptionSerial_ = stSerial;
        remembered = stSerial;
    }
}

platform::Result cInstrCS300C::SetInitialDefaultData() {
    platform::Result result = cCapacitorSet::SetInitialDefaultData();
    if (result) {
        // The option is on after the defaults, so page 3 must show its rows
        // and serial even when the template has no section for it.
        optionOn_ = true;
        shownOptionSerial_ = pageSerials_[kOptionPage];
    }
    return result;
}

void cInstrCS300C::OnPageLineRead(int page) {
    if (page == kOptionPage) {
        optionPageRead_ = true;
    }
}

void cInstrCS300C::EndBodyRead() {
    optionOn_ = optionPageRead_;
    // "*" and "/" only switch the option; as the serial number on a file's
    // page line (by hand or other software) they would leave the page on but
    // impossible to show, so another page's rows could be saved into it. The
    // page read is on, with no serial number.
    std::string& serial = pageSerials_[kOptionPage];
    if (optionOn_ && (serial == "*" || serial == "/")) {
        serial.clear();
    }
    shownOptionSerial_ = optionOn_ ? pageSerials_[kOptionPage] : "*";
}

std::string cInstrCS300C::EditText(int, int col, int, const std::string& shown,
                                   std::string& unit) const {
    const std::string text = TrimBlanks(shown);
    if (text.empty()) {
        return "";
    }
    if (col == 1) {
        return WithoutCapacitanceUnit(text);
    }
    return EditTextOfOtherColumn(col, text, unit);
}

ShownNumber cInstrCS300C::EditValue(int col, std::string_view text) const {
    // Column 1 is formatted only, so the number as shown formats alike.
    return col == 1 ? ReadShownNumber(CapacitanceNumber(text)) : EditValueOfOtherColumn(col, text);
}

std::string cInstrCS300C::CellText(int page, int col, int gridRow, const std::string& entered,
                                   const std::string& unitChoice) const {
    return CellTextOf(page, col, gridRow, ShownValue(NumericValue(entered)), unitChoice);
}

std::string cInstrCS300C::CellTextOf(int page, int col, int, const ShownNumber& value,
                                     std::string_view unitChoice) const {
    switch (col) {
        case 1:
            switch (page) {
                case 0:
                    return FormatMask(value, "#0.0000#") + "nF";
                case 1:
                    return FormatMask(value, "##0.000#") + "nF";
                case 2:
                    return FormatMask(value, "0.00000#") + "uF";
                case 3:
                    return FormatMask(value, "#0.0000#") + "uF";
                default:
                    return "";
            }
        case 2:
            return FormatMask(value, UncertaintyMask(kU, unitChoice))
                .append(UncertaintySuffix(unitChoice));
        case 3:
        case 4:
            return FormatMask(value, "0.00000");
        default:
            return "";
    }
}
