// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/CliCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "caldata/CalGrid.h"
#include "caldata/Interpolation.h"
#include "caldata/Models.h"
#include "caldata/TableCheck.h"
#include "caldata/cifCaldata.h"
#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"
#include "overview/Calendar.h"
#include "overview/DueList.h"
#include "overview/ReportText.h"
#include "overview/StationLinks.h"
#include "platform/FileSystem.h"
#include "store/CalStore.h"
#include "store/Globals.h"

namespace cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const char* SourceText(DueSource source) {
    return source == DueSource::CalibrationFile ? "calibration file" : "station record";
}

// Puts the separator before a part only once the result holds text: {"A", "B"} with ", " gives "A,
// B", and an empty list gives "". Empty parts at the front leave no separator behind.
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) {
            out += separator;
        }
        out += p;
    }
    return out;
}

// Empty text when the row has no day count, so a due date that could not be counted does not read
// as 0 days left.
std::string DaysText(const DueRow& row) {
    return row.daysLeft ? std::to_string(*row.daysLeft) : std::string();
}

// JSON is built with Qt's classes from UTF-8 texts (every text the reports
// hold is UTF-8), so the output is always well-formed and valid UTF-8.
QString Q(std::string_view utf8) {
    // The length is passed on because a string_view need not end in a null byte.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QJsonArray JsonList(const std::vector<std::string>& items) {
    QJsonArray out;
    for (const std::string& item : items) {
        out.append(Q(item));
    }
    return out;
}

// Appends to the output rather than replacing it. QJsonObject keeps its keys sorted, so the order
// in which callers list them does not show: today, within, rows comes out as rows, today, within.
// The indented form ends with its own line break.
void WriteJson(const QJsonObject& object, std::string& out) {
    out += QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

std::vector<std::string> Models(const std::string& calibrationDir) {
    std::vector<std::string> names;
    ListSubFolders(calibrationDir, names);
    // Entries that are exactly "*" are dropped here, because callers use each name left as a model
    // folder below the calibration directory.
    names.erase(std::remove(names.begin(), names.end(), "*"), names.end());
    return names;
}

// The commands that call this do so before they look for a model folder, so a missing directory is
// told as such and not as a missing model.
bool CalibrationDirExists(Context& cx) {
    if (platform::IsFolder(cx.calibrationDir)) {
        return true;
    }
    cx.Error("the calibration data directory " + cx.calibrationDir + " does not exist");
    return false;
}

// A command-line text (UTF-8) as the files' 8-bit Latin-1; characters beyond
// Latin-1 become "?", which no serial number's file name holds.
std::string Utf8ToLatin1(const std::string& utf8) {
    std::string out;
    const QString text = Q(utf8);
    for (const QChar c : text) {
        out.push_back(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
    }
    return out;
}

// The model's folder, or "" (error told) when there is none.
std::string ModelFolder(Context& cx, const std::string& model) {
    // Callers test the returned text for empty and stop with kExitError without a message of their
    // own, since the error has been told here.
    const std::string folder = ModelFolderPath(cx.calibrationDir, model);
    if (!platform::IsFolder(folder)) {
        cx.Error("no model folder " + model + " in " + cx.calibrationDir);
        return {};
    }
    return folder;
}

// Loads one calibration file, read once (through the platform's one size
// limit); `bytes` gets what was read. nullptr (error told) when it cannot be
// read.
std::unique_ptr<cifCaldata> LoadFile(Context& cx, const std::string& model, const std::string& path,
                                     std::string& bytes) {
    // The model is settled before the disk is touched, so a model without a class is refused
    // without reading its file.
    std::unique_ptr<cifCaldata> data = CreateCalData(model);
    if (!data) {
        cx.Error(path + ": the program does not know the model " + model);
        return nullptr;
    }
    if (const platform::Result read = platform::ReadFileBytes(path, bytes); !read) {
        cx.Error(path + ": " + read.message);
        return nullptr;
    }
    // The interface takes the bytes by value, so the caller's `bytes` still holds the file's
    // contents afterwards; Check passes them on to CheckTables. This call returns nothing, so past
    // this point LoadFile has no failure to report.
    data->LoadCalibrationDataFromBytes(bytes);
    return data;
}

// One page of a standard, with its texts already converted to UTF-8. Pages fills everything but
// templateRows, which Show adds for tabbed sets. The rows do not include the heading row.
struct Page {
    std::string name;
    std::string serial;
    std::vector<std::string> headings;
    Rows rows;
    // Rows the editor shows under the file's own and saves with them: the
    // tabbed editor reads a file over the model's template, so a page the
    // file gives short (or not at all) keeps the template's rows below.
    Rows templateRows;
};

// Every page as the editors show it: the headings (up to the last column that
// has one) and the table rows up to the first with an empty first cell.
std::vector<Page> Pages(cifCaldata& data) {
    std::vector<Page> pages;
    const int count = data.GetCalPageCount();
    for (int p = 0; p < count; ++p) {
        const auto page = static_cast<std::int16_t>(p);
        // A new grid for each page: with a shared one, cells of a longer page could show through
        // under a shorter one and be taken for its rows.
        MemoryGrid grid(6, 9000);
        data.GetCalData(page, grid);
        Page out;
        out.name = Latin1ToUtf8(data.GetCalPageName(page));
        out.serial = Latin1ToUtf8(data.GetCalPageSerial(page));
        // Ends one past the last column with a heading, so a gap counts: headings "A", "", "C"
        // give 3 columns, the middle one with an empty heading. A page without headings gives 0
        // columns and rows without cells.
        int cols = 0;
        for (int c = 0; c < grid.Cols(); ++c) {
            if (!grid.TextMatrix(0, c).empty()) {
                cols = c + 1;
            }
        }
        for (int c = 0; c < cols; ++c) {
            out.headings.push_back(Latin1ToUtf8(grid.TextMatrix(0, c)));
        }
        // Grid row 0 is the heading row, so the table starts at 1. A first cell of blanks alone
        // ends the table like an empty one, and whatever stands below it is not returned.
        for (int r = 1; r < grid.Rows(); ++r) {
            if (TrimBlanks(grid.TextMatrix(r, 0)).empty()) {
                break;
            }
            std::vector<std::string> cells;
            for (int c = 0; c < cols; ++c) {
                cells.push_back(Latin1ToUtf8(grid.TextMatrix(r, c)));
            }
            out.rows.push_back(std::move(cells));
        }
        pages.push_back(std::move(out));
    }
    return pages;
}

// The due rows as an aligned table, written straight from the rows: this
// runs over every calibration file of the store.
void WriteDueTable(const std::vector<DueRow>& all, const std::vector<size_t>& order,
                   std::string& out) {
    constexpr size_t kCols = 8;
    const std::string_view headings[kCols] = {"MODEL",     "SERIAL", "CAL DATE", "DUE DATE",
                                              "DAYS LEFT", "STATUS", "SOURCE",   "STATIONS"};
    // These hold the texts that are not stored in the rows themselves. The cells are string_views
    // into them, so both vectors get their full size here and must not be resized while the table
    // is written.
    std::vector<std::string> stations(order.size());
    std::vector<std::array<char, 16>> days(order.size());
    // The rows whose model, serial number or stations hold a control
    // character, those shown escaped (a terminal would act on them).
    std::unordered_map<size_t, std::array<std::string, 3>> escaped;
    // Position i of the output is row order[i].
    const auto cells = [&](size_t i, std::array<std::string_view, kCols>& c) {
        // Fills c with views, not copies. They point into the rows, `days`, `stations` and
        // `escaped`, so stations[i] and escaped[i] must be in place before the call for position
        // i.
        const DueRow& r = all[order[i]];
        std::string_view dayText;
        // The digits are written into this row's own buffer in `days`, so the view stays good
        // after the lambda returns. Without a day count the cell stays empty.
        if (r.daysLeft) {
            char* begin = days[i].data();
            const auto end = std::to_chars(begin, begin + days[i].size(), *r.daysLeft).ptr;
            dayText = std::string_view(begin, static_cast<size_t>(end - begin));
        }
        c = {r.model,
             r.serial,
             r.calDate,
             r.dueDate,
             dayText,
             DueStatusText(r.status),
             SourceText(r.source),
             stations[i]};
        // The key is the position in the output, not the row's index in `all`. Only model, serial
        // number and stations are replaced; the other five cells stay as set above.
        if (const auto shown = escaped.find(i); shown != escaped.end()) {
            c[0] = shown->second[0];
            c[1] = shown->second[1];
            c[7] = shown->second[2];
        }
    };
    std::array<size_t, kCols> widths{};
    // Each column starts as wide as its heading, so a column of short or empty cells still fits
    // it.
    for (size_t c = 0; c < kCols; ++c) {
        widths[c] = headings[c].size();
    }
    // Character counts of every cell, taken once (the heading row first).
    std::vector<std::array<size_t, kCols>> lengths(order.size() + 1);
    std::array<std::string_view, kCols> c{};
    for (size_t k = 0; k < kCols; ++k) {
        lengths[0][k] = headings[k].size();
    }
    // First pass: joins the stations, escapes where needed and measures. No line can be written
    // before it ends, because the last row may still widen a column.
    for (size_t i = 0; i < order.size(); ++i) {
        const DueRow& r = all[order[i]];
        if (!r.stations.empty()) {
            stations[i] = Joined(r.stations, ", ");
        }
        if (HasControlCharacter(r.model) || HasControlCharacter(r.serial) ||
            HasControlCharacter(stations[i])) {
            escaped[i] = {TerminalText(r.model), TerminalText(r.serial), TerminalText(stations[i])};
        }
        cells(i, c);
        for (size_t k = 0; k < kCols; ++k) {
            // Counts characters, not bytes, and measures the escaped form where there is one. With
            // byte counts, a serial number with an accented letter would push the columns after it
            // out of line.
            lengths[i + 1][k] = Utf8Length(c[k]);
            widths[k] = std::max(widths[k], lengths[i + 1][k]);
        }
    }
    // Room for one line: the line break plus each column's width and a two-blank gap. With
    // headings alone the widths add up to 56, so 56 + 16 + 1 = 73 bytes. Characters of more than
    // one byte can exceed this; the string then grows as usual.
    size_t lineBytes = 1;
    for (const size_t w : widths) {
        lineBytes += w + 2;
    }
    out.reserve(out.size() + (order.size() + 1) * lineBytes);
    const auto line = [&](const std::array<std::string_view, kCols>& cellTexts,
                          const std::array<size_t, kCols>& cellLengths) {
        // Empty cells at the end of a line are left off. A row without stations ends after its
        // source, while an empty cell in the middle is still padded to keep the columns in place.
        size_t last = kCols;
        while (last > 0 && cellTexts[last - 1].empty()) {
            --last;
        }
        for (size_t k = 0; k < last; ++k) {
            if (k > 0) {
                out.append(2, ' ');
            }
            out.append(cellTexts[k]);
            // The last cell written gets no padding, so lines do not end in blanks. The
            // subtraction cannot wrap below zero, because widths[k] is the largest of the lengths
            // measured for column k, heading included.
            if (k + 1 < last) {
                out.append(widths[k] - cellLengths[k], ' ');
            }
        }
        out.push_back('\n');
    };
    std::array<std::string_view, kCols> head{};
    std::copy(std::begin(headings), std::end(headings), head.begin());
    line(head, lengths[0]);
    // Second pass: the views are built anew, and the lengths from the first pass still fit because
    // none of the texts has changed since.
    for (size_t i = 0; i < order.size(); ++i) {
        cells(i, c);
        line(c, lengths[i + 1]);
    }
}

}  // namespace

// Collects the due rows, tells what could not be read, writes the rows in the format asked for and
// turns the outcome into the exit status. The rows stay where they are throughout; sorting and
// filtering work on `order`, a list of indices into report.rows.
int Due(Context& cx, int withinDays, Format format, bool needsAction) {
    DueOptions options;
    options.calibrationDir = cx.calibrationDir;
    options.stationDir = cx.stationDir;
    options.today = cx.today;
    options.withinDays = withinDays;
    options.stationRecordRows = true;
    // A lab without stations: the settings' station folder that is not there
    // is said, and the rows alone give the exit status.
    if (!cx.stationDirGiven && !platform::IsFolder(cx.stationDir)) {
        // An empty setting is passed over without a note. A folder given explicitly does not come
        // here at all: it goes on to BuildDueReport as it is, even if it does not exist.
        if (!cx.stationDir.empty()) {
            cx.Note("the station data directory " + cx.stationDir +
                    " does not exist; no station records were read");
        }
        options.stationDir.clear();
    }
    DueReport report = BuildDueReport(options);
    std::vector<size_t> order = DaysLeftOrder(report.rows);
    for (const std::string& e : report.errors) {
        cx.Error(e);
    }
    // Nothing is passed over in silence: the run could not look at these.
    for (const UnlistedFile& u : report.unlisted) {
        cx.Error(UnlistedText(u));
    }
    // Shortens the index list alone. report.rows keeps every row, which the exit status below
    // depends on.
    if (needsAction) {
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [&](size_t i) { return !NeedsAttention(report.rows[i]); }),
                    order.end());
    }

    // When the filter leaves nothing, the output stays completely empty, without a table heading,
    // CSV header or empty JSON object. Without the filter an empty list still gets its frame.
    if (!(needsAction && order.empty())) {
        switch (format) {
            case Format::Table: {
                WriteDueTable(report.rows, order, cx.out);
                break;
            }
            case Format::Csv:
                cx.out += CsvRecord({"model", "serial", "calibration date", "due date", "days left",
                                     "status", "source", "stations"});
                for (const size_t i : order) {
                    const DueRow& r = report.rows[i];
                    cx.out += CsvRecord({r.model, r.serial, r.calDate, r.dueDate, DaysText(r),
                                         DueStatusText(r.status), SourceText(r.source),
                                         Joined(r.stations, "; ")});
                }
                break;
            // Texts go in unescaped, since the JSON writer escapes control characters itself. A
            // row without a day count gets null for daysLeft, where the CSV has an empty field.
            case Format::Json: {
                QJsonArray rows;
                for (const size_t i : order) {
                    const DueRow& r = report.rows[i];
                    rows.append(QJsonObject{
                        {"model", Q(r.model)},
                        {"serial", Q(r.serial)},
                        {"calibrationDate", Q(r.calDate)},
                        {"dueDate", Q(r.dueDate)},
                        {"daysLeft", r.daysLeft ? QJsonValue(*r.daysLeft) : QJsonValue()},
                        {"status", Q(DueStatusText(r.status))},
                        {"source", Q(SourceText(r.source))},
                        {"stations", JsonList(r.stations)}});
                }
                WriteJson(
                    QJsonObject{{"today", Q(DateText(cx.today.year, cx.today.month, cx.today.day))},
                                {"within", withinDays},
                                {"rows", rows}},
                    cx.out);
                break;
            }
            case Format::Ics: {
                CalendarOptions calendar;
                calendar.calibrationDir = cx.calibrationDir;
                // Takes the folder from the options, not from cx: it may have been cleared above,
                // and the calendar must then go without it as the report did.
                calendar.stationDir = options.stationDir;
                calendar.today = cx.today;
                calendar.version = VersionString();
                cx.out += DueCalendar(report.rows, order, calendar);
                break;
            }
        }
    }
    // Comes before the look at the rows: an incomplete run must not pass for a clean one. The rows
    // that could be read have been written by now.
    if (!report.errors.empty() || !report.unlisted.empty()) {
        return kExitError;
    }
    // Looks at every row of the report, not at the filtered list, so needsAction changes what is
    // written but not the exit status.
    const bool attention = std::any_of(report.rows.begin(), report.rows.end(), NeedsAttention);
    return attention ? kExitFound : kExitClean;
}

// Without a model, lists the model folders; with one, lists that model's calibration files. Both
// forms write to cx.out and tell their errors through cx.Error, so the listing stays free of
// messages.
int List(Context& cx, const std::string& model, Format format) {
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    if (model.empty()) {
        std::vector<std::string> names = Models(cx.calibrationDir);
        for (std::string& name : names) {
            name = NameToUtf8(name);
        }
        if (format == Format::Json) {
            WriteJson(QJsonObject{{"models", JsonList(names)}}, cx.out);
            return kExitClean;
        }
        if (format == Format::Csv) {
            cx.out += CsvRecord({"model"});
        }
        for (const std::string& name : names) {
            // The plain list adds its own line break and shows control characters escaped; the CSV
            // branch writes the name as a record under the "model" heading.
            cx.out += (format == Format::Csv ? CsvRecord({name}) : TerminalText(name) + "\n");
        }
        return kExitClean;
    }
    const std::string folder = ModelFolder(cx, model);
    if (folder.empty()) {
        return kExitError;
    }
    // Files that could not be listed are told as errors first. The others are still listed below,
    // but the command then ends with kExitError.
    std::vector<UnlistedFile> unlisted;
    const std::vector<CalListEntry> files = ListCalFiles(folder, &unlisted);
    for (const UnlistedFile& u : unlisted) {
        cx.Error(UnlistedText(u));
    }
    switch (format) {
        case Format::Json: {
            QJsonArray list;
            for (const CalListEntry& e : files) {
                list.append(
                    QJsonObject{{"serial", Q(Latin1ToUtf8(e.SerialNumber))},
                                {"calibrationDate", Q(DateText(e.CalYear, e.CalMonth, e.CalDay))},
                                {"dueDate", Q(DateText(e.DueYear, e.DueMonth, e.DueDay))},
                                {"comment", Q(Latin1ToUtf8(e.Comment))}});
            }
            WriteJson(QJsonObject{{"model", Q(model)}, {"files", list}}, cx.out);
            break;
        }
        case Format::Csv:
            cx.out += CsvRecord({"serial", "calibration date", "due date", "comment"});
            for (const CalListEntry& e : files) {
                cx.out += CsvRecord(
                    {Latin1ToUtf8(e.SerialNumber), DateText(e.CalYear, e.CalMonth, e.CalDay),
                     DateText(e.DueYear, e.DueMonth, e.DueDay), Latin1ToUtf8(e.Comment)});
            }
            break;
        // Takes every format but JSON and CSV, so Format::Ics gives the table here too.
        default: {
            Rows rows = {{"SERIAL", "CAL DATE", "DUE DATE", "COMMENT"}};
            for (const CalListEntry& e : files) {
                rows.push_back(
                    {Latin1ToUtf8(e.SerialNumber), DateText(e.CalYear, e.CalMonth, e.CalDay),
                     DateText(e.DueYear, e.DueMonth, e.DueDay), Latin1ToUtf8(e.Comment)});
            }
            cx.out += AlignedTable(rows);
            break;
        }
    }
    return unlisted.empty() ? kExitClean : kExitError;
}

// Finds the file by serial number, loads it and writes its header and pages. For a tabbed set it
// also loads a second object the way the editor does, to tell the file's own rows from those that
// the template adds.
int Show(Context& cx, const std::string& model, const std::string& serial, Format format) {
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    const std::string folder = ModelFolder(cx, model);
    if (folder.empty()) {
        return kExitError;
    }
    std::vector<UnlistedFile> unlisted;
    const std::vector<CalListEntry> files = ListCalFiles(folder, &unlisted);
    // The serial number stored in the file is Latin-1 and the one asked for is UTF-8, so it is
    // converted before comparing. The match is exact, letter case and blanks included, and the
    // first match is taken.
    const auto entry = std::find_if(files.begin(), files.end(), [&](const CalListEntry& e) {
        return Latin1ToUtf8(e.SerialNumber) == serial;
    });
    if (entry == files.end()) {
        // The serial number's own file may be there but unreadable: say why.
        const std::string wanted = CalFileName(Utf8ToLatin1(serial)).substr(2);
        const auto own = std::find_if(unlisted.begin(), unlisted.end(), [&](const UnlistedFile& u) {
            // A path without a slash works too: rfind then gives npos, and npos + 1 wraps to 0,
            // which keeps the whole text.
            const std::string name = u.Path.substr(u.Path.rfind('/') + 1);
            // The length is tested first because substr throws when it starts past the end of the
            // text.
            return name.size() >= 2 && name.substr(2) == wanted;
        });
        if (own != unlisted.end()) {
            cx.Error("cannot show " + model + " " + serial + ": " + UnlistedText(*own));
            return kExitError;
        }
        // The serial number may be inside one of the files that could not be read, so the error
        // names them all instead of saying flatly that there is no such file.
        if (!unlisted.empty()) {
            cx.Error("no calibration file of " + model +
                     " that could be read has the serial number " + serial +
                     "; these could not be read:");
            for (const UnlistedFile& u : unlisted) {
                cx.Error(UnlistedText(u));
            }
            return kExitError;
        }
        cx.Error("no calibration file of " + model + " with the serial number " + serial + " in " +
                 folder);
        return kExitError;
    }
    std::string bytes;
    const std::unique_ptr<cifCaldata> data = LoadFile(cx, model, entry->Path, bytes);
    if (!data) {
        return kExitError;
    }
    // The order is fixed: the JSON branch below picks its values by position, header[1] for the
    // serial number up to header[5] for the comment. A field put in between would shift them.
    const std::vector<std::pair<std::string, std::string>> header = {
        {"Model", model},
        {"Serial number", Latin1ToUtf8(entry->SerialNumber)},
        {"Calibration number", Latin1ToUtf8(entry->CalibrationNumber)},
        {"Calibration date", DateText(entry->CalYear, entry->CalMonth, entry->CalDay)},
        {"Due date", DateText(entry->DueYear, entry->DueMonth, entry->DueDay)},
        {"Comment", Latin1ToUtf8(entry->Comment)}};
    std::vector<Page> pages = Pages(*data);
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info != nullptr && info->kind == caldata::ModelKind::TabbedSet) {
        // What the editor holds: the template first, then the file over it.
        std::unique_ptr<cifCaldata> edited = CreateCalData(model);
        // The order matters: the file loaded second replaces cells of the template, while the
        // other way round the template would cover the file. If either step fails, the pages are
        // shown with the file's own rows alone.
        if (edited && edited->SetInitialDefaultData() &&
            edited->LoadCalibrationDataFromFile(entry->Path)) {
            const std::vector<Page> shown = Pages(*edited);
            for (size_t p = 0; p < pages.size() && p < shown.size(); ++p) {
                const Rows& all = shown[p].rows;
                // The rows past the file's own count come from the template. If the file gives 9
                // rows and the editor holds 12, rows 10 to 12 are copied here; with equal counts
                // nothing is added.
                if (all.size() > pages[p].rows.size()) {
                    pages[p].templateRows.assign(
                        all.begin() + static_cast<std::ptrdiff_t>(pages[p].rows.size()), all.end());
                }
                // A page without headings from the file would leave the template rows without
                // column titles, and the CSV branch, which stops at the number of headings, would
                // write none of their cells.
                if (pages[p].headings.empty()) {
                    pages[p].headings = shown[p].headings;
                }
            }
        }
    }

    switch (format) {
        case Format::Table: {
            Rows rows;
            for (const auto& [label, value] : header) {
                rows.push_back({label + ":", value});
            }
            cx.out += AlignedTable(rows);
            for (size_t p = 0; p < pages.size(); ++p) {
                std::string title = "Page " + std::to_string(p + 1);
                if (!pages[p].name.empty()) {
                    title += ": " + pages[p].name;
                }
                if (!pages[p].serial.empty()) {
                    title += ", serial number " + pages[p].serial;
                }
                Rows table = {pages[p].headings};
                table.insert(table.end(), pages[p].rows.begin(), pages[p].rows.end());
                cx.out += "\n" + TerminalText(title) + "\n" + AlignedTable(table);
                if (!pages[p].templateRows.empty()) {
                    // Row numbers count from 1 and go on from the file's rows. With 9 file rows
                    // and 3 from the template, first is 10 and last is 10 + 3 - 1 = 12, giving
                    // "Rows 10 to 12 are"; a single one gives "Row 10 is".
                    const size_t first = pages[p].rows.size() + 1;
                    const size_t last = first + pages[p].templateRows.size() - 1;
                    cx.out += (first == last ? "Row " + std::to_string(first) + " is"
                                             : "Rows " + std::to_string(first) + " to " +
                                                   std::to_string(last) + " are") +
                              " not in the file: the editor shows them from the model's "
                              "template and saves them.\n";
                    Rows extra = {pages[p].headings};
                    extra.insert(extra.end(), pages[p].templateRows.begin(),
                                 pages[p].templateRows.end());
                    cx.out += AlignedTable(extra);
                }
            }
            break;
        }
        case Format::Csv:
            // One record per header field and per table cell.
            // One record per header field and per table cell; "source" says
            // whether the cell is the file's or one the editor adds from the
            // template.
            cx.out +=
                CsvRecord({"page", "page name", "page serial", "row", "heading", "text", "source"});
            for (const auto& [label, value] : header) {
                cx.out += CsvRecord({"", "", "", "", label, value, "file"});
            }
            for (size_t p = 0; p < pages.size(); ++p) {
                const size_t fileRows = pages[p].rows.size();
                // One running number over both lists, file rows first. With 9 file rows, r = 9 is
                // templateRows[0] and is written as row 10, the same number the table format gives
                // it.
                for (size_t r = 0; r < fileRows + pages[p].templateRows.size(); ++r) {
                    const bool fromFile = r < fileRows;
                    const std::vector<std::string>& cells =
                        fromFile ? pages[p].rows[r] : pages[p].templateRows[r - fileRows];
                    // Both limits are needed: template rows come from another object's grid and
                    // may have a different number of cells than this page has headings.
                    for (size_t c = 0; c < cells.size() && c < pages[p].headings.size(); ++c) {
                        cx.out += CsvRecord({std::to_string(p + 1), pages[p].name, pages[p].serial,
                                             std::to_string(r + 1), pages[p].headings[c], cells[c],
                                             fromFile ? "file" : "template"});
                    }
                }
            }
            break;
        // Takes every format but table and CSV. The file's rows and the template's are kept in
        // separate arrays, so a reader can tell them apart without counting.
        default: {
            QJsonArray pageList;
            for (size_t p = 0; p < pages.size(); ++p) {
                QJsonArray rows;
                for (const std::vector<std::string>& row : pages[p].rows) {
                    rows.append(JsonList(row));
                }
                QJsonArray templateRows;
                for (const std::vector<std::string>& row : pages[p].templateRows) {
                    templateRows.append(JsonList(row));
                }
                pageList.append(QJsonObject{{"page", static_cast<int>(p + 1)},
                                            {"name", Q(pages[p].name)},
                                            {"serial", Q(pages[p].serial)},
                                            {"headings", JsonList(pages[p].headings)},
                                            {"rows", rows},
                                            {"templateRows", templateRows}});
            }
            WriteJson(QJsonObject{{"model", Q(model)},
                                  {"serial", Q(header[1].second)},
                                  {"calibrationNumber", Q(header[2].second)},
                                  {"calibrationDate", Q(header[3].second)},
                                  {"dueDate", Q(header[4].second)},
                                  {"comment", Q(header[5].second)},
                                  {"pages", pageList}},
                      cx.out);
            break;
        }
    }
    return kExitClean;
}

// Checks the files of one model or, with an empty model, of every model folder, and can be
// narrowed to one serial number. Each finding becomes one line of output. A file that fails does
// not stop the run; the exit status is decided at the end from `found` and `failed`.
int Check(Context& cx, const std::string& model, const std::string& serial,
          const CheckLimits& limits) {
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    std::vector<std::string> models;
    if (model.empty()) {
        models = Models(cx.calibrationDir);
    } else {
        if (ModelFolder(cx, model).empty()) {
            return kExitError;
        }
        // A model asked for by name must be one whose tables can be checked. In a run over all
        // folders such a model is no error, and its files get the header checks.
        if (!CreateCalData(model)) {
            cx.Error(model +
                     ": the program does not know this model; its tables cannot be "
                     "checked");
            return kExitError;
        }
        models = {model};
    }

    bool found = false;
    bool failed = false;
    // Starts as true when no serial number was asked for, so the error after the loop is told just
    // for one that no listed file has.
    bool serialSeen = serial.empty();
    for (const std::string& name : models) {
        const bool known = CreateCalData(name) != nullptr;
        std::vector<UnlistedFile> unlisted;
        const std::vector<CalListEntry> files =
            ListCalFiles(ModelFolderPath(cx.calibrationDir, name), &unlisted);
        for (const UnlistedFile& u : unlisted) {
            cx.Error(UnlistedText(u));
            failed = true;
        }
        for (const CalListEntry& e : files) {
            if (!serial.empty() && Latin1ToUtf8(e.SerialNumber) != serial) {
                continue;
            }
            serialSeen = true;
            // Works on the dates of the list entry, so these findings do not depend on whether the
            // file can be loaded below.
            std::vector<CheckFinding> findings =
                CheckHeaderDates(e.CalYear, e.CalMonth, e.CalDay, e.DueYear, e.DueMonth, e.DueDay);
            // Files of models the program cannot read (kits) get the header
            // checks only.
            if (known) {
                std::string bytes;
                const std::unique_ptr<cifCaldata> data = LoadFile(cx, name, e.Path, bytes);
                // LoadFile has told the error already. The header findings of this file are still
                // written.
                if (!data) {
                    failed = true;
                } else {
                    // Gets the parsed tables and also the file's raw bytes, both from the same
                    // single read, so they cannot disagree because the file changed in between.
                    const std::vector<CheckFinding> tables =
                        CheckTables(*data, name, bytes, limits);
                    findings.insert(findings.end(), tables.begin(), tables.end());
                }
            }
            for (const CheckFinding& f : findings) {
                cx.out +=
                    TerminalText(e.Path + ": " + f.where + ": " + Latin1ToUtf8(f.text)) + "\n";
                found = true;
            }
        }
    }
    if (!serialSeen) {
        cx.Error("no calibration file of " + model + " with the serial number " + serial);
        failed = true;
    }
    // A failure outranks findings: with one unreadable file and three findings, the three lines
    // are written and the status is still kExitError.
    if (failed) {
        return kExitError;
    }
    return found ? kExitFound : kExitClean;
}

namespace {

// The attenuator setting asked for: a whole number of dB.
bool ParseSetting(const std::string& text, int& setting) {
    // Gives false and leaves `setting` as it was unless the whole text, apart from blanks around
    // it, is one whole number.
    const std::string t = TrimBlanks(text);
    const size_t n = NumberLength(t);
    // The number must reach the end of the text. An empty text has length 0 and is refused, and so
    // is "20 dB", where the number stops before the unit.
    if (n == 0 || n != t.size()) {
        return false;
    }
    const double v = NumericValue(t);
    // A fraction such as 20.5 differs from its floor and is refused. The range test has to come
    // before the cast to int, which is undefined for a value that an int cannot hold.
    if (v != std::floor(v) || std::fabs(v) > 32767) {
        return false;
    }
    setting = static_cast<int>(v);
    return true;
}

// For the error messages of Value: lines with the settings 10 and 20 give "10, 20", and a table
// without lines gives "none".
std::string SettingsList(const std::vector<caldata::TableLine>& lines) {
    std::string out;
    for (const caldata::TableLine& line : lines) {
        out += (out.empty() ? "" : ", ") + std::to_string(line.setting);
    }
    return out.empty() ? std::string("none") : out;
}

}  // namespace

int Value(Context& cx, const std::string& model, const std::string& serial,
          const std::string& frequency, const std::string& setting, Format format) {
    // Works out one value at one frequency from a standard's table. The model, frequency and
    // setting are checked before the disk is read, so a mistake in them is told first even when
    // the file is missing too.
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info == nullptr || !caldata::IsSingleTable(*info)) {
        cx.Error(model +
                 ": value is for the power sensors and attenuators, whose tables a "
                 "meter interpolates");
        return kExitError;
    }
    const bool attenuator = info->kind == caldata::ModelKind::Attenuator;
    double hz = 0;
    std::string why;
    if (!caldata::ParseFrequencyText(frequency, hz, why)) {
        cx.Error(why);
        return kExitError;
    }
    int wanted = 0;
    // Refused rather than ignored, so that nobody takes the answer for one that depends on the
    // setting.
    if (!setting.empty() && !attenuator) {
        cx.Error(model + " is a power sensor: its table has no settings; leave out --setting");
        return kExitError;
    }
    if (!setting.empty() && !ParseSetting(setting, wanted)) {
        cx.Error("--setting wants a whole number of dB, not " + setting);
        return kExitError;
    }
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    const std::string folder = ModelFolder(cx, model);
    if (folder.empty()) {
        return kExitError;
    }
    const std::vector<CalListEntry> files = ListCalFiles(folder);
    const auto entry = std::find_if(files.begin(), files.end(), [&](const CalListEntry& e) {
        return Latin1ToUtf8(e.SerialNumber) == serial;
    });
    if (entry == files.end()) {
        cx.Error("no calibration file of " + model + " with the serial number " + serial + " in " +
                 folder);
        return kExitError;
    }
    std::string bytes;
    const std::unique_ptr<cifCaldata> data = LoadFile(cx, model, entry->Path, bytes);
    if (!data) {
        return kExitError;
    }
    MemoryGrid grid(3, 9000);
    data->GetCalData(0, grid);
    const std::vector<caldata::TableLine> lines = caldata::ReadTableLines(grid, *info);
    // Points into `lines`, so that vector must stay alive and unchanged until the output is
    // written.
    const caldata::TableLine* line = nullptr;
    if (!attenuator) {
        line = &lines.front();
    } else if (setting.empty()) {
        // Without --setting the choice must be unambiguous. One line in the table is taken as it
        // is; with the settings 10 and 20 the user is told both and has to choose.
        if (lines.size() != 1) {
            cx.Error(entry->Path + ": the table has the settings " + SettingsList(lines) +
                     " dB; choose one with --setting");
            return kExitError;
        }
        line = &lines.front();
    } else {
        for (const caldata::TableLine& l : lines) {
            if (l.setting == wanted) {
                line = &l;
            }
        }
        // Still null when no line has the setting asked for. The message lists the settings there
        // are.
        if (line == nullptr) {
            cx.Error(entry->Path + ": the table has no points at the setting " +
                     std::to_string(wanted) + " dB (settings: " + SettingsList(lines) + ")");
            return kExitError;
        }
    }
    const caldata::ValueAt at = caldata::InterpolateAt(line->points, hz);
    // Must come before at.value is used: a line without points has no value to give.
    if (at.where == caldata::ValueAt::Where::Empty) {
        cx.Error(entry->Path + ": the table has no points to take a value from");
        return kExitError;
    }

    const std::string unit(caldata::ValueUnit(*info));
    const std::string value = caldata::ValueText(at.value, *info);
    const std::string freqText = caldata::TableFrequencyText(hz, *info);
    const std::string detail = caldata::WhereText(at, *info);
    std::string where;
    switch (at.where) {
        case caldata::ValueAt::Where::AtPoint:
            where = "point";
            break;
        case caldata::ValueAt::Where::Between:
            where = "between";
            break;
        // Below the first point and above the last are told alike in the CSV and JSON; the table
        // format shows the text from WhereText instead.
        case caldata::ValueAt::Where::Below:
        case caldata::ValueAt::Where::Above:
            where = "outside";
            break;
        // Has already returned above; the case is here so that the switch names this value too.
        case caldata::ValueAt::Where::Empty:
            break;
    }
    // Taken from the line that was used, not from the option, so the answer names the setting even
    // when it was left out. It stays empty for a power sensor.
    const std::string settingText = attenuator ? std::to_string(line->setting) : std::string();
    switch (format) {
        case Format::Table:
            cx.out += value + " " + unit + " at " +
                      (attenuator ? settingText + " dB, " : std::string()) + freqText + " (" +
                      detail + ")\n";
            break;
        case Format::Csv:
            cx.out += CsvRecord({"model", "serial", "setting [dB]", "frequency [Hz]", "value",
                                 "unit", "where", "lower [Hz]", "upper [Hz]"});
            // The value is the text that ValueText makes for the model, and the frequencies are
            // plain decimal texts. The JSON below carries the numbers themselves.
            cx.out += CsvRecord({model, serial, settingText, PlainDecimal(hz), value, unit, where,
                                 PlainDecimal(at.lower.hz), PlainDecimal(at.upper.hz)});
            break;
        case Format::Json:
            WriteJson(
                QJsonObject{{"model", Q(model)},
                            {"serial", Q(serial)},
                            {"setting", attenuator ? QJsonValue(line->setting) : QJsonValue()},
                            {"frequencyHz", hz},
                            {"value", at.value},
                            {"unit", Q(unit)},
                            {"where", Q(where)},
                            {"lowerHz", at.lower.hz},
                            {"upperHz", at.upper.hz}},
                cx.out);
            break;
        case Format::Ics:
            break;
    }
    // A value outside the table's points is written like any other; the exit status is what sets
    // it apart for a script.
    return at.Outside() ? kExitFound : kExitClean;
}

// Compares the station records with the calibration files through the same report that Due builds,
// here as input for CheckStationLinks instead of as a list to print.
int CheckStations(Context& cx) {
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    DueOptions options;
    options.calibrationDir = cx.calibrationDir;
    options.stationDir = cx.stationDir;
    options.today = cx.today;
    options.stationRecordRows = true;
    // Due leaves this option unset. It is set before the report is built, so that
    // CheckStationLinks gets the rows made with it.
    options.unlistedRows = true;
    const DueReport report = BuildDueReport(options);
    for (const std::string& e : report.errors) {
        cx.Error(e);
    }
    for (const UnlistedFile& u : report.unlisted) {
        cx.Error(UnlistedText(u));
    }
    const std::vector<StationFinding> findings =
        CheckStationLinks(report.rows, report.modelFolders);
    for (const StationFinding& f : findings) {
        // f.record is an index into report.rows, so the report must not be sorted or filtered
        // between the check and this line.
        cx.out += TerminalText(report.rows[f.record].path + ": " + f.text) + "\n";
    }
    // As in Due, anything that could not be read outranks the findings, which have been written by
    // now.
    if (!report.errors.empty() || !report.unlisted.empty()) {
        return kExitError;
    }
    return findings.empty() ? kExitClean : kExitFound;
}

}  // namespace cli
