// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/TableCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>

#include "caldata/CalDataBase.h"
#include "caldata/CalGrid.h"
#include "caldata/Interpolation.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"
#include "platform/TextFile.h"

namespace {

// The units the tables show after a number.
constexpr std::array<std::string_view, 16> kUnits = {"pF",  "nF",   "uF",  "ppm", "%",  "mohm",
                                                     "ohm", "kohm", "nH",  "uS",  "Hz", "kHz",
                                                     "KHz", "MHz",  "GHz", "dB"};

// Sorts models by table layout, which settles the columns that must hold numbers, the columns that
// form a point's key and the extra checks. Kits and numbers not in the model table become Unknown,
// and for those CheckTables and CheckPage return no findings.
enum class Family { Sensor, Attenuator, Capacitor, Resistor, Unknown };

Family FamilyOf(std::string_view model) {
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info == nullptr) {
        return Family::Unknown;
    }
    switch (info->kind) {
        case caldata::ModelKind::PowerSensor:
            return Family::Sensor;
        case caldata::ModelKind::Attenuator:
            return Family::Attenuator;
        case caldata::ModelKind::TabbedSet:
            // Any tabbed set other than RS400A is checked with the capacitor layout, so a new
            // tabbed model with other columns needs its own case here. The comparison uses the
            // table's own number because FindModel ignores letter case.
            return info->number == "RS400A" ? Family::Resistor : Family::Capacitor;
        case caldata::ModelKind::Kit:
            break;
    }
    return Family::Unknown;
}

// Whether the page wants a number in that column.
bool WantsNumber(Family family, int page, int col) {
    switch (family) {
        case Family::Sensor:
            return col <= 1;
        case Family::Attenuator:
            return col <= 2;
        case Family::Capacitor:
            return col <= 4;
        case Family::Resistor:
            // The first two resistor pages are not checked in column 0, so it may hold text there;
            // later pages want numbers in columns 0 to 4.
            if (page == 0) {
                return col >= 1 && col <= 3;
            }
            if (page == 1) {
                return col == 1 || col == 2;
            }
            return col <= 4;
        case Family::Unknown:
            break;
    }
    return false;
}

// How many leading columns form a point's key (its place in the order): the
// frequency, or the attenuator's setting and frequency. 0 for the resistor
// set's pages of resistors, which have no order.
int KeyColumns(Family family, int page) {
    // The key columns must also be columns where WantsNumber is true, because CheckPageOf fills a
    // key only from cells it has read as numbers.
    switch (family) {
        case Family::Attenuator:
            return 2;
        case Family::Resistor:
            return page >= 2 ? 1 : 0;
        case Family::Sensor:
        case Family::Capacitor:
            return 1;
        case Family::Unknown:
            break;
    }
    return 0;
}

// The page comes in counted from 0 and is raised by one, while the row is a grid row and already
// counts from 1 below the headings. Row 0 stands for the whole page and leaves the row part out.
std::string Where(int page, const std::string& pageName, int row) {
    std::string out = "page " + std::to_string(page + 1);
    if (!pageName.empty()) {
        out += " (" + pageName + ")";
    }
    if (row > 0) {
        out += ", row " + std::to_string(row);
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A row whose key cells were all numbers. Keys compare element by element, so for an attenuator
// the setting decides first and the frequency only within one setting: (10, 2000) comes before
// (20, 50).
struct Point {
    int row = 0;
    std::vector<double> key;
    std::string text;  // the key cells as shown, joined by " / "
};

// The month range is tested before GetDaysInMonth is called, so that function is asked only about
// months 1 to 12.
bool IsDateOf(int year, int month, int day) {
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
           day <= GetDaysInMonth(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month));
}

// Also prints dates that cannot exist, since the findings quote them: 2023, 2, 30 gives
// "2023-02-30".
std::string DateShown(int year, int month, int day) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

// An empty or blank cell gets its own wording, because quoting it would show nothing. A cell 5x
// under the heading Unc. gives "Unc.": "5x" is not a number.
std::string NotANumber(const std::string& heading, const std::string& cell) {
    const std::string text = TrimBlanks(cell);
    return text.empty() ? Quoted(heading) + " is empty, a number is wanted"
                        : Quoted(heading) + ": " + Quoted(text) + " is not a number";
}

// The capacitor set's row lines as the file holds them: page sections begin
// with the page's header line ("#CS301A : serial") and end at "!END"; every
// other non-empty line in a section is a row of five cells.
void CheckCapacitorFile(cifCaldata& data, std::string_view bytes,
                        const std::vector<std::vector<std::string>>& headings,
                        std::vector<CheckFinding>& out) {
    std::vector<std::string> names;
    for (int p = 0; p < static_cast<int>(headings.size()); ++p) {
        // Upper case on both sides makes the section name match whatever its letter case in the
        // file.
        names.push_back(ToUpperAscii(data.GetCalPageName(static_cast<std::int16_t>(p))));
    }
    platform::TextItemReader reader{std::string(bytes)};
    // -1 means the reader is between sections; otherwise this is the page whose rows are being
    // read.
    int page = -1;
    int row = 0;
    while (!reader.AtEnd()) {
        const std::string line = reader.ReadTextLine();
        if (page < 0) {
            if (line.empty() || line[0] != '#') {
                continue;
            }
            std::string field = line.substr(1);
            // Turning colons into blanks lets the first word be the page name even when no blank
            // stands before the colon, as in "#CS301A:123".
            std::replace(field.begin(), field.end(), ':', ' ');
            const std::vector<std::string> words = SplitWords(field);
            const std::string name = words.empty() ? std::string() : ToUpperAscii(words[0]);
            for (size_t p = 0; p < names.size(); ++p) {
                // The empty name is ruled out so that a bare "#" line cannot open a page that has
                // no name.
                if (!name.empty() && name == names[p]) {
                    page = static_cast<int>(p);
                    row = 0;
                }
            }
            continue;
        }
        if (ToUpperAscii(line) == "!END") {
            page = -1;
            continue;
        }
        const std::string text = TrimBlanks(TrimAtNull(line));
        if (text.empty()) {
            continue;
        }
        const std::vector<std::string> cells = SplitRowLine(text);
        // Such a line does not count as a row, just as cCapacitorSet::ReadRowLine refuses it.
        // Counting it would shift the reported row numbers away from the rows in the grid.
        if (cells.empty() || cells[0].empty()) {
            continue;
        }
        ++row;
        const auto& pageHeadings = headings[static_cast<size_t>(page)];
        for (size_t c = 0; c < 5; ++c) {
            // Cells missing at the end of a short line are treated as empty, so each of them is
            // reported.
            const std::string cell = c < cells.size() ? cells[c] : std::string();
            double v = 0;
            // The capacitance carries its unit; an uncertainty may be written
            // with one by hand.
            if (!CellNumber(cell, v, c == 1 || c == 2)) {
                const std::string heading = c < pageHeadings.size() ? pageHeadings[c] : "";
                out.push_back(
                    {Where(page, data.GetCalPageName(static_cast<std::int16_t>(page)), row),
                     NotANumber(heading, cell), page, row, static_cast<int>(c)});
            }
        }
    }
}

// The interpolation check of a power sensor or attenuator page: every
// stretch where the straight line between two points may be off by more than
// the limit, named at the point where the curve bends.
void CheckInterpolation(const CalGrid& grid, std::string_view model, int page,
                        const std::string& pageName, const CheckLimits& limits,
                        std::vector<CheckFinding>& out) {
    const caldata::ModelInfo* info = caldata::FindModel(model);
    // Only single tables are checked for interpolation; tabbed sets leave here without a finding.
    if (info == nullptr || !caldata::IsSingleTable(*info)) {
        return;
    }
    const bool attenuator = info->kind == caldata::ModelKind::Attenuator;
    const double limit = attenuator ? limits.decibels : limits.factorPoints;
    // In a single table the columns before this one form the point's key, so the finding selects
    // the measured value at the bend.
    const int valueCol = info->firstEditableColumn;
    const std::string unit = attenuator ? " dB" : " percentage points";
    for (const caldata::TableLine& line : caldata::ReadTableLines(grid, *info)) {
        for (const caldata::InterpolationStretch& s :
             caldata::InterpolationStretches(line, limit)) {
            std::string text = "interpolation ";
            // The setting is named because an attenuator table can hold the same frequency under
            // several settings.
            if (attenuator) {
                text += "at " + std::to_string(line.setting) + " dB ";
            }
            // The estimate has three decimals for dB and two for percentage points. The bend gives
            // the place of the finding, and the two ends of the stretch tell where a point is
            // wanted.
            text += "may be off by up to " + FormatMask(s.estimate, attenuator ? "0.000" : "0.00") +
                    unit + " (limit " + PlainDecimal(limit) + ") near " +
                    caldata::TableFrequencyText(s.bend.hz, *info) + ": add a point between " +
                    caldata::TableFrequencyText(s.from.hz, *info) + " and " +
                    caldata::TableFrequencyText(s.to.hz, *info);
            out.push_back(
                {Where(page, pageName, s.bend.row), std::move(text), page, s.bend.row, valueCol});
        }
    }
}

// The checks of one page shown in `grid`.
std::vector<CheckFinding> CheckPageOf(const CalGrid& grid, Family family, std::string_view model,
                                      int page, const std::string& pageName,
                                      const CheckLimits& limits) {
    std::vector<CheckFinding> out;
    const int keyCols = KeyColumns(family, page);
    std::vector<Point> points;
    // The first row of each key, so a long table is checked in one pass. While
    // the keys rise row after row each is new: the map is made only once a
    // key does not rise (from the points before it).
    std::map<std::vector<double>, int> firstRowOf;
    bool rising = true;
    bool hasReference = false;
    // The same 50 MHz point in the unit of the table's frequency column: 0.05 for the PW30A in
    // GHz, 50 for the others in MHz.
    const double reference = model == "PW30A" ? 0.05 : 50.0;
    std::vector<std::string> headings;
    for (int c = 0; c < grid.Cols(); ++c) {
        headings.push_back(TrimBlanks(grid.TextMatrix(0, c)));
    }

    for (int r = 1; r < grid.Rows(); ++r) {
        // The first row with a blank first cell ends the table; rows below it are not checked.
        if (TrimBlanks(grid.TextMatrix(r, 0)).empty()) {
            break;
        }
        Point point;
        point.row = r;
        bool keyOk = true;
        for (int c = 0; c < grid.Cols(); ++c) {
            if (!WantsNumber(family, page, c)) {
                continue;
            }
            const std::string cell = grid.TextMatrix(r, c);
            const std::string& heading = headings[static_cast<size_t>(c)];
            double v = 0;
            // The power sensor and attenuator tables hold bare numbers.
            const bool withUnit = family == Family::Capacitor || family == Family::Resistor;
            if (!CellNumber(cell, v, withUnit)) {
                // The capacitor sets' cells were checked in the file above.
                if (family != Family::Capacitor) {
                    out.push_back(
                        {Where(page, pageName, r), NotANumber(heading, cell), page, r, c});
                }
                // A bad cell in a key column keeps the row out of the order and duplicate checks,
                // while a bad value cell does not. With an attenuator's two key columns, a fault
                // in column 0 or 1 excludes the row and one in column 2 leaves it in.
                keyOk = keyOk && c >= keyCols;
                continue;
            }
            if (c < keyCols) {
                // Columns are visited from left to right, so the key holds the setting before the
                // frequency, as the comparison needs.
                point.key.push_back(v);
                point.text += (point.text.empty() ? "" : " / ") + TrimBlanks(cell);
            }
            // The comparison is on the number, not the text, and it is exact: 50 and 50.0 both
            // count as the reference, 50.001 does not.
            if (family == Family::Sensor && c == 0 && v == reference) {
                hasReference = true;
            }
            // Zero is outside the range and 200 is inside it, so 0 and 200.5 are reported while
            // 200 passes.
            if (family == Family::Sensor && c == 1 && !(v > 0 && v <= 200)) {
                out.push_back(
                    {Where(page, pageName, r),
                     "calibration factor " + TrimBlanks(cell) + " % is outside (0, 200] %", page, r,
                     c});
            }
        }
        if (keyCols == 0 || !keyOk) {
            continue;
        }
        // A key above the one before, in a run that has only risen, cannot have occurred earlier,
        // so it needs no lookup.
        if (rising && (points.empty() || points.back().key < point.key)) {
            points.push_back(std::move(point));
            continue;
        }
        // Runs once, at the first key that does not rise. The points gathered so far rose
        // strictly, so each enters the map under its own key.
        if (rising) {
            rising = false;
            for (const Point& before : points) {
                firstRowOf.emplace(before.key, before.row);
            }
        }
        // emplace leaves an existing entry alone, so repeats refer to the first row with that key.
        // With keys 10, 20, 10, 10 in rows 1 to 4, rows 3 and 4 both name row 1.
        const auto [same, isNew] = firstRowOf.emplace(point.key, r);
        if (!isNew) {
            out.push_back({Where(page, pageName, r),
                           "duplicate point " + point.text + " (as in row " +
                               std::to_string(same->second) + ")",
                           page, r, 0});
        } else if (!points.empty() && !(points.back().key < point.key)) {
            // Only the row directly before is compared, so one misplaced point gives one finding
            // here. With keys 10, 30, 20, 25 the 20 is reported and the 25 is not, as it is above
            // the 20.
            out.push_back({Where(page, pageName, r),
                           (keyCols == 2 ? "setting / frequency " : "frequency ") + point.text +
                               " is not above the row before (" + points.back().text + ")",
                           page, r, 0});
        }
        // Duplicates and misplaced points are kept too, because the next row is compared with
        // them. The move must come last, since the findings above still use the key and its text.
        points.push_back(std::move(point));
    }
    // The finding concerns the whole page, so it has row 0 and column -1. A sensor table without
    // rows gets it as well.
    if (family == Family::Sensor && !hasReference) {
        out.push_back(
            {Where(page, pageName, 0),
             model == "PW30A" ? "no 0.05 GHz (50 MHz) reference row" : "no 50 MHz reference row",
             page, 0, -1});
    }
    // Works on the grid itself rather than on the points gathered above, and its findings follow
    // the page's others.
    CheckInterpolation(grid, model, page, pageName, limits, out);
    return out;
}

}  // namespace

// Takes an optional prefix, then the longest leading number, then an optional unit, and refuses
// whatever is left over. The value is written only on success, so after false it still holds what
// the caller put there.
bool CellNumber(std::string_view cell, double& value, bool withUnit) {
    std::string text = TrimBlanks(cell);
    std::string_view rest = text;
    // The prefix must match in letter case and be first after the outer blanks are trimmed; at
    // most one is removed.
    if (withUnit && (rest.substr(0, 3) == "Ls/" || rest.substr(0, 3) == "Cp/")) {
        rest.remove_prefix(3);
    }
    const size_t n = NumberLength(rest);
    if (n == 0) {
        return false;
    }
    // For "10.001  mohm" the number takes 6 characters and the trimmed rest is "mohm", a listed
    // unit, so the cell is accepted.
    const std::string unit = TrimBlanks(rest.substr(n));
    if (!unit.empty()) {
        bool known = false;
        // In a table of bare numbers any text after the number makes the cell invalid, even a
        // listed unit: "50 MHz" is refused.
        if (!withUnit) {
            return false;
        }
        // Units are compared exactly, so letter case counts: "ppm" is accepted and "PPM" is not.
        for (std::string_view u : kUnits) {
            known = known || unit == u;
        }
        if (!known) {
            return false;
        }
    }
    value = NumericValue(rest.substr(0, n));
    return true;
}

// Header findings set only the place and the text, so page, row and column keep their defaults of
// -1, 0 and -1.
std::vector<CheckFinding> CheckHeaderDates(int calYear, int calMonth, int calDay, int dueYear,
                                           int dueMonth, int dueDay) {
    std::vector<CheckFinding> out;
    const bool calOk = IsDateOf(calYear, calMonth, calDay);
    const bool dueOk = IsDateOf(dueYear, dueMonth, dueDay);
    if (!calOk) {
        out.push_back({"header", "calibration date " + DateShown(calYear, calMonth, calDay) +
                                     " cannot exist"});
    }
    if (!dueOk) {
        out.push_back(
            {"header", "due date " + DateShown(dueYear, dueMonth, dueDay) + " cannot exist"});
    }
    // The order is judged only when both dates exist; otherwise the date already reported would
    // cause a second, meaningless finding.
    if (calOk && dueOk) {
        // Year, month and day are packed into one number that sorts like the date: 2024-03-15
        // becomes 20240315. This relies on month and day having passed the range check.
        const long long cal = calYear * 10000LL + calMonth * 100 + calDay;
        const long long due = dueYear * 10000LL + dueMonth * 100 + dueDay;
        // Equal dates are reported too; the due date must be later.
        if (due <= cal) {
            out.push_back({"header", "due date " + DateShown(dueYear, dueMonth, dueDay) +
                                         " is not after the calibration date " +
                                         DateShown(calYear, calMonth, calDay)});
        }
    }
    return out;
}

std::vector<CheckFinding> CheckTables(cifCaldata& data, std::string_view model,
                                      std::string_view fileBytes, const CheckLimits& limits) {
    std::vector<CheckFinding> out;
    const Family family = FamilyOf(model);
    if (family == Family::Unknown) {
        return out;
    }
    const int pages = data.GetCalPageCount();
    // CheckPageOf does not report bad cells of capacitor sets, so this pass over the bytes is what
    // finds them. Without bytes it is left out.
    if (family == Family::Capacitor && !fileBytes.empty()) {
        // Headings of every page the file may hold (the CS300C's fourth page
        // too, which the object shows only while its option is on).
        std::vector<std::vector<std::string>> headings;
        for (int page = 0; page < 4; ++page) {
            MemoryGrid grid(6, 9000);
            data.GetCalData(static_cast<std::int16_t>(page), grid);
            std::vector<std::string> h;
            for (int c = 0; c < 5; ++c) {
                h.push_back(TrimBlanks(grid.TextMatrix(0, c)));
            }
            // While its option is off, the CS300C returns from GetCalData without touching the
            // grid for the fourth page, so the headings stay empty. That page then borrows those
            // of the third, which has the same capacitance unit.
            if (h[0].empty() && !headings.empty()) {
                h = headings.back();
            }
            headings.push_back(std::move(h));
        }
        CheckCapacitorFile(data, fileBytes, headings, out);
    }
    for (int page = 0; page < pages; ++page) {
        const auto p = static_cast<std::int16_t>(page);
        // A new grid for each page keeps cells of the page before from showing through when the
        // data object leaves the grid untouched.
        MemoryGrid grid(6, 9000);
        data.GetCalData(p, grid);
        std::vector<CheckFinding> found =
            CheckPageOf(grid, family, model, page, data.GetCalPageName(p), limits);
        out.insert(out.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    }
    return out;
}

// Runs the same per-page checks as CheckTables, on a grid the caller already holds, and needs no
// data object or file.
std::vector<CheckFinding> CheckPage(const CalGrid& grid, std::string_view model, int page,
                                    const std::string& pageName, const CheckLimits& limits) {
    const Family family = FamilyOf(model);
    if (family == Family::Unknown) {
        return {};
    }
    return CheckPageOf(grid, family, model, page, pageName, limits);
}
