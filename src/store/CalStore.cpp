// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/CalStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/Dates.h"
#include "common/Text.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

std::vector<CalListEntry> gCalList;

namespace {

constexpr size_t kMaxSubFolders = 256;
// How much of a file the listing reads first; enough for the header of every
// file the program writes.
constexpr size_t kHeaderBytes = 1024;

// A name with no extension: no dot anywhere (this also leaves out "." and "..").
bool HasNoExtension(std::string_view name) {
    return name.find('.') == std::string_view::npos;
}

// Calibration files are named "SN", "Sn" or "sn" followed by the serial's end;
// "sN" is not one of ours.
bool IsCalFileName(std::string_view name) {
    return name.size() >= 2 &&
           (name.substr(0, 2) == "SN" || name.substr(0, 2) == "Sn" || name.substr(0, 2) == "sn");
}

// Characters [first, first + count) of a text, as far as it has them.
std::string_view Mid(std::string_view text, size_t first, size_t count) {
    if (first >= text.size()) {
        return {};
    }
    return text.substr(first, count);
}

std::string_view Right(std::string_view text, size_t count) {
    return count >= text.size() ? text : text.substr(text.size() - count);
}

// "20050112": year from the first four characters, month from characters 5 and
// 6, day from the last two.
void SplitHeaderDate(std::string_view value, std::int16_t& year, std::int16_t& month,
                     std::int16_t& day) {
    const DateParts parts = DecodeHeaderDate(value);
    year = parts.year;
    month = parts.month;
    day = parts.day;
}

bool HasLineBreak(std::string_view text) {
    // Fields are short: one plain pass (find_first_of would look every
    // character up in the set by a call of its own).
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

// A field as the listing shows it: cut at a NUL, line breaks as blanks (a
// lone CR inside a line, or one a quoted item carried over), blanks trimmed,
// so no listed text can break a line it is written into.
// A text with its blanks (and line breaks) trimmed, still as it stands.
std::string_view TrimmedBlanks(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Sets `field` to the trimmed field as the listing shows it.
void AssignListed(std::string& field, std::string_view trimmed) {
    field.assign(trimmed);
    if (HasLineBreak(trimmed)) {
        for (char& c : field) {
            if (c == '\r' || c == '\n') {
                c = ' ';
            }
        }
    }
}

std::string ListedField(std::string_view text) {
    std::string field;
    AssignListed(field, TrimmedBlanks(text.substr(0, text.find('\0'))));
    return field;
}

// The value of a header line: the text after its first colon (the whole line
// when it has none), cut at a NUL as the loader cuts it, trimmed.
std::string_view HeaderValue(std::string_view line, bool mayHoldNul = true) {
    if (mayHoldNul) {
        line = line.substr(0, line.find('\0'));
    }
    const size_t colon = line.find(':');
    return TrimmedBlanks(colon == std::string_view::npos ? line : line.substr(colon + 1));
}

// A header date from its trimmed value, as the listing shows the value.
void ReadHeaderDate(std::string_view trimmed, std::int16_t& year, std::int16_t& month,
                    std::int16_t& day) {
    if (HasLineBreak(trimmed)) {
        SplitHeaderDate(ListedField(trimmed), year, month, day);
    } else {
        SplitHeaderDate(trimmed, year, month, day);
    }
}

// Reads the header of one calibration file into `entry`. False when the file is
// not a calibration file (an older-form first item holding a line break). A
// file that ends before all header lines keeps what it had: the fields it does
// not reach stay empty. `items` counts the header items the file has.
bool ReadListEntry(platform::TextItemView& reader, CalListEntry& entry, int& items,
                   bool mayHoldNul = true) {
    items = 0;
    // The "#" header lines are read whole, a double quote being an ordinary
    // character (as the loader reads them), so a value may hold commas.
    platform::TextItemView peek = reader;
    const std::string_view firstLine = peek.ReadTextLine();
    if (!firstLine.empty() && firstLine[0] == '#') {
        reader = peek;
        AssignListed(entry.ModelNumber, HeaderValue(firstLine, mayHoldNul));
        items = 1;
        for (int item = 2; item <= 6 && !reader.AtEnd(); ++item) {
            const std::string_view value = HeaderValue(reader.ReadTextLine(), mayHoldNul);
            items = item;
            switch (item) {
                case 2:
                    AssignListed(entry.SerialNumber, value);
                    break;
                case 3:
                    ReadHeaderDate(value, entry.CalYear, entry.CalMonth, entry.CalDay);
                    break;
                case 4:
                    AssignListed(entry.CalibrationNumber, value);
                    break;
                case 5:
                    ReadHeaderDate(value, entry.DueYear, entry.DueMonth, entry.DueDay);
                    break;
                default:
                    AssignListed(entry.Comment, value);
                    break;
            }
        }
        return true;
    }

    // Older form (kit files of other software): items ending at a comma or
    // at the line end, a quoted item running to its closing quote: model,
    // serial number, date as 15MAR2001.
    const std::string_view first = reader.ReadItem();
    if (HasLineBreak(first)) {
        return false;
    }
    items = 1;
    std::string model = ListedField(first);
    if (model.compare(0, 2, "QX") == 0) {
        model = TrimBlanks(std::string_view(model).substr(2));
    }
    if (model.size() >= 6 && model.compare(model.size() - 6, 6, "Opt001") == 0) {
        model = TrimBlanks(std::string_view(model).substr(0, 6));
        entry.Option = "001";
    }
    entry.ModelNumber = model;
    if (reader.AtEnd()) {
        return true;
    }
    entry.SerialNumber = ListedField(reader.ReadItem());
    items = 2;
    if (reader.AtEnd()) {
        return true;
    }
    const std::string_view date = reader.ReadItem();
    items = 3;
    entry.CalDay = DatePart(Mid(date, 0, 2));
    entry.CalMonth = GetMonthNumber(Mid(date, 2, 3));
    entry.CalYear = DatePart(Right(date, 4));
    // The older files carry no due date: it is one year after calibration.
    entry.DueYear = entry.CalYear < 32767 ? static_cast<std::int16_t>(entry.CalYear + 1) : 0;
    entry.DueMonth = entry.CalMonth;
    entry.DueDay = entry.CalDay;
    return true;
}

}  // namespace

bool ListSubFolders(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    for (const platform::DirEntry& e : platform::ListFolder(folder)) {
        if (names.size() >= kMaxSubFolders) {
            break;
        }
        if (!HasNoExtension(e.name)) {
            continue;
        }
        // A file, or a folder with nothing in it, is shown as "*" (left out).
        // Only the first entry of a model folder is looked at.
        const bool hasContents =
            e.isFolder && platform::FolderHasEntries(platform::JoinPath(folder, e.name));
        names.push_back(hasContents ? ToUpperAscii(e.name) : std::string("*"));
    }
    if (names.empty()) {
        names.emplace_back("*");
    }
    return true;
}

namespace {

// Empties an entry for another file, keeping the room its texts have.
void Reset(CalListEntry& entry) {
    for (std::string* text : {&entry.Path, &entry.ModelNumber, &entry.SerialNumber,
                              &entry.CalibrationNumber, &entry.Comment, &entry.Option}) {
        text->clear();
    }
    entry.CalYear = entry.CalMonth = entry.CalDay = 0;
    entry.DueYear = entry.DueMonth = entry.DueDay = 0;
}

// ListCalFiles into `list`, whose entries are reused: a listing made again
// (the menu lists a model folder at every click) fills the texts it has.
void ListCalFilesInto(const std::string& modelFolder, std::vector<CalListEntry>& list,
                      std::vector<UnlistedFile>* unlisted) {
    size_t used = 0;  // entries of `list` holding a listed file
    const auto pass = [&](const std::string& name, std::string reason) {
        if (unlisted != nullptr) {
            unlisted->push_back({platform::JoinPath(modelFolder, name), std::move(reason)});
        }
    };
    // Only regular files are read, and of them only the start: the header
    // lines stand within the first few hundred bytes of every file. A name
    // that cannot be read as a file (a pipe, a device, no rights, too large)
    // is not listed: no window could open it.
    std::vector<platform::PassedOver> passed;
    size_t entries = 0;  // of the folder: room for the list
    const size_t first = unlisted != nullptr ? unlisted->size() : 0;
    platform::ReadFolderFileStarts(
        modelFolder, kHeaderBytes,
        [](const platform::DirEntry& e) { return HasNoExtension(e.name) && IsCalFileName(e.name); },
        [&](const platform::DirEntry& e, std::string_view bytes, bool whole) {
            if (list.capacity() < entries) {
                list.reserve(entries);
            }
            // Read into the next place of the list; a file not listed leaves
            // it for the next one.
            if (used == list.size()) {
                list.emplace_back();
            } else {
                Reset(list[used]);
            }
            CalListEntry& entry = list[used];
            platform::JoinPathInto(entry.Path, modelFolder, e.name);
            platform::TextItemView reader(bytes);
            int items = 0;
            // One look for a NUL in what was read spares one in every line.
            const bool nul = std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
            bool listed = ReadListEntry(reader, entry, items, nul);
            if (!whole && reader.Position() >= bytes.size()) {
                // The header runs past what was read (very long values): read
                // the whole file, within the size limit, and take it again.
                std::string all;
                if (const platform::Result read = platform::ReadFileBytes(entry.Path, all); !read) {
                    pass(e.name, "it cannot be read (" + read.message + ")");
                    return;
                }
                Reset(entry);
                platform::JoinPathInto(entry.Path, modelFolder, e.name);
                platform::TextItemView again(all);
                listed = ReadListEntry(again, entry, items);
            }
            if (listed) {
                ++used;
            } else {
                pass(e.name, "its first line is not a calibration file header");
            }
        },
        unlisted != nullptr ? &passed : nullptr, &entries);
    list.resize(used);
    if (unlisted != nullptr) {
        // In listing order with those the header reading passed over.
        for (platform::PassedOver& p : passed) {
            unlisted->push_back({platform::JoinPath(modelFolder, p.name), std::move(p.reason)});
        }
        std::stable_sort(unlisted->begin() + static_cast<std::ptrdiff_t>(first), unlisted->end(),
                         [](const UnlistedFile& a, const UnlistedFile& b) {
                             return platform::NtfsNameLess(a.Path, b.Path);
                         });
    }
}

}  // namespace

std::vector<CalListEntry> ListCalFiles(const std::string& modelFolder,
                                       std::vector<UnlistedFile>* unlisted) {
    std::vector<CalListEntry> list;
    if (!modelFolder.empty()) {
        ListCalFilesInto(modelFolder, list, unlisted);
    }
    return list;
}

std::optional<CalListEntry> ListCalFile(const std::string& path) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        return std::nullopt;
    }
    CalListEntry entry;
    entry.Path = path;
    platform::TextItemView reader(bytes);
    int items = 0;
    if (!ReadListEntry(reader, entry, items)) {
        return std::nullopt;
    }
    return entry;
}

std::string UnlistedText(const UnlistedFile& file) {
    return file.Path + " was passed over: " + file.Reason;
}

int ListSerialFiles(const std::string& modelFolder) {
    if (modelFolder.empty()) {
        return -1;
    }
    ListCalFilesInto(modelFolder, gCalList, nullptr);
    return static_cast<int>(gCalList.size());
}

bool ReadCalListHeader(std::string_view bytes, CalListEntry& entry, int* items) {
    platform::TextItemView reader(bytes);
    int count = 0;
    const bool listed = ReadListEntry(reader, entry, count);
    if (items != nullptr) {
        *items = count;
    }
    return listed;
}

int FindCalListIndex(const std::string& serial) {
    for (size_t i = 0; i < gCalList.size(); ++i) {
        if (gCalList[i].SerialNumber == serial) {
            return static_cast<int>(i);
        }
    }
    return kNotListed;
}

std::string ModelFolderPath(const std::string& calibrationDir, const std::string& model) {
    const std::string wanted = ToUpperAscii(model);
    for (const platform::DirEntry& e : platform::ListFolder(calibrationDir)) {
        if (e.isFolder && ToUpperAscii(e.name) == wanted) {
            return platform::JoinPath(calibrationDir, e.name);
        }
    }
    return platform::JoinPath(calibrationDir, model);
}

std::string CalFileName(const std::string& serial) {
    return platform::HostFileName("SN" + std::string(Right(serial, 5)));
}

bool IsCalFileOf(std::string_view fileName, const std::string& serial) {
    if (!IsCalFileName(fileName)) {
        return false;
    }
    const std::string_view end = fileName.substr(2);
    const std::string_view last = Right(serial, 5);
    return end == last || end == std::string_view(CalFileName(serial)).substr(2);
}
