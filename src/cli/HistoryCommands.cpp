// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/HistoryCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "common/Text.h"
#include "history/CalHistory.h"
#include "history/HistoryStore.h"
#include "overview/ReportText.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Sha256.h"
#include "station/StationRecord.h"
#include "store/CalStore.h"

namespace cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A table as CSV records or as aligned columns.
void WriteRows(Context& cx, const Rows& table, Format format) {
    // Anything but CSV comes out as aligned columns, so a caller must deal with JSON and return
    // before it gets here, as HistoryOfRecord and Drift do.
    if (format == Format::Csv) {
        for (const auto& row : table) {
            cx.out += CsvRecord(row);
        }
    } else {
        cx.out += AlignedTable(table);
    }
}

// The length is passed along, so the view needs no terminating zero. The input must be UTF-8
// already: Latin-1 text of a file goes through Latin1ToUtf8 first, or its bytes above 0x7F would
// turn into replacement characters.
QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Appends to `out`. QJsonObject keeps its keys sorted, so the members appear in alphabetical order
// whatever the order in the callers' braces.
void WriteJson(const QJsonObject& object, std::string& out) {
    out += QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

// A command-line text (UTF-8) as the files' 8-bit Latin-1.
std::string Latin1Of(const std::string& utf8) {
    std::string out;
    // Runs over UTF-16 units, not bytes: "é" (C3 A9) becomes the one byte E9. A unit above 0xFF
    // becomes '?', so "€" gives one '?' and a character outside the basic plane, being two units,
    // gives two.
    for (const QChar c : Q(utf8)) {
        out.push_back(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
    }
    return out;
}

// Control characters of a file shown in a table as "\x1B", so no file can
// send escape sequences to the terminal (CSV and JSON stay exact).
std::string Printable(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        // Without the cast a signed char would make the bytes of "é" negative, hence below 32, and
        // they would be escaped as control characters. As unsigned values they are 195 and 169 and
        // pass through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(u));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Takes Latin-1 text as it stands in a file. Text that is UTF-8 already must not come here unless
// it is plain ASCII, since each byte above 0x7F would be converted a second time. The conversion
// comes before the escaping because Printable expects UTF-8.
std::string Shown(const std::string& latin1, Format format) {
    const std::string utf8 = Latin1ToUtf8(latin1);
    return format == Format::Table ? Printable(utf8) : utf8;
}

// "+0.0012" (six significant digits, the sign always).
std::string Signed(double value) {
    // Negative zero compares equal to 0 and is replaced, so no change reads "+0" and never "-0".
    // Six digits turn 0.00123456789 into "+0.00123457".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%+.6g", value == 0 ? 0.0 : value);
    return buffer;
}

// Same rounding and zero rule as Signed, without the plus sign. From a million upwards %g switches
// to an exponent: 999999 stays "999999", 1000000 becomes "1e+06".
std::string Plain(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", value == 0 ? 0.0 : value);
    return buffer;
}

std::string WhenText(const history::Entry& e) {
    std::string when = e.when;  // "2024-05-01T12:34:56Z"
    // The length is the only test of the form: position 10 is the 'T' and the last character the
    // 'Z', which gives "2024-05-01 12:34:56 UTC". A text of another length is returned unchanged.
    if (when.size() == 20) {
        when[10] = ' ';
        when.pop_back();
        when += " UTC";
    }
    return when;
}

std::string WhoText(const history::Entry& e) {
    return e.who + "@" + e.host;
}

// The calibration file of MODEL SERIAL (which may be gone).
history::FileRef CalRef(const Context& cx, const std::string& model, const std::string& serial) {
    // The serial becomes Latin-1 before CalFileName builds the file name from it. History, Diff
    // and Drift all come through here, so the same MODEL SERIAL leads them to the same file and
    // history. Whether the file is there is left to the callers.
    return history::CalFileRef(cx.calibrationDir, model, CalFileName(Latin1Of(serial)));
}

// Called before any lookup, so a wrong directory is reported as such and not as an instrument
// without a file or history.
bool CalibrationDirExists(Context& cx) {
    if (platform::IsFolder(cx.calibrationDir)) {
        return true;
    }
    cx.Error("the calibration data directory " + cx.calibrationDir + " does not exist");
    return false;
}

// One version of a file to compare: its bytes and how it is named.
struct Side {
    std::string label;  // "3", "current"
    std::string bytes;
    // SideText tells the two kinds of side apart by this field, so it must be set for a history
    // version and stay empty for the current file.
    std::optional<history::Version> version;  // nothing for the file
};

bool ReadCurrentFile(const history::FileRef& ref, std::string& bytes) {
    // The file is read only after IsFile has said yes. False covers both a missing and an
    // unreadable file; FindSide reports that as an error, while Drift carries on with the history
    // versions.
    return platform::IsFile(ref.Path()) && platform::ReadFileBytes(ref.Path(), bytes).ok;
}

// A version named on the command line; false (error told) when there is none.
bool FindSide(Context& cx, const history::FileRef& ref,
              const std::vector<history::Version>& versions, const std::string& name, Side& out) {
    // Leaves out.version empty, which marks the side as the file itself.
    if (name == "current") {
        out.label = "current";
        if (!ReadCurrentFile(ref, out.bytes)) {
            cx.Error(ref.Path() + " does not exist (or cannot be read); name a version");
            return false;
        }
        return true;
    }
    const history::Version* found = nullptr;
    // A name of digits alone is a version number and is compared as text, so "3" finds version 3
    // but "03" does not. Any other name is the start of a SHA-256, at least six characters long
    // and in the same case as the stored hash. A hash start made of digits alone is therefore
    // looked up as a number.
    const bool number = !name.empty() && std::all_of(name.begin(), name.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    // The loop goes on after a match, because a hash start that fits two versions has to be
    // refused and the second one may come later in the list.
    for (const history::Version& v : versions) {
        if ((number && std::to_string(v.number) == name) ||
            (!number && name.size() >= 6 && v.hash.compare(0, name.size(), name) == 0)) {
            if (found != nullptr && !number) {
                cx.Error("\"" + name + "\" names more than one version; give more digits");
                return false;
            }
            found = &v;
        }
    }
    if (found == nullptr) {
        cx.Error("no version \"" + name + "\" of " + ref.Path() + " (see vantrel-cli history)");
        return false;
    }
    // The bytes are looked up by hash, not by number. Label and version are filled in after this
    // succeeds, and the version is copied, since `found` points into the caller's vector.
    if (const platform::Result r = history::ReadVersionBytes(ref, found->hash, out.bytes); !r) {
        cx.Error(r.message);
        return false;
    }
    out.label = std::to_string(found->number);
    out.version = *found;
    return true;
}

std::string SideText(const Side& side) {
    if (!side.version) {
        return "the current file";
    }
    // The entry of a version describes the change that replaced it: the time, person and action
    // are those that ended this version, not those that made it.
    return "version " + side.label + " (replaced " + WhenText(side.version->entry) + " by " +
           WhoText(side.version->entry) + ", " + side.version->entry.action + ")";
}

std::string PointState(history::PointState state) {
    switch (state) {
        case history::PointState::Added:
            return "added";
        case history::PointState::Removed:
            return "removed";
        case history::PointState::Both:
            // Both has no word here and falls through to the empty text. The JSON of Diff needs
            // one and writes "both" itself.
            break;
    }
    return "";
}

std::string JoinedCells(const std::vector<std::string>& cells) {
    std::string out;
    for (const std::string& c : cells) {
        // The separator depends on the text so far, not on the position. Empty cells at the start
        // vanish, so "", "50", "0.1" gives "50 | 0.1", while a later empty cell keeps its place:
        // "50", "", "0.1" gives "50 |  | 0.1".
        if (!out.empty()) {
            out += " | ";
        }
        out += TrimBlanks(c);
    }
    return out;
}

std::string PageText(const history::ComparedPoint& p) {
    // Page indexes count from 0 and are shown from 1, so page 0 without a name reads "1". Drift
    // names its pages by the same rule, which keeps the two reports comparable.
    return p.pageName.empty() ? std::to_string(p.page + 1) : p.pageName;
}

int HistoryOfRecord(Context& cx, const std::string& station, const std::string& model,
                    Format format) {
    if (!platform::IsFolder(cx.stationDir)) {
        cx.Error("the station data directory " + cx.stationDir + " does not exist");
        return kExitError;
    }
    const history::FileRef ref{cx.stationDir, station, platform::HostFileName(Latin1Of(model))};
    std::vector<history::Version> versions;
    if (const platform::Result r = history::ListVersions(ref, versions); !r) {
        cx.Error(r.message);
        return kExitError;
    }
    // A mistyped station or record is said, never an empty list; a name
    // that is a path ("LINE1/.", "../x") is no station.
    const auto isPath = [](const std::string& name) {
        return name.empty() || name == "." || name == ".." ||
               name.find_first_of("/\\") != std::string::npos;
    };
    // A deleted record is accepted as long as it has versions, and so is a record that was never
    // replaced; the latter gives a table with just its heading.
    if (isPath(station) || isPath(model) || (versions.empty() && !platform::IsFile(ref.Path()))) {
        cx.Error("no station record and no history of " + model + " at station " + station +
                 " in " + cx.stationDir);
        return kExitError;
    }
    struct Row {
        // Points into `versions`, which must not change or go out of scope while the rows are in
        // use.
        const history::Version* v;
        InstrumentRecord record;
    };
    std::vector<Row> rows;
    for (const history::Version& v : versions) {
        Row row{&v, {}};
        std::string bytes;
        // A version without readable bytes keeps a default record, but its row is still listed,
        // since number, time, person and hash come from the history and not from the bytes.
        if (v.bytesKept && history::ReadVersionBytes(ref, v.hash, bytes)) {
            ReadInstrumentRecord(bytes, row.record);
        }
        rows.push_back(std::move(row));
    }
    if (format == Format::Json) {
        QJsonArray list;
        for (const Row& r : rows) {
            // JSON numbers are doubles, so the size is converted explicitly; whole numbers stay
            // exact up to 2^53.
            list.append(QJsonObject{{"version", r.v->number},
                                    {"replaced", Q(r.v->entry.when)},
                                    {"who", Q(r.v->entry.who)},
                                    {"host", Q(r.v->entry.host)},
                                    {"action", Q(r.v->entry.action)},
                                    {"program", Q(r.v->entry.program)},
                                    {"sha256", Q(r.v->hash)},
                                    {"size", static_cast<double>(r.v->size)},
                                    {"serial", Q(Latin1ToUtf8(r.record.SerialNumber))},
                                    {"dueDate", Q(Latin1ToUtf8(DueDateText(r.record)))}});
        }
        WriteJson(QJsonObject{{"station", Q(NameToUtf8(station))},
                              {"record", Q(NameToUtf8(ref.name))},
                              {"exists", platform::IsFile(ref.Path())},
                              {"versions", list}},
                  cx.out);
        return kExitClean;
    }
    Rows table = {{"VERSION", "REPLACED", "BY", "ACTION", "SERIAL", "DUE DATE", "SHA-256"}};
    if (format == Format::Csv) {
        table[0] = {"version", "replaced", "who", "action", "serial", "due date", "sha256"};
    }
    for (const Row& r : rows) {
        table.push_back({std::to_string(r.v->number),
                         format == Format::Csv ? r.v->entry.when : WhenText(r.v->entry),
                         WhoText(r.v->entry), r.v->entry.action,
                         Shown(r.record.SerialNumber, format),
                         r.v->bytesKept ? Shown(DueDateText(r.record), format) : "(bytes missing)",
                         format == Format::Csv ? r.v->hash : r.v->hash.substr(0, 12)});
    }
    WriteRows(cx, table, format);
    return kExitClean;
}

}  // namespace

int History(Context& cx, const std::string& model, const std::string& serial,
            const std::string& station, Format format) {
    // With a station, `model` names the station's record and `serial` is not used. The calibration
    // directory is not looked at on this path, so it may be missing.
    if (!station.empty()) {
        return HistoryOfRecord(cx, station, model, format);
    }
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    const history::FileRef ref = CalRef(cx, model, serial);
    std::vector<history::CalVersionRow> rows;
    if (const platform::Result r = history::ListCalVersions(ref, rows); !r) {
        cx.Error(r.message);
        return kExitError;
    }
    // Asked once and used for the error below, the JSON member "exists" and the line about a
    // deleted file, so these agree within one run. A file without versions is no error: the list
    // is then empty and the status clean.
    const bool exists = platform::IsFile(ref.Path());
    if (rows.empty() && !exists) {
        cx.Error("no calibration file and no history of " + model + " " + serial + " in " +
                 cx.calibrationDir);
        return kExitError;
    }
    // A version whose kept bytes cannot be read is named, never shown as
    // a version without a calibration.
    int done = kExitClean;
    // Runs before the formats part, so the problems reach `err` for each of them. The listing is
    // still written in full, and the error shows in the exit status.
    for (const history::CalVersionRow& r : rows) {
        if (!r.problem.empty()) {
            cx.Error("version " + std::to_string(r.version.number) + ": " + r.problem);
            done = kExitError;
        }
    }
    if (format == Format::Json) {
        QJsonArray list;
        for (const history::CalVersionRow& r : rows) {
            const history::Version& v = r.version;
            list.append(QJsonObject{{"version", v.number},
                                    {"problem", Q(NameToUtf8(r.problem))},
                                    {"replaced", Q(v.entry.when)},
                                    {"who", Q(v.entry.who)},
                                    {"host", Q(v.entry.host)},
                                    {"action", Q(v.entry.action)},
                                    {"program", Q(v.entry.program)},
                                    {"sha256", Q(v.hash)},
                                    {"size", static_cast<double>(v.size)},
                                    {"bytesKept", v.bytesKept},
                                    {"serial", Q(Latin1ToUtf8(r.serialNumber))},
                                    {"calibrationNumber", Q(Latin1ToUtf8(r.calibrationNumber))},
                                    {"calibrationDate", Q(r.calDate)},
                                    {"dueDate", Q(r.dueDate)}});
        }
        WriteJson(QJsonObject{{"model", Q(model)},
                              {"file", Q(NameToUtf8(ref.Shown()))},
                              {"exists", exists},
                              {"versions", list}},
                  cx.out);
        return done;
    }
    Rows table;
    if (format == Format::Csv) {
        table.push_back({"version", "replaced", "who", "action", "calibration number",
                         "calibration date", "due date", "sha256"});
    } else {
        table.push_back(
            {"VERSION", "REPLACED", "BY", "ACTION", "CAL NO", "CAL DATE", "DUE DATE", "SHA-256"});
    }
    for (const history::CalVersionRow& r : rows) {
        const history::Version& v = r.version;
        // Missing bytes are tested before the problem text, so a version to which both apply reads
        // "(bytes missing)". CSV carries the exact time and the whole hash. The table's 12 digits
        // are still enough to name a version to Diff, which asks for six.
        table.push_back(
            {std::to_string(v.number), format == Format::Csv ? v.entry.when : WhenText(v.entry),
             WhoText(v.entry), v.entry.action,
             !v.bytesKept         ? "(bytes missing)"
             : !r.problem.empty() ? "(unreadable)"
                                  : Shown(r.calibrationNumber, format),
             r.calDate, r.dueDate, format == Format::Csv ? v.hash : v.hash.substr(0, 12)});
    }
    if (format == Format::Csv) {
        for (const auto& row : table) {
            cx.out += CsvRecord(row);
        }
        return done;
    }
    // CSV and JSON have returned by now, so this sentence can't get in among their records; JSON
    // says the same through "exists".
    if (!exists) {
        cx.out += "The file " + NameToUtf8(ref.Path()) + " was deleted; its versions:\n";
    }
    cx.out += AlignedTable(table);
    return done;
}

int Diff(Context& cx, const std::string& model, const std::string& serial,
         const std::vector<std::string>& names, const history::CompareLimits& limits,
         Format format) {
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    const history::FileRef ref = CalRef(cx, model, serial);
    std::vector<history::Version> versions;
    if (const platform::Result r = history::ListVersions(ref, versions); !r) {
        cx.Error(r.message);
        return kExitError;
    }
    // No name compares the file with its previous version, one name compares that version with the
    // file, and two names are compared in the order given. The first is always the earlier side,
    // whatever the version numbers say, which decides the sign of the differences.
    Side earlier, later;
    if (names.empty()) {
        // The file against its previous version.
        if (!FindSide(cx, ref, versions, "current", later)) {
            return kExitError;
        }
        std::optional<history::Version> which;
        // The search starts from the bytes of the current file, so `later` has to be filled first.
        // `which` tells the version those bytes belong to; both results are checked because label
        // and version are taken from it.
        const std::optional<std::string> previous =
            history::PreviousVersionBytes(ref, later.bytes, &which);
        if (!previous || !which) {
            cx.Error(ref.Path() + " has no earlier version in the history");
            return kExitError;
        }
        earlier.bytes = *previous;
        earlier.version = which;
        earlier.label = std::to_string(which->number);
    } else if (!FindSide(cx, ref, versions, names[0], earlier) ||
               !FindSide(cx, ref, versions, names.size() > 1 ? names[1] : "current", later)) {
        return kExitError;
    }
    history::Comparison c;
    if (const platform::Result r =
            history::CompareCalFiles(model, earlier.bytes, later.bytes, limits, c);
        !r) {
        cx.Error(r.message);
        return kExitError;
    }
    // Only marked points make the status "found". Added and removed points and header changes are
    // reported, but their counts are not looked at here.
    const int status = c.marked > 0 ? kExitFound : kExitClean;
    // A value without an En gives an empty cell, which keeps "not computed" apart from a real 0.
    // The limit is treated alike, and JSON leaves the key out instead.
    auto enText = [](const history::ComparedValue& v) {
        return v.en ? Plain(*v.en) : std::string();
    };
    auto limitText = [](const history::ComparedValue& v) {
        return v.limit ? Plain(*v.limit) : std::string();
    };
    if (format == Format::Json) {
        QJsonArray header;
        for (const history::HeaderChange& h : c.header) {
            header.append(QJsonObject{{"field", Q(h.field)},
                                      {"earlier", Q(Latin1ToUtf8(h.earlier))},
                                      {"later", Q(Latin1ToUtf8(h.later))}});
        }
        QJsonArray points;
        for (const history::ComparedPoint& p : c.points) {
            QJsonObject point{
                {"page", Q(Latin1ToUtf8(PageText(p)))},
                {"point", Q(Latin1ToUtf8(p.point))},
                {"state", Q(p.state == history::PointState::Both ? "both" : PointState(p.state))},
                {"marked", p.marked}};
            QJsonArray values;
            for (const history::ComparedValue& v : p.values) {
                QJsonObject value{{"quantity", Q(Latin1ToUtf8(v.quantity))},
                                  {"earlier", Q(Latin1ToUtf8(v.earlier))},
                                  {"later", Q(Latin1ToUtf8(v.later))},
                                  {"marked", v.marked}};
                // "difference" and "unit" exist for numeric values alone, so a reader of the JSON
                // must test for the keys and not expect a zero.
                if (v.numeric) {
                    value.insert("difference", v.difference);
                    value.insert("unit", Q(Latin1ToUtf8(v.unit)));
                }
                if (v.en) {
                    value.insert("en", *v.en);
                }
                if (v.limit) {
                    value.insert("limit", *v.limit);
                }
                values.append(value);
            }
            if (!p.values.empty()) {
                point.insert("values", values);
            }
            // A point found on one side has no pairs of values to compare, so its whole row is
            // given as one joined text under the side that has it.
            if (p.state == history::PointState::Removed) {
                point.insert("earlierCells", Q(Latin1ToUtf8(JoinedCells(p.earlierCells))));
            }
            if (p.state == history::PointState::Added) {
                point.insert("laterCells", Q(Latin1ToUtf8(JoinedCells(p.laterCells))));
            }
            points.append(point);
        }
        WriteJson(QJsonObject{{"model", Q(model)},
                              {"file", Q(NameToUtf8(ref.Shown()))},
                              {"earlier", Q(earlier.label)},
                              {"later", Q(later.label)},
                              {"marked", c.marked},
                              {"added", c.added},
                              {"removed", c.removed},
                              {"header", header},
                              {"points", points}},
                  cx.out);
        return status;
    }
    Rows table;
    // The two layouts differ in width: CSV has ten columns with the unit in its own, the table
    // nine with the unit written after the difference. Each row pushed below must match the
    // heading of its format.
    if (format == Format::Csv) {
        table.push_back({"page", "point", "quantity", "earlier", "later", "difference", "unit",
                         "en", "limit", "marked"});
    } else {
        cx.out += "Earlier: " + SideText(earlier) + "\nLater:   " + SideText(later) + "\n";
        for (const history::HeaderChange& h : c.header) {
            cx.out +=
                h.field + ": " + Shown(h.earlier, format) + " -> " + Shown(h.later, format) + "\n";
        }
        cx.out += "\n";
        table.push_back(
            {"PAGE", "POINT", "QUANTITY", "EARLIER", "LATER", "DIFFERENCE", "EN", "LIMIT", ""});
    }
    for (const history::ComparedPoint& p : c.points) {
        const std::string page = Shown(PageText(p), format);
        const std::string point = Shown(p.point, format);
        // The joined cells go into the column of the side that has the point, and "added" or
        // "removed" stands where the difference would be. CSV gets one empty cell more, for its
        // unit column.
        if (p.state != history::PointState::Both) {
            const bool added = p.state == history::PointState::Added;
            const std::string cells =
                Shown(JoinedCells(added ? p.laterCells : p.earlierCells), format);
            if (format == Format::Csv) {
                table.push_back({page, point, "", added ? "" : cells, added ? cells : "",
                                 PointState(p.state), "", "", "", ""});
            } else {
                table.push_back({page, point, "", added ? "" : cells, added ? cells : "",
                                 PointState(p.state), "", "", ""});
            }
            continue;
        }
        for (const history::ComparedValue& v : p.values) {
            // Texts are compared after TrimBlanks, so a change in padding alone leaves the cell
            // empty, while "PASS" against "FAIL" gives "changed".
            const std::string difference =
                v.numeric ? Signed(v.difference)
                          : (TrimBlanks(v.earlier) == TrimBlanks(v.later) ? std::string()
                                                                          : std::string("changed"));
            if (format == Format::Csv) {
                table.push_back({page, point, Shown(v.quantity, format), Shown(v.earlier, format),
                                 Shown(v.later, format), difference,
                                 v.numeric ? Shown(v.unit, format) : "", enText(v), limitText(v),
                                 v.marked ? "yes" : "no"});
            } else {
                // The table trims the cells, whereas CSV keeps them as stored. A unit is added to
                // numbers only: "+0.0012 dB", but plain "changed".
                table.push_back(
                    {page, point, Shown(v.quantity, format), Shown(TrimBlanks(v.earlier), format),
                     Shown(TrimBlanks(v.later), format),
                     difference.empty() || !v.numeric
                         ? difference
                         : difference + (v.unit.empty() ? "" : " " + Shown(v.unit, format)),
                     enText(v), limitText(v), v.marked ? "*" : ""});
            }
        }
    }
    // Returns before the summary sentence, which would not be a CSV record.
    if (format == Format::Csv) {
        for (const auto& row : table) {
            cx.out += CsvRecord(row);
        }
        return status;
    }
    cx.out += AlignedTable(table);
    cx.out += "\n" + std::to_string(c.marked) + " point(s) marked (En > 1 or beyond the limit), " +
              std::to_string(c.added) + " added, " + std::to_string(c.removed) + " removed.\n";
    return status;
}

int Drift(Context& cx, const std::string& model, const std::string& serial, Format format) {
    if (!CalibrationDirExists(cx)) {
        return kExitError;
    }
    const history::FileRef ref = CalRef(cx, model, serial);
    std::vector<history::CalVersionRow> rows;
    if (const platform::Result r = history::ListCalVersions(ref, rows); !r) {
        cx.Error(r.message);
        return kExitError;
    }
    // One version per calibration date, the newest of each; the file last.
    struct Candidate {
        // Kept beside the version as the key for dropping repeats and for the sorting below.
        std::string calDate;
        history::DriftVersion version;
    };
    std::vector<Candidate> chosen;
    // The first caller with a date wins, so the newest must be offered first: the file, then the
    // rows in their listed order. With the file and version 3 both dated 2024-05-01 and version 2
    // dated 2023-04-20, the file and version 2 are kept. `bytes` is taken by value, so a caller
    // may copy or move into it.
    auto take = [&](const std::string& calDate, const std::string& label, std::string bytes) {
        for (const Candidate& c : chosen) {
            if (c.calDate == calDate) {
                return;  // a newer version of this calibration is taken already
            }
        }
        chosen.push_back({calDate, {label, calDate, std::move(bytes)}});
    };
    std::string current;
    // A deleted file is no error here; the drift is then made from the history alone.
    if (ReadCurrentFile(ref, current)) {
        CalListEntry header;
        ReadCalListHeader(current, header);
        char date[32] = "";
        // A header with year, month and day all zero counts as undated, so no "0000-00-00" is made
        // up. The zero padding matters: the text is compared with the dates of the versions and
        // sorted as text.
        if (header.CalYear != 0 || header.CalMonth != 0 || header.CalDay != 0) {
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", header.CalYear, header.CalMonth,
                          header.CalDay);
        }
        take(date, "current", current);
    }
    // A version whose kept bytes are gone or damaged is named, never left
    // out in silence: the drift would look complete without it.
    bool leftOut = false;
    for (const history::CalVersionRow& r : rows) {
        const std::string number = std::to_string(r.version.number);
        if (!r.version.bytesKept) {
            cx.Error("version " + number + " of " + NameToUtf8(ref.Path()) +
                     " was left out: its kept bytes are missing from the history");
            leftOut = true;
            continue;
        }
        std::string bytes;
        if (const platform::Result read = history::ReadVersionBytes(ref, r.version.hash, bytes);
            !read) {
            cx.Error("version " + number + " was left out: " + read.message);
            leftOut = true;
            continue;
        }
        // Reached after a successful read only. A damaged version therefore doesn't occupy its
        // date, and an older version of the same calibration can stand in for it.
        take(r.calDate, number, std::move(bytes));
    }
    // Versions left out do not stop the report: the drift of the others is written, and the exit
    // status says that it is incomplete.
    const int done = leftOut ? kExitError : kExitClean;
    // Also reached when there are versions but none of them could be read; the reasons are in
    // `err` by then.
    if (chosen.empty()) {
        cx.Error("no calibration file and no history of " + model + " " + serial + " in " +
                 cx.calibrationDir);
        return kExitError;
    }
    // Puts the versions in order of calibration, oldest first, as DriftOf gets them. Dates written
    // year first sort correctly as text, and `take` has made sure that no two are equal.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Candidate& a, const Candidate& b) { return a.calDate < b.calDate; });
    std::vector<history::DriftVersion> versions;
    for (Candidate& c : chosen) {
        // Moves the file bytes out, so `chosen` must not be used after this loop.
        versions.push_back(std::move(c.version));
    }
    std::vector<history::DriftSeries> drift;
    if (const platform::Result r = history::DriftOf(model, versions, drift); !r) {
        cx.Error(r.message);
        return kExitError;
    }
    if (format == Format::Json) {
        QJsonArray series;
        for (const history::DriftSeries& s : drift) {
            QJsonArray values;
            for (const history::DriftValue& v : s.values) {
                QJsonObject value{{"version", Q(v.label)},
                                  {"calibrationDate", Q(v.calDate)},
                                  {"cell", Q(Latin1ToUtf8(v.cell))}};
                // A cell that gave no number stays in the series with its text in "cell" but
                // without "value". The table and CSV leave such a cell out altogether.
                if (v.value) {
                    value.insert("value", *v.value);
                }
                if (v.changePerYear) {
                    value.insert("changePerYear", *v.changePerYear);
                }
                values.append(value);
            }
            series.append(QJsonObject{
                {"page",
                 Q(Latin1ToUtf8(s.pageName.empty() ? std::to_string(s.page + 1) : s.pageName))},
                {"point", Q(Latin1ToUtf8(s.point))},
                {"quantity", Q(Latin1ToUtf8(s.quantity))},
                {"unit", Q(Latin1ToUtf8(s.unit))},
                {"values", values}});
        }
        WriteJson(
            QJsonObject{
                {"model", Q(model)}, {"file", Q(NameToUtf8(ref.Shown()))}, {"series", series}},
            cx.out);
        return done;
    }
    Rows table;
    table.push_back(format == Format::Csv
                        ? std::vector<std::string>{"page", "point", "quantity", "version",
                                                   "calibration date", "value", "unit",
                                                   "change per year"}
                        : std::vector<std::string>{"PAGE", "POINT", "QUANTITY", "VERSION",
                                                   "CAL DATE", "VALUE", "CHANGE/YEAR"});
    for (const history::DriftSeries& s : drift) {
        const std::string page =
            Shown(s.pageName.empty() ? std::to_string(s.page + 1) : s.pageName, format);
        for (const history::DriftValue& v : s.values) {
            if (!v.value) {
                continue;
            }
            const std::string change = v.changePerYear ? Signed(*v.changePerYear) : "";
            if (format == Format::Csv) {
                table.push_back({page, Shown(s.point, format), Shown(s.quantity, format), v.label,
                                 v.calDate, Plain(*v.value), Shown(s.unit, format), change});
            } else {
                // The blank belongs to the unit, so the same piece serves both columns: "10.02 dB"
                // and "+0.0012 dB/year", or "10.02" and "+0.0012/year" without a unit. An unset
                // change stays an empty cell, without a lone "/year".
                const std::string unit = s.unit.empty() ? "" : " " + Shown(s.unit, format);
                table.push_back({page, Shown(s.point, format), Shown(s.quantity, format), v.label,
                                 v.calDate, Plain(*v.value) + unit,
                                 change.empty() ? "" : change + unit + "/year"});
            }
        }
    }
    WriteRows(cx, table, format);
    return done;
}

}  // namespace cli
