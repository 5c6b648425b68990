// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/Compare.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "caldata/CalGrid.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"

namespace history {
namespace {

// ---------------------------------------------------------------------------
// The tables as the editors show them.

struct Table {
    std::string name;
    std::string serial;
    // An empty heading between two filled ones is kept, so that a position here is also the grid
    // column that ValueSpec and PageSpec refer to.
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;  // up to the first empty first cell
};

struct Shown {
    std::string serial;
    std::string calibrationNumber;
    std::string calDate;
    std::string dueDate;
    std::string comment;
    std::vector<Table> pages;
};

// The month comes as text and goes through GetMonthNumber(). The result is empty only when all
// three parts are; with a four-digit year it has ten characters, the form from which DriftOf()
// cuts year, month and day by position.
std::string DateText(std::int16_t year, const std::string& month, std::int16_t day) {
    if (year == 0 && month.empty() && day == 0) {
        return "";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", static_cast<int>(year),
                  static_cast<int>(GetMonthNumber(month)), static_cast<int>(day));
    return buffer;
}

platform::Result ReadShown(const caldata::ModelInfo& model, std::string_view bytes, Shown& out) {
    // A model without a create function and one whose create function returns null end in the same
    // failure below.
    std::unique_ptr<cifCaldata> data = model.create != nullptr ? model.create() : nullptr;
    if (data == nullptr) {
        return platform::Result::Fail("The program cannot read the tables of the model " +
                                      std::string(model.number) + ".");
    }
    data->LoadCalibrationDataFromBytes(std::string(bytes));
    out.serial = data->SerialNumber();
    out.calibrationNumber = data->CalibrationNumber();
    out.comment = data->Comment();
    std::int16_t y = 0, d = 0;
    std::string m;
    data->GetCalDate(y, m, d);
    out.calDate = DateText(y, m, d);
    data->GetDueDate(y, m, d);
    out.dueDate = DateText(y, m, d);
    const int count = data->GetCalPageCount();
    for (int p = 0; p < count; ++p) {
        const auto page = static_cast<std::int16_t>(p);
        // A new grid for each page, so that no cell of the page before can show up in this one.
        MemoryGrid grid(6, 9000);
        data->GetCalData(page, grid);
        Table t;
        t.name = data->GetCalPageName(page);
        t.serial = data->GetCalPageSerial(page);
        // The columns up to the last one with a heading.
        int cols = 0;
        // The last filled heading decides: "A", "", "C" gives three columns, the empty one
        // included.
        for (int c = 0; c < grid.Cols(); ++c) {
            if (!grid.TextMatrix(0, c).empty()) {
                cols = c + 1;
            }
        }
        for (int c = 0; c < cols; ++c) {
            t.headings.push_back(grid.TextMatrix(0, c));
        }
        // Row 0 holds the headings, so points start at row 1. A first cell of blanks alone ends
        // the table as well, and rows after it are not read.
        for (int r = 1; r < grid.Rows() && !TrimBlanks(grid.TextMatrix(r, 0)).empty(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < cols; ++c) {
                row.push_back(grid.TextMatrix(r, c));
            }
            t.rows.push_back(std::move(row));
        }
        out.pages.push_back(std::move(t));
    }
    return platform::Result::Ok();
}

// ---------------------------------------------------------------------------
// What names a point and which values it has, by model and page.

enum class LimitKind { None, CalFactor, Attenuation };

// One value column of a page. `col` and `uncCol` are grid columns; `limit` chooses which field of
// CompareLimits applies, if any.
struct ValueSpec {
    int col;
    int uncCol;            // -1: the file gives no uncertainty
    bool uncRelative;      // a bare uncertainty number is a percentage of the value
    const char* unitHint;  // the unit of bare numbers, for the difference
    LimitKind limit;
};

// How the rows of a page are read. With numericKey the key cells are compared as numbers, so
// "1.00E05" and "100000" are the same point; otherwise as text, letter case and outer blanks
// ignored. With no `values`, points are still matched as added or removed, but none is marked or
// counted as changed.
struct PageSpec {
    std::vector<int> keyCols;
    bool numericKey;
    std::vector<ValueSpec> values;
};

// Maps a model and page to its columns. A new model kind or a moved column in the editors' grids
// has to be followed here, since the comparison and the drift both read cells by these positions.
PageSpec SpecFor(const caldata::ModelInfo& model, int page) {
    switch (model.kind) {
        case caldata::ModelKind::PowerSensor:
            return {{0}, true, {{1, -1, false, "%", LimitKind::CalFactor}}};
        case caldata::ModelKind::Attenuator:
            return {{0, 1}, true, {{2, -1, false, "dB", LimitKind::Attenuation}}};
        case caldata::ModelKind::TabbedSet:
            // The first two pages of this model name their points by text and hold one value each.
            // Its later pages leave this block and get the numeric layout with two values that
            // other tabbed sets use.
            if (model.number == "RS400A") {
                if (page == 0) {
                    return {{0}, false, {{2, 3, true, "", LimitKind::None}}};
                }
                if (page == 1) {
                    return {{0}, false, {{1, 2, false, "", LimitKind::None}}};
                }
            }
            return {
                {0}, true, {{1, 2, true, "", LimitKind::None}, {3, 4, false, "", LimitKind::None}}};
        case caldata::ModelKind::Kit:
            // Kits get the layout without values at the end, so DriftOf() gives no series for
            // them.
            break;
    }
    return {{0}, false, {}};
}

// ---------------------------------------------------------------------------
// Numbers with units.

struct Quantity {
    // Stays false when the cell has no leading number or the number is not finite; the other
    // fields are then not to be used.
    bool ok = false;
    std::string kind;  // "Ls", "Cp" before a "/" (the resistor set's inductance page)
    double number = 0;
    std::string unit;  // as written
    std::string base;  // "ohm", "F", "H", "S", "%", "ppm" or the unit as written
    double scale = 1;  // number * scale is the value in `base`
    // For "2.5 kohm" the number is 2.5 and the scale 1000, which gives 2500 in ohm.
    double Base() const { return number * scale; }
};

// Letter case matters for "m" (1e-3) and "M" (1e6), while "k" and "K" are the same. An unlisted
// prefix clears `known`; the 1 returned then only fills the place.
double PrefixScale(std::string_view prefix, bool& known) {
    known = true;
    if (prefix.empty()) {
        return 1;
    }
    if (prefix == "p") {
        return 1e-12;
    }
    if (prefix == "n") {
        return 1e-9;
    }
    // The second form is the micro sign as a single Latin-1 byte.
    if (prefix == "u" || prefix == "\xb5") {
        return 1e-6;
    }
    if (prefix == "m") {
        return 1e-3;
    }
    if (prefix == "k" || prefix == "K") {
        return 1e3;
    }
    if (prefix == "M") {
        return 1e6;
    }
    if (prefix == "G") {
        return 1e9;
    }
    known = false;
    return 1;
}

// Takes a cell apart from left to right: an optional kind, the number, then the unit, which is
// split into prefix and base. "Ls/1.5 mH" gives the kind "Ls", the number 1.5, the unit "mH", the
// base "H" and the scale 0.001.
Quantity ParseQuantity(std::string_view cell) {
    Quantity q;
    std::string_view text = TrimBlanksView(cell);
    // Two letters and a slash with something after it. Without this step the number would not
    // stand at the front of the text and the cell would count as having none.
    if (text.size() > 3 && text[2] == '/' && std::isalpha(static_cast<unsigned char>(text[0])) &&
        std::isalpha(static_cast<unsigned char>(text[1]))) {
        q.kind = std::string(text.substr(0, 2));
        text = TrimBlanksView(text.substr(3));
    }
    const size_t n = NumberLength(text);
    if (n == 0) {
        return q;
    }
    q.number = NumericValue(text.substr(0, n));
    q.unit = TrimBlanks(text.substr(n));
    q.ok = std::isfinite(q.number);
    q.base = q.unit;
    // These units take no prefix, so the scale stays 1. "PPM" and "ppm" both become the base "ppm"
    // and can be compared; a bare number keeps an empty base.
    if (q.unit.empty() || q.unit == "%" || EqualsIgnoringCase(q.unit, "ppm")) {
        if (!q.unit.empty() && q.unit != "%") {
            q.base = "ppm";
        }
        return q;
    }
    static constexpr std::string_view kBases[] = {"ohm", "F", "H", "S", "Hz", "dB"};
    for (const std::string_view base : kBases) {
        const bool caseless = base == "ohm";
        if (q.unit.size() >= base.size()) {
            const std::string_view tail =
                std::string_view(q.unit).substr(q.unit.size() - base.size());
            // The base is looked for at the end of the unit and what stands before it is the
            // prefix, so "MHz" is not taken for "H". Only "ohm" ignores letter case; its prefix
            // does not, which keeps "mohm" and "Mohm" apart.
            if (caseless ? EqualsIgnoringCase(tail, base) : tail == base) {
                bool known = false;
                const double scale = PrefixScale(
                    std::string_view(q.unit).substr(0, q.unit.size() - base.size()), known);
                // With an unknown prefix the whole unit stays the base at scale 1, so the quantity
                // compares only with one written in the same unit.
                if (known) {
                    q.base = std::string(base);
                    q.scale = scale;
                }
                return q;
            }
        }
    }
    return q;
}

// The absolute uncertainty of `value` given by the cell `unc`, in the value's
// base unit; nothing when the cell gives none.
std::optional<double> Uncertainty(const Quantity& value, std::string_view cell, bool relative) {
    if (TrimBlanksView(cell).empty()) {
        return std::nullopt;
    }
    const Quantity u = ParseQuantity(cell);
    if (!u.ok) {
        return std::nullopt;
    }
    // A share of the value, its sign ignored: 50 ohm with "2" or "2 %" gives 50 * 2 / 100 = 1 ohm.
    // A bare number counts as a percentage only where the layout says so.
    if (u.base == "%" || (u.unit.empty() && relative)) {
        return std::fabs(value.Base()) * std::fabs(u.number) / 100.0;
    }
    if (u.base == "ppm") {
        return std::fabs(value.Base()) * std::fabs(u.number) / 1e6;
    }
    // "1.5 kohm" with a bare "0.01" gives 0.01 * 1000 = 10 ohm.
    if (u.unit.empty()) {
        return std::fabs(u.number) * value.scale;  // in the value's own unit
    }
    // A unit of its own is converted through its prefix, so "5 mohm" on a value in ohm gives
    // 0.005. With a different base there is no common unit, and the result is empty.
    if (u.base == value.base) {
        return std::fabs(u.Base());
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------

struct Key {
    // KeyOf() fills either the numbers or the text, as the layout asks. Numbers must be exactly
    // equal to match; there is no tolerance.
    std::vector<double> numbers;
    std::string text;
    bool operator==(const Key& o) const { return numbers == o.numbers && text == o.text; }
};

Key KeyOf(const PageSpec& layout, const std::vector<std::string>& row) {
    Key k;
    for (const int c : layout.keyCols) {
        const std::string cell =
            c < static_cast<int>(row.size()) ? row[static_cast<size_t>(c)] : "";
        // A key column beyond the end of the row counts as an empty cell.
        if (layout.numericKey) {
            k.numbers.push_back(NumericValue(cell));
        } else {
            // The control character closes each cell, so that "AB", "C" and "A", "BC" give
            // different keys.
            k.text += ToUpperAscii(TrimBlanks(cell)) + "\x1f";
        }
    }
    return k;
}

// The key cells as written, without outer blanks, for display; a setting and a frequency read "10
// / 1.00E05". Matching goes by KeyOf(), not by this text.
std::string PointText(const PageSpec& layout, const std::vector<std::string>& row) {
    std::string out;
    for (const int c : layout.keyCols) {
        if (!out.empty()) {
            out += " / ";
        }
        out += c < static_cast<int>(row.size()) ? TrimBlanks(row[static_cast<size_t>(c)]) : "";
    }
    return out;
}

// A column of -1 or one beyond the row gives an empty text, so callers need no range check.
std::string CellOf(const std::vector<std::string>& row, int col) {
    return col >= 0 && col < static_cast<int>(row.size()) ? row[static_cast<size_t>(col)]
                                                          : std::string();
}

// Reads both cells as quantities and works out their difference. The mark comes from a fixed limit
// or, where both sides give an uncertainty, from the difference set against the combined
// uncertainty.
ComparedValue CompareValue(const ValueSpec& layout, const std::vector<std::string>& headings,
                           const std::vector<std::string>& earlier,
                           const std::vector<std::string>& later, const CompareLimits& limits) {
    ComparedValue v;
    v.quantity = CellOf(headings, layout.col);
    v.earlier = CellOf(earlier, layout.col);
    v.later = CellOf(later, layout.col);
    const Quantity a = ParseQuantity(v.earlier);
    const Quantity b = ParseQuantity(v.later);
    // Cells that are not numbers of the same kind and base have no difference. They are marked
    // when their texts differ, but only for values that have a limit kind.
    if (!a.ok || !b.ok || a.kind != b.kind || a.base != b.base) {
        v.marked = TrimBlanks(v.earlier) != TrimBlanks(v.later) && layout.limit != LimitKind::None;
        return v;
    }
    v.numeric = true;
    // Subtracted in the base unit and given in the earlier cell's unit: from "1 kohm" to "1002
    // ohm" is (1002 - 1000) / 1000 = 0.002 kohm.
    v.difference = (b.Base() - a.Base()) / a.scale;
    // Bare numbers take the layout's hint, such as "dB" for an attenuation.
    v.unit = !a.unit.empty() ? a.unit : !b.unit.empty() ? b.unit : std::string(layout.unitHint);
    if (layout.limit == LimitKind::CalFactor) {
        v.limit = limits.calFactorPoints;
    } else if (layout.limit == LimitKind::Attenuation) {
        v.limit = limits.attenuationDb;
    }
    if (v.limit) {
        // A difference exactly at the limit is not marked. Without a limit the value stays
        // unmarked at this point.
        v.marked = std::fabs(v.difference) > *v.limit;
    }
    if (layout.uncCol >= 0) {
        const std::optional<double> ua =
            Uncertainty(a, CellOf(earlier, layout.uncCol), layout.uncRelative);
        const std::optional<double> ub =
            Uncertainty(b, CellOf(later, layout.uncCol), layout.uncRelative);
        if (ua && ub) {
            // Root of the sum of squares: uncertainties of 3 and 4 combine to 5, so a difference
            // of 6 gives 6 / 5 = 1.2 and is marked.
            const double combined = std::sqrt(*ua * *ua + *ub * *ub);
            // Two uncertainties of zero would mean dividing by zero; the value then has no `en`.
            if (combined > 0) {
                v.en = std::fabs(b.Base() - a.Base()) / combined;
                // Replaces a mark set by the limit above. No layout in SpecFor() has both a limit
                // and an uncertainty column, so the two do not meet; a layout with both would
                // follow this one.
                v.marked = *v.en > 1.0;
            }
        }
    }
    return v;
}

// Pairs the rows of both tables by key, then writes the points in the later table's order with the
// removed rows put in between. A null table counts as an empty one, so its counterpart's rows all
// come out as added or removed.
void ComparePage(const caldata::ModelInfo& model, int page, const Table* earlier,
                 const Table* later, const CompareLimits& limits, Comparison& out) {
    static const Table kEmpty;
    const Table& a = earlier != nullptr ? *earlier : kEmpty;
    const Table& b = later != nullptr ? *later : kEmpty;
    const PageSpec layout = SpecFor(model, page);
    // One set of headings names the values of both sides; the earlier one serves only when the
    // later table has none.
    const std::vector<std::string>& headings = !b.headings.empty() ? b.headings : a.headings;
    std::vector<Key> keysA;
    for (const auto& row : a.rows) {
        keysA.push_back(KeyOf(layout, row));
    }
    // Each later row finds the first earlier row of the same point not yet
    // taken; what is left over was added or removed.
    std::vector<size_t> matchOf(b.rows.size(), a.rows.size());
    // An earlier row is used up by its match, so repeated points pair in order: three earlier rows
    // and two later ones of the same key leave the third earlier row as removed. In matchOf, the
    // value a.rows.size() stands for no match.
    std::vector<bool> usedA(a.rows.size(), false);
    for (size_t j = 0; j < b.rows.size(); ++j) {
        const Key key = KeyOf(layout, b.rows[j]);
        for (size_t i = 0; i < a.rows.size(); ++i) {
            if (!usedA[i] && keysA[i] == key) {
                matchOf[j] = i;
                usedA[i] = true;
                break;
            }
        }
    }
    // removedBefore() starts from the first row at each call; this keeps a removed row from being
    // written and counted twice.
    std::vector<bool> written(a.rows.size(), false);
    // Writes the removed earlier rows that stand before earlier row `upTo`.
    auto removedBefore = [&](size_t upTo) {
        for (size_t i = 0; i < upTo && i < a.rows.size(); ++i) {
            if (usedA[i] || written[i]) {
                continue;
            }
            written[i] = true;
            ComparedPoint p;
            p.page = page;
            p.pageName = !a.name.empty() ? a.name : b.name;
            p.point = PointText(layout, a.rows[i]);
            p.state = PointState::Removed;
            p.earlierCells = a.rows[i];
            ++out.removed;
            out.points.push_back(std::move(p));
        }
    };
    for (size_t j = 0; j < b.rows.size(); ++j) {
        // Removed rows go before the next row both sides have.
        size_t next = a.rows.size();
        // For earlier rows A, B, C and later rows A, D, C, the search at D runs on to C, which
        // matches earlier row 2. B is therefore written before D, and the order is A, B removed, D
        // added, C. With no match ahead, the remaining removed rows are written at once.
        for (size_t k = j; k < b.rows.size(); ++k) {
            if (matchOf[k] < a.rows.size()) {
                next = matchOf[k];
                break;
            }
        }
        removedBefore(next);
        ComparedPoint p;
        p.page = page;
        p.pageName = !b.name.empty() ? b.name : a.name;
        p.point = PointText(layout, b.rows[j]);
        p.laterCells = b.rows[j];
        // An added point has its cells but no compared values, so it counts neither as changed nor
        // as marked.
        if (matchOf[j] == a.rows.size()) {
            p.state = PointState::Added;
            ++out.added;
            out.points.push_back(std::move(p));
            continue;
        }
        p.earlierCells = a.rows[matchOf[j]];
        bool changed = false;
        for (const ValueSpec& vs : layout.values) {
            ComparedValue v = CompareValue(vs, headings, p.earlierCells, p.laterCells, limits);
            // Goes by the text, not the number: "1.0" against "1.00" is a change with a difference
            // of 0. The point counts once, however many of its values changed.
            changed = changed || TrimBlanks(v.earlier) != TrimBlanks(v.later);
            p.marked = p.marked || v.marked;
            p.values.push_back(std::move(v));
        }
        if (changed) {
            ++out.changed;
        }
        if (p.marked) {
            ++out.marked;
        }
        out.points.push_back(std::move(p));
    }
    // Writes the removed rows behind the last match. When the later table is empty, this call
    // writes them all.
    removedBefore(a.rows.size());
}

void AddHeaderChange(Comparison& out, std::string field, const std::string& a,
                     const std::string& b) {
    // An exact comparison: a difference in blanks or letter case alone is listed too.
    if (a != b) {
        out.header.push_back({std::move(field), a, b});
    }
}

// Null both for an unknown number and for a model without a create function, so callers need a
// single check.
const caldata::ModelInfo* ReadableModel(std::string_view number) {
    const caldata::ModelInfo* model = caldata::FindModel(number);
    return model != nullptr && model->create != nullptr ? model : nullptr;
}

}  // namespace

platform::Result CompareCalFiles(std::string_view modelNumber, std::string_view earlier,
                                 std::string_view later, const CompareLimits& limits,
                                 Comparison& out) {
    // Cleared first, and filled only after both files have been read, so a failure leaves an empty
    // comparison.
    out = Comparison();
    const caldata::ModelInfo* model = ReadableModel(modelNumber);
    if (model == nullptr) {
        return platform::Result::Fail("The program cannot compare the tables of the model " +
                                      std::string(modelNumber) + ".");
    }
    Shown a, b;
    if (platform::Result r = ReadShown(*model, earlier, a); !r) {
        return r;
    }
    if (platform::Result r = ReadShown(*model, later, b); !r) {
        return r;
    }
    AddHeaderChange(out, "Serial number", a.serial, b.serial);
    AddHeaderChange(out, "Calibration number", a.calibrationNumber, b.calibrationNumber);
    AddHeaderChange(out, "Calibration date", a.calDate, b.calDate);
    AddHeaderChange(out, "Due date", a.dueDate, b.dueDate);
    AddHeaderChange(out, "Comment", a.comment, b.comment);
    // Pages are paired by position, not by name. Going up to the larger count means that at least
    // one of the two pointers below is set.
    const size_t pages = std::max(a.pages.size(), b.pages.size());
    for (size_t p = 0; p < pages; ++p) {
        const Table* ta = p < a.pages.size() ? &a.pages[p] : nullptr;
        const Table* tb = p < b.pages.size() ? &b.pages[p] : nullptr;
        const std::string name = tb != nullptr ? tb->name : ta->name;
        // A page without a name is numbered from 1, so the second one gives "Page 2 serial
        // number". A missing page counts as having an empty serial number.
        AddHeaderChange(out,
                        (name.empty() ? "Page " + std::to_string(p + 1) : name) + " serial number",
                        ta != nullptr ? ta->serial : "", tb != nullptr ? tb->serial : "");
        ComparePage(*model, static_cast<int>(p), ta, tb, limits, out);
    }
    return platform::Result::Ok();
}

// Expects the versions from oldest to newest. The first pass runs backwards and collects one
// series per point and value; the second runs forwards and adds labels, dates and the change per
// year between neighbouring values.
platform::Result DriftOf(std::string_view modelNumber, const std::vector<DriftVersion>& versions,
                         std::vector<DriftSeries>& out) {
    out.clear();
    const caldata::ModelInfo* model = ReadableModel(modelNumber);
    if (model == nullptr) {
        return platform::Result::Fail("The program cannot read the tables of the model " +
                                      std::string(modelNumber) + ".");
    }
    // The files are read before any series is made, so one unreadable version fails the whole call
    // with `out` still empty.
    std::vector<Shown> shown(versions.size());
    for (size_t i = 0; i < versions.size(); ++i) {
        if (platform::Result r = ReadShown(*model, versions[i].bytes, shown[i]); !r) {
            return r;
        }
    }
    // Series in the order their points first appear, newest version first
    // deciding the order of its own points.
    struct SeriesKey {
        int page;
        Key key;
        size_t value;
        // Keeps repeated points of one page apart: the first row of a key has 0, the second 1.
        int occurrence;
    };
    // Runs in parallel with `out` and firstScale: the same index means the same series, so all
    // three must grow together.
    std::vector<SeriesKey> keys;
    auto find = [&](const SeriesKey& k) -> size_t {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].page == k.page && keys[i].key == k.key && keys[i].value == k.value &&
                keys[i].occurrence == k.occurrence) {
                return i;
            }
        }
        return keys.size();
    };
    std::vector<double> firstScale;  // per series: the unit its values are given in
    // The test comes before the decrement, so v runs from the last index down to 0 without the
    // unsigned counter wrapping inside the loop, and an empty list is passed over.
    for (size_t v = versions.size(); v-- > 0;) {
        const Shown& s = shown[v];
        for (size_t p = 0; p < s.pages.size(); ++p) {
            const PageSpec layout = SpecFor(*model, static_cast<int>(p));
            // Starts anew for each page of each version, since repeats are counted within one
            // table.
            std::vector<Key> seen;
            for (const auto& row : s.pages[p].rows) {
                const Key key = KeyOf(layout, row);
                int occurrence = 0;
                for (const Key& k : seen) {
                    occurrence += k == key ? 1 : 0;
                }
                seen.push_back(key);
                for (size_t vi = 0; vi < layout.values.size(); ++vi) {
                    const SeriesKey k{static_cast<int>(p), key, vi, occurrence};
                    size_t at = find(k);
                    if (at == keys.size()) {
                        keys.push_back(k);
                        DriftSeries series;
                        series.page = static_cast<int>(p);
                        series.pageName = s.pages[p].name;
                        series.point = PointText(layout, row);
                        series.quantity = CellOf(s.pages[p].headings, layout.values[vi].col);
                        // One slot per version; a version that lacks the point keeps an empty
                        // slot, so positions still line up with `versions`.
                        series.values.resize(versions.size());
                        out.push_back(std::move(series));
                        firstScale.push_back(0);
                    }
                    DriftSeries& series = out[at];
                    DriftValue& dv = series.values[v];
                    dv.cell = CellOf(row, layout.values[vi].col);
                    const Quantity q = ParseQuantity(dv.cell);
                    // A cell that is no number keeps its text but gets no value, and the second
                    // pass steps over it.
                    if (q.ok) {
                        // Values are given in the newest version's unit.
                        if (firstScale[at] == 0) {
                            // 0 means not yet set, which no scale from PrefixScale() can be. If
                            // "1.002 kohm" sets 1000 here, an older "1000 ohm" becomes 1000 / 1000
                            // = 1 in kohm. When the newest version has no number, the next older
                            // one that has it decides.
                            firstScale[at] = q.scale;
                            series.unit = !q.unit.empty() ? q.unit : layout.values[vi].unitHint;
                        }
                        dv.value = q.Base() / firstScale[at];
                    }
                }
            }
        }
    }
    for (DriftSeries& series : out) {
        // Points into series.values, which must not be resized during this pass.
        const DriftValue* before = nullptr;
        size_t beforeIndex = 0;
        for (size_t v = 0; v < versions.size(); ++v) {
            DriftValue& dv = series.values[v];
            dv.label = versions[v].label;
            dv.calDate = shown[v].calDate;
            // `before` stays where it is, so the next change spans the gap back to the last
            // version that had a value.
            if (!dv.value) {
                continue;
            }
            if (before != nullptr) {
                const std::string& d0 = shown[beforeIndex].calDate;
                const std::string& d1 = shown[v].calDate;
                // Days between the calibration dates, by the calendar.
                auto daysOf = [](const std::string& d) -> std::optional<long> {
                    // The pieces are cut at fixed positions, so only the ten-character form is
                    // taken; an empty date gives no days.
                    if (d.size() != 10) {
                        return std::nullopt;
                    }
                    using namespace std::chrono;
                    const year_month_day ymd{
                        year{static_cast<int>(NumericValue(d.substr(0, 4)))},
                        month{static_cast<unsigned>(NumericValue(d.substr(5, 2)))},
                        day{static_cast<unsigned>(NumericValue(d.substr(8, 2)))}};
                    // Turns down days that do not exist, such as month 0 or 30 February; the rate
                    // is then left out.
                    if (!ymd.ok()) {
                        return std::nullopt;
                    }
                    return static_cast<long>(sys_days(ymd).time_since_epoch().count());
                };
                const std::optional<long> t0 = daysOf(d0);
                const std::optional<long> t1 = daysOf(d1);
                // Equal dates would divide by zero, so the second of two versions with the same
                // calibration date gets no rate.
                if (t0 && t1 && *t1 != *t0) {
                    // From 2022-05-01 to 2024-05-01 is 731 days, or about 2.001 years, so a rise
                    // of 0.02 gives roughly 0.01 per year.
                    dv.changePerYear =
                        (*dv.value - *before->value) / (static_cast<double>(*t1 - *t0) / 365.25);
                }
            }
            before = &dv;
            beforeIndex = v;
        }
    }
    return platform::Result::Ok();
}

}  // namespace history
