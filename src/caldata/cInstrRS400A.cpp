// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/cInstrRS400A.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "common/NumberFormat.h"
#include "common/Text.h"

namespace {

const char* const kPreamble =
    "!Frequency     : Capacitance(pF)  :Unc.(%)    : Dissipation Factor : Unc.(%)";

constexpr std::array<const char*, cInstrRS400A::kPages> kPageNames = {
    "DC Registance",
    "Indactance / Parallel Capacitance",
    "HF Calibration at 10ohm",
    "HF Calibration at 100ohm",
    "HF Calibration at 1kohm",
    "HF Calibration at 10kohm",
    "HF Calibration at 100kohm",
};

// Columns shown in the grid per page; kHeadings must have at least this many entries for the page,
// because GetCalData indexes it by this count.
constexpr int kPageColumns[cInstrRS400A::kPages] = {4, 3, 5, 5, 5, 5, 5};

const std::vector<std::vector<const char*>> kHeadings = {
    {"Model", "Nominal Value", "Calibrated Value", "Unc. (%)"},
    {"Model", "Calibrated Value", "Unc. (%)"},
    {"Frequency[MHz]", "Resistance[ohm]", "Unc.  [%]", "Reactance [ohm]", "Unc. (%)"},
    {"Frequency[MHz]", "Resistance[ohm]", "Unc.  [%]", "Reactance [ohm]", "Unc. (%)"},
    {"Frequency[MHz]", "Resistance[kohm]", "Unc.  [%]", "Susceptance [uS]", "Unc. (uS)"},
    {"Frequency[MHz]", "Resistance[kohm]", "Unc.  [%]", "Susceptance [uS]", "Unc. (uS)"},
    {"Frequency[MHz]", "Resistance[kohm]", "Unc.  [%]", "Susceptance [uS]", "Unc. (uS)"},
};

const char* const kHfColumns =
    "!Frequency :  Resistance  :  Uncertainty :  Reactance     : Uncertainty";
const char* const kHfColumnsKohm =
    "!Frequency :  Resistance   :  Uncertainty  :  Susceptance   :  Uncertainty";

// The reader finds a section through the first word or two of one of these lines and then skips
// the ones below it, so a change of wording or of the number of lines has to be matched in
// SectionOf.
const std::vector<std::vector<const char*>> kSectionHeadings = {
    {"!", "!DC Resistance", "!Model     : Nominal Value : Calibrated Value : Unc.(%)"},
    {"!", "!Series Inductance and/or Parallel Capacitance at 1MHz",
     "!Model     : Calibrated Value : Unc.(%)"},
    {"!", "!High Freqency Calibration Results", "! 10 ohm (MODEL QX RS405A)", kHfColumns},
    {"!", "! 100 ohm (MODEL QX RS406A)", kHfColumns},
    {"!", "! 1 kohm (MODEL QX RS407A)", kHfColumnsKohm},
    {"!", "! 10 kohm (MODEL QX RS408A)", kHfColumnsKohm},
    {"!", "! 100 kohm (MODEL QX RS409A)", kHfColumnsKohm},
};

// One line of the format table: page, columns, grid rows, what is written
// before the number, its mask and what follows it. A null suffix stands for
// the chosen uncertainty unit (" ppm" or " %"). The first matching line wins.
struct CellFormat {
    int page;
    int firstCol;
    int lastCol;
    int firstRow;
    int lastRow;
    const char* prefix;
    const char* mask;
    const char* suffix;
};

constexpr const char* kUnit = nullptr;

// Order matters where ranges overlap: the nominal values of page 0 have their own units in grid
// rows 1 to 9, and the open-ended line after them catches every other row without a unit. Column 0
// has no line at all, and neither has, say, grid row 8 of page 2; CellText then gives an empty
// text and UncertaintyCell takes a separate path.
constexpr CellFormat kFormats[] = {
    {0, 1, 1, 1, 3, "", "### ", "mohm"},     {0, 1, 1, 4, 6, "", "### ", "ohm"},
    {0, 1, 1, 7, 9, "", "### ", "kohm"},     {0, 1, 1, INT_MIN, INT_MAX, "", "### ", ""},
    {0, 2, 2, 1, 1, "", "0.0000", "  mohm"}, {0, 2, 2, 2, 2, "", "#0.000", "  mohm"},
    {0, 2, 2, 3, 3, "", "##0.00", "  mohm"}, {0, 2, 2, 4, 4, "", "0.0000", "  ohm"},
    {0, 2, 2, 5, 5, "", "#0.000", "  ohm"},  {0, 2, 2, 6, 6, "", "##0.000", " ohm"},
    {0, 2, 2, 7, 7, "", "0.00000", " kohm"}, {0, 2, 2, 8, 8, "", "#0.0000", " kohm"},
    {0, 2, 2, 9, 9, "", "##0.000", " kohm"}, {0, 3, 3, INT_MIN, INT_MAX, "", "0.##", kUnit},
    {1, 1, 1, 1, 3, "Ls/", "#0.##", " nH"},  {1, 1, 1, 4, 6, "Cp/", "0.###", " pF"},
    {1, 2, 2, 1, 2, "", "0.##", " nH"},      {1, 2, 2, 3, 3, "", "#0.#", " nH"},
    {1, 2, 2, 4, 6, "", "0.0#", " pF"},      {2, 1, 1, 1, 4, "", "#0.000", " ohm"},
    {2, 1, 1, 5, 7, "", "#0.00", " ohm"},    {2, 2, 2, 1, 4, "", "0.00", kUnit},
    {2, 2, 2, 5, 7, "", "0.0", kUnit},       {2, 3, 4, 1, 4, "", "0.000", " ohm"},
    {2, 3, 4, 5, 7, "", "0.00", " ohm"},     {3, 1, 1, 1, 5, "", "##0.00", " ohm"},
    {3, 1, 1, 6, 7, "", "##0.0", " ohm"},    {3, 2, 2, 1, 5, "", "0.00", kUnit},
    {3, 2, 2, 6, 7, "", "0.0", kUnit},       {3, 3, 4, 1, 5, "", "0.00", " ohm"},
    {3, 3, 4, 6, 7, "", "0.0", " ohm"},      {4, 1, 1, 1, 6, "", "##0.0000", " kohm"},
    {4, 1, 1, 7, 8, "", "##0.000", " kohm"}, {4, 2, 2, 1, 6, "", "0.00", kUnit},
    {4, 2, 2, 7, 8, "", "0.0", kUnit},       {4, 3, 4, 1, 6, "", "0.0", " uS"},
    {4, 3, 4, 7, 8, "", "0", " uS"},         {5, 1, 1, 1, 8, "", "##0.000", " kohm"},
    {5, 2, 2, 1, 2, "", "0.00", kUnit},      {5, 2, 2, 3, 8, "", "0.0", kUnit},
    {5, 3, 4, 1, 2, "", "0.00", " uS"},      {5, 3, 4, 3, 8, "", "0", " uS"},
    {6, 1, 1, 1, 2, "", "##0.00", " kohm"},  {6, 1, 1, 3, 8, "", "##0.000", " kohm"},
    {6, 2, 2, 1, 2, "", "0.00", kUnit},      {6, 2, 2, 3, 8, "", "0.0", kUnit},
    {6, 3, 4, 1, 1, "", "0.000", " uS"},     {6, 3, 4, 2, 8, "", "0.00", " uS"},
};

const CellFormat* FindFormat(int page, int col, int gridRow) {
    for (const CellFormat& f : kFormats) {
        if (f.page == page && col >= f.firstCol && col <= f.lastCol && gridRow >= f.firstRow &&
            gridRow <= f.lastRow) {
            return &f;
        }
    }
    return nullptr;
}

bool IsPage(int page) {
    return page >= 0 && page < cInstrRS400A::kPages;
}

// The text without its last `count` characters (the unit); a text no longer
// than the unit has none to drop and is taken whole.
std::string DropLast(const std::string& text, size_t count) {
    return text.size() <= count ? text : text.substr(0, text.size() - count);
}

std::string DropFirst(const std::string& text, size_t count) {
    return text.size() <= count ? text : text.substr(count);
}

// A text ending in a ppm unit ("ppm" in any letter case; a last "m").
bool IsPpmText(std::string_view text) {
    return text.size() >= 3 && (text.back() == 'm' || text.back() == 'M');
}

// NumericValue of what EditText gives for a ppm or percent cell's text
// (trimmed, not empty): its number without the unit, in its plain form.
ShownNumber PpmPercentEditValue(std::string_view text) {
    const char last = text.back();
    if ((last == 'm' || last == 'M') && text.size() >= 3) {
        text.remove_suffix(3);
    } else if (last == '%') {
        text.remove_suffix(1);
    }
    return ReadShownNumber(text);
}

// The fields of a row line (its "*" already removed) into `fields`: control
// characters are blanks, the text is cut at every ":" and each field is
// trimmed. At most sixteen fields; returns how many.
size_t SplitFields(std::string_view text, std::vector<std::string>& fields) {
    while (!text.empty() && IsRowBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsRowBlank(text.back())) {
        text.remove_suffix(1);
    }
    // The strings in `fields` are reused from line to line and the vector does not shrink, so
    // entries from the returned count on may still hold text of an earlier line. "10:5:" gives
    // three fields, the last one empty; "10:5" gives two.
    size_t count = 0;
    while (!text.empty() && count < 16) {
        if (fields.size() <= count) {
            fields.emplace_back();
        }
        const size_t colon = text.find(':');
        AssignRowField(fields[count++], text.substr(0, colon));
        if (colon == std::string_view::npos) {
            break;
        }
        text.remove_prefix(colon + 1);
        if (text.empty() && count < 16) {
            // A colon at the end: an empty last field.
            if (fields.size() <= count) {
                fields.emplace_back();
            }
            fields[count++].clear();
        }
    }
    return count;
}

// The page whose rows follow a "!" line, and how many heading lines after it
// are skipped; -1 when the line starts no section.
int SectionOf(const std::string& line, int& headingLines) {
    std::string text = line.substr(1);
    for (char& c : text) {
        if (c == ':') {
            c = ' ';
        }
    }
    const std::vector<std::string> words = SplitWords(TrimBlanks(text));
    if (words.empty()) {
        return -1;
    }
    const std::string first = ToUpperAscii(words[0]);
    const std::string second = words.size() > 1 ? ToUpperAscii(words[1]) : "";
    headingLines = 1;
    if (first == "DC") {
        return 0;
    }
    if (first == "SERIES") {
        return 1;
    }
    if (first == "HIGH") {
        // The page 2 section has an extra line, "! 10 ohm ...", between its title and the column
        // headings. It must be skipped with them, because on its own it would match the "10" test
        // below and be taken for page 5.
        headingLines = 2;
        return 2;
    }
    // "100" begins both the 100 ohm and the 100 kohm heading, so the second word decides; a "100"
    // line with any other second word starts no section.
    if (first == "100" && second == "OHM") {
        return 3;
    }
    if (first == "100" && second == "KOHM") {
        return 6;
    }
    if (first == "1") {
        return 4;
    }
    if (first == "10") {
        return 5;
    }
    return -1;
}

}  // namespace

cInstrRS400A::cInstrRS400A()
    : CalDataBase("RS400A"), pages_{CalTable(kStoreCols), CalTable(kStoreCols),
                                    CalTable(kStoreCols), CalTable(kStoreCols),
                                    CalTable(kStoreCols), CalTable(kStoreCols),
                                    CalTable(kStoreCols), CalTable(kStoreCols)} {}

int cInstrRS400A::PageColumns(int page) {
    return IsPage(page) ? kPageColumns[static_cast<size_t>(page)] : 0;
}

// Page 0 has its ppm or percent uncertainty in column 3, the HF pages in column 2. Page 1 has
// none: its uncertainties are in nH or pF, so they are stored and written as they stand.
bool cInstrRS400A::IsPpmPercentColumn(int page, int col) {
    return (page == 0 && col == 3) || (page >= 2 && col == 2);
}

void cInstrRS400A::GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) {
    if (!IsPage(iCalPages)) {
        return;
    }
    const int cols = PageColumns(iCalPages);
    const CalTable& table = pages_[static_cast<size_t>(iCalPages)];
    // Row 1 always exists, so a page without used rows still shows one data row; the first table
    // row is put there and only the later ones are inserted.
    gCaldata.SetRows(2);
    gCaldata.SetCols(cols);
    for (int c = 0; c < cols; ++c) {
        gCaldata.SetTextMatrix(0, c,
                               kHeadings[static_cast<size_t>(iCalPages)][static_cast<size_t>(c)]);
    }
    for (int c = 0; c < cols; ++c) {
        gCaldata.SetTextMatrix(1, c, table.Cell(0, c));
    }
    const int width = static_cast<int>(
        std::nearbyint(static_cast<double>(gCaldata.Width()) / gCaldata.Cols() - 50));
    for (int c = 0; c < gCaldata.Cols(); ++c) {
        gCaldata.SetColWidth(c, width);
    }
    const int used = table.UsedRows();
    for (int row = 1; row < used; ++row) {
        std::string joined;
        for (int c = 0; c < cols; ++c) {
            if (c > 0) {
                joined += '\t';
            }
            joined += table.Cell(row, c);
        }
        gCaldata.AddItem(joined, row + 1);
    }
}

void cInstrRS400A::SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) {
    if (!IsPage(iCalPages)) {
        return;
    }
    CalTable& table = pages_[static_cast<size_t>(iCalPages)];
    // Old cells are emptied first, so rows the grid no longer has do not survive. The grid may
    // have fewer columns than the page; the columns it lacks then stay empty.
    for (int row = 0; row < table.Size(); ++row) {
        for (int c = 0; c <= 4; ++c) {
            table.SetCell(row, c, "");
        }
    }
    const int cols = std::min(gCaldata.Cols(), PageColumns(iCalPages));
    for (int r = 1; r < gCaldata.Rows(); ++r) {
        for (int c = 0; c < cols; ++c) {
            table.SetCell(r - 1, c, gCaldata.TextMatrix(r, c));
        }
    }
}

std::string cInstrRS400A::GetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                                   std::int16_t iGridRow,
                                                   const std::string& stInputdata,
                                                   std::string& stScaleUnit) {
    return EditText(iPages, iGridCol, iGridRow, stInputdata, stScaleUnit);
}

std::string cInstrRS400A::SetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                                   std::int16_t iGridRow,
                                                   const std::string& stInputdata,
                                                   const std::string& stMultiScale) {
    return CellText(iPages, iGridCol, iGridRow, stInputdata, stMultiScale);
}

std::int16_t cInstrRS400A::GetCalibrationUnit(std::int16_t iPages, std::int16_t iGridCol,
                                              std::vector<std::string>& stGetUnit) {
    if (IsPpmPercentColumn(iPages, iGridCol)) {
        stGetUnit = {"ppm", "%"};
    } else {
        stGetUnit = {"*"};
    }
    return 0;
}

std::string cInstrRS400A::GetCalPageName(std::int16_t iPage) {
    return IsPage(iPage) ? kPageNames[static_cast<size_t>(iPage)] : "";
}

std::string cInstrRS400A::GetCalPageSerial(std::int16_t iPage) {
    // Serials are bounded by the stored pages, not by kPages as the page names are.
    if (iPage < 0 || iPage >= kStorePages) {
        return "";
    }
    return pageSerials_[static_cast<size_t>(iPage)];
}

void cInstrRS400A::SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) {
    if (iPage >= 0 && iPage < kStorePages) {
        pageSerials_[static_cast<size_t>(iPage)] = stSerial;
    }
}

// Takes the unit off a shown cell so that the bare number can be edited, the reverse of CellText.
// `unit` is written only for a ppm or percent cell that carries one; otherwise the caller's text
// is left alone.
std::string cInstrRS400A::EditText(int page, int col, int gridRow, const std::string& shown,
                                   std::string& unit) const {
    const std::string text = TrimBlanks(shown);
    if (text.empty()) {
        return "";
    }
    std::string result;
    if (!IsPage(page)) {
        result = text;
    } else if (page == 0 && (col == 1 || col == 2)) {
        // "ohm" has three letters and belongs to grid rows 4 to 6; "mohm" and "kohm" have four. A
        // blank before the unit may remain at the end of the number.
        const size_t unitLength = gridRow >= 4 && gridRow <= 6 ? 3 : 4;
        result = PlainDecimal(NumericValue(DropLast(text, unitLength)));
    } else if (IsPpmPercentColumn(page, col)) {
        // "25 ppm" is split into the unit "ppm" and the number "25 ", and "0.25 %" into "%" and
        // "0.25 "; text without a unit goes through whole.
        std::string number = text;
        const char last = text.back();
        if ((last == 'm' || last == 'M') && text.size() >= 3) {
            unit = text.substr(text.size() - 3);
            number = text.substr(0, text.size() - 3);
        } else if (last == '%') {
            unit = "%";
            number = text.substr(0, text.size() - 1);
        }
        result = PlainDecimalNoLeadingZero(NumericValue(number));
    } else if (page == 1 && col == 1) {
        // "Ls/12.5 nH" loses "nH" at the end and "Ls/" at the front, which leaves "12.5"; the
        // "Cp/" and "pF" rows work the same way.
        result = TrimBlanks(DropFirst(DropLast(text, 2), 3));
    } else if (page == 1 && col == 2) {
        result = TrimBlanks(DropLast(text, 2));
    } else if (page >= 2 && (col == 1 || col == 3 || col == 4)) {
        // Three characters cover "ohm" and " uS". For "1.0000 kohm" this leaves "1.0000 k", and
        // the cut at the first blank below removes the "k".
        result = TrimBlanks(DropLast(text, 3));
    } else {
        return "";
    }
    const size_t blank = result.find(' ');
    return blank == std::string::npos ? result : result.substr(0, blank);
}

std::string cInstrRS400A::CellText(int page, int col, int gridRow, const std::string& entered,
                                   const std::string& unitChoice) const {
    if (!IsPage(page)) {
        return entered;
    }
    return CellTextOf(page, col, gridRow, ShownValue(NumericValue(entered)), unitChoice);
}

std::string cInstrRS400A::CellTextOf(int page, int col, int gridRow, const ShownNumber& value,
                                     std::string_view unitChoice) const {
    const CellFormat* format = FindFormat(page, col, gridRow);
    if (format == nullptr) {
        return "";
    }
    const std::string_view suffix = format->suffix != kUnit ? std::string_view(format->suffix)
                                    : EqualsIgnoringCase(unitChoice, "PPM") ? " ppm"
                                                                            : " %";
    std::string out(format->prefix);
    out += FormatMask(value, format->mask);
    out += suffix;
    return out;
}

std::string cInstrRS400A::UncertaintyInPercent(int page, int col, int tableRow,
                                               const std::string& cell) const {
    const std::string text = TrimBlanks(cell);
    if (text.empty()) {
        return "";  // no uncertainty: none is invented
    }
    if (text.back() == '%') {
        return TrimBlanks(std::string_view(text).substr(0, text.size() - 1));
    }
    if (!IsPpmText(text)) {
        return text;  // a number without a unit is the file's own unit, percent
    }
    std::string unit;
    const std::string ppm = EditText(page, col, tableRow + 1, text, unit);
    // 25 ppm becomes 25 / 10000 = 0.0025 and is written "0.00250". The five fixed decimals do more
    // than set the precision: they make the number at least seven characters long, which is how
    // UncertaintyCell later tells it from a value entered in percent.
    return FormatMask(NumericValue(ppm) / 10000, "0.00000");
}

std::string cInstrRS400A::RowLine(int page, int tableRow) const {
    const CalTable& table = pages_[static_cast<size_t>(page)];
    auto cell = [&](int c) -> const std::string& { return table.Cell(tableRow, c); };
    std::string line = "*" + RightAlign(cell(0), 9) + " : ";
    switch (page) {
        case 0: {
            line += RightAlign(cell(1), 13) + " : " + RightAlign(cell(2), 16) + " : ";
            const std::string percent = UncertaintyInPercent(0, 3, tableRow, cell(3));
            // A percent cell gets its sign outside the nine-character field, a ppm cell inside it:
            // "0.5 %" is padded to nine characters and followed by " % ", while 50 ppm fills the
            // field exactly as "0.00500 %". An empty uncertainty leaves a lone "%", which
            // UncertaintyCell reads back as empty.
            if (!cell(3).empty() && cell(3).back() == '%') {
                line += RightAlign(percent, 9) + " % ";
            } else {
                line += RightAlign(percent + " %", 9);
            }
            return line;
        }
        case 1:
            return line + RightAlign(cell(1), 16) + " : " + RightAlign(cell(2), 7);
        default:
            return line + RightAlign(cell(1), page <= 3 ? 12 : 13) + " : " +
                   RightAlign(UncertaintyInPercent(page, 2, tableRow, cell(2)), 9) +
                   " % : " + RightAlign(cell(3), 14) + " : " + RightAlign(cell(4), 11);
    }
}

void cInstrRS400A::WriteBody(LineWriter& out) const {
    out.AddLine("!");
    out.AddLine(kPreamble);
    out.AddLine("!");
    // A section is written even when its page has no rows, so each heading has its end line and
    // the reader does not run on into the next section.
    for (int page = 0; page < kPages; ++page) {
        for (const char* heading : kSectionHeadings[static_cast<size_t>(page)]) {
            out.AddLine(heading);
        }
        const int used = pages_[static_cast<size_t>(page)].UsedRows();
        for (int row = 0; row < used; ++row) {
            out.AddLine(RowLine(page, row));
        }
        out.AddLine("!END");
    }
}

void cInstrRS400A::ReadBodyLine(const std::string& line, platform::TextItemReader& lines) {
    if (line.empty() || line[0] != '!') {
        return;  // row lines outside a section
    }
    int headingLines = 0;
    const int page = SectionOf(line, headingLines);
    if (page < 0) {
        return;
    }
    // The heading lines must be taken off the reader before the rows, or they would be stored as
    // table rows. A file that ends among them leaves the table untouched.
    for (int i = 0; i < headingLines; ++i) {
        if (lines.AtEnd()) {
            return;
        }
        lines.ReadRawLine();
    }
    ReadSectionRows(page, lines);
}

void cInstrRS400A::ReadSectionRows(int page, platform::TextItemReader& lines) {
    // The lines of a section are taken whole as they stand: only a line that
    // is exactly the end line ends it (blanks around it make it a row), and a
    // double quote is an ordinary character.
    int tableRow = 0;
    std::string line;
    pages_[static_cast<size_t>(page)].Reserve(LinesBeforeEndLine(lines.Rest()));
    while (!lines.AtEnd()) {
        lines.ReadRawLine(line);
        if (EqualsIgnoringCase(line, "!END")) {
            return;
        }
        // Cut at the first NUL; blanks (and line breaks, which count as
        // blanks) trimmed at both ends.
        std::string_view text = line;
        text = text.substr(0, text.find('\0'));
        while (!text.empty() &&
               (text.front() == ' ' || text.front() == '\r' || text.front() == '\n')) {
            text.remove_prefix(1);
        }
        while (!text.empty() &&
               (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) {
            text.remove_suffix(1);
        }
        if (text.size() <= 1) {
            continue;  // an empty line, or a "*" with nothing after it
        }
        const size_t n = SplitFields(text.substr(1), rowFields_);
        ReadRowFields(page, tableRow, n);
        ++tableRow;
    }
}

void cInstrRS400A::ReadRowFields(int page, int tableRow, size_t count) {
    const std::vector<std::string>& fields = rowFields_;
    CalTable& table = pages_[static_cast<size_t>(page)];
    const int gridRow = tableRow + 1;
    if (count == 0 || fields[0].empty()) {
        return;  // no model or frequency: the row keeps what it had
    }
    // An empty field empties its cell (the file says there is nothing); the
    // fields after it are read all the same, and missing ones keep their text.
    for (size_t i = 0; i < count && i < kStoreCols; ++i) {
        const int col = static_cast<int>(i);
        const std::string& field = fields[i];
        // Other cells take the field's text as it is, without going through the number formats, so
        // they show the digits and the unit the file gives.
        if (!IsPpmPercentColumn(page, col)) {
            table.SetCell(tableRow, col, field);
            continue;
        }
        table.SetCell(tableRow, col, UncertaintyCell(page, col, gridRow, field));
    }
}

std::string cInstrRS400A::UncertaintyCell(int page, int col, int gridRow,
                                          const std::string& field) const {
    // The file holds percent: "0.5 %", or a hand-written "0.5" without the
    // sign. A hand-written "25 ppm" is taken in ppm.
    const std::string_view asRead = TrimBlanksView(field);
    std::string_view number = asRead;
    const bool givenInPpm = IsPpmText(number);
    if (givenInPpm) {
        number = TrimBlanksView(number.substr(0, number.size() - 3));
    } else if (!number.empty() && number.back() == '%') {
        number = TrimBlanksView(number.substr(0, number.size() - 1));
    }
    if (number.empty()) {
        return "";  // an empty uncertainty stays empty
    }
    const bool formatted = FindFormat(page, col, gridRow) != nullptr;
    if (!formatted) {
        // A row without a format keeps a value with its unit as it stands,
        // as long as the file holds that value (ppm to a tenth).
        const bool ppmWord =
            asRead.size() > 3 && EqualsIgnoringCase(asRead.substr(asRead.size() - 3), "PPM");
        auto ppmKept = [&] {
            const double value = NumericValue(number);
            return std::fabs(10000 * NumericValue(FormatMask(value / 10000, "0.00000")) - value) <
                   1e-9;
        };
        if ((ppmWord && ppmKept()) || (asRead.back() == '%' && number.size() <= 5)) {
            return std::string(asRead);
        }
    }
    if (!givenInPpm && number.size() <= 5) {
        // A percentage, as an edit would leave it (CellText of EditText).
        return formatted ? CellTextOf(page, col, gridRow, PpmPercentEditValue(number), "%")
                         : std::string(number) + " %";
    }
    // Six or more characters: ppm, as the file keeps it (to a tenth of a ppm,
    // five decimals of percent), so what is shown is what the next save
    // writes.
    const double percent =
        givenInPpm ? NumericValue(number) / 10000 : PpmPercentEditValue(number).value;
    const double ppm = 10000 * NumericValue(FormatMask(percent, "0.00000"));
    return formatted ? CellTextOf(page, col, gridRow, ShownNumberOf(ppm), "ppm")
                     : PlainDecimal(ppm) + " ppm";
}
