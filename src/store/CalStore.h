// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The calibration data store: one folder per model under the calibration data
// directory, one file "SN" + the last five characters of the serial number per
// instrument. The listings fill the shared table gCalList; windows name a
// calibration file to each other by its index in that table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CalListEntry {
    std::string Path;  // model folder + separator + file name
    std::string ModelNumber;
    std::string SerialNumber;
    std::string CalibrationNumber;
    std::int16_t CalYear = 0;
    std::int16_t CalMonth = 0;
    std::int16_t CalDay = 0;
    std::int16_t DueYear = 0;
    std::int16_t DueMonth = 0;
    std::int16_t DueDay = 0;
    std::string Comment;
    std::string Option;  // "001" when the older header marks option 001
};

// Index markers handed between windows in place of a gCalList index. They are
// negative so no listing, however long, can produce them.
inline constexpr int kNewCalData = -1;       // the editors: start new data
inline constexpr int kCancelledChoice = -2;  // the pick dialog: nothing chosen
inline constexpr int kNotListed = -3;        // a serial number not in the listing

// The listing of one model folder's calibration files, in listing order. It
// holds every file of the last listing (no fixed limit).
extern std::vector<CalListEntry> gCalList;

// The extension-less entries of `folder`, in listing order (at most 256): the
// name in upper case for a folder with something in it, "*" for an empty
// folder or a file. A folder with nothing gives the single entry "*".
bool ListSubFolders(const std::string& folder, std::vector<std::string>& names);

// A file named like a calibration file that the listing passed over, and why
// ("no read permission", "it is a named pipe", see platform::PassedOver).
struct UnlistedFile {
    std::string Path;  // model folder + separator + file name
    std::string Reason;
};

// The calibration files of one model folder with their header fields, in
// listing order; touches no global. Entries whose name cannot be read as a
// file (a pipe, a device, no rights, too large) and files whose older-form
// first line holds a line break are not listed, and are added to `unlisted`
// with the reason when it is given (folders are not files and are left out
// silently); a file that ends inside its header is listed with the fields it
// has. An empty folder text gives no entries.
std::vector<CalListEntry> ListCalFiles(const std::string& modelFolder,
                                       std::vector<UnlistedFile>* unlisted = nullptr);

// "<path> was passed over: <reason>", the line every report of an unlisted
// file gives.
std::string UnlistedText(const UnlistedFile& file);

// The entry ListCalFiles gives for the one calibration file `path`, read
// again now; nothing when it cannot be read as a file or the listing passes
// over it. For a window that shows a file found earlier and opens it later.
std::optional<CalListEntry> ListCalFile(const std::string& path);

// Fills gCalList with ListCalFiles(modelFolder) and returns the count; -1 for
// an empty folder text (gCalList is then left as it was).
int ListSerialFiles(const std::string& modelFolder);

// Reads from a calibration file's bytes (its start is enough) the header
// fields the listing shows, into `entry` (Path is left alone). False when the
// listing passes over such a file: its first item is of the older form and
// holds a line break. "#" header lines are read whole; the older form (first
// line not starting with "#") is read by items, each ending at a comma or at
// the line end. Fields hold no line break and end at a NUL. `items` gets the
// number of header items the file holds (up to six, or three in the older
// form).
bool ReadCalListHeader(std::string_view bytes, CalListEntry& entry, int* items = nullptr);

// The first gCalList index whose SerialNumber equals `serial` exactly, or
// kNotListed (never taken for one of the markers above).
int FindCalListIndex(const std::string& serial);

// The folder of `model` under `calibrationDir`: the folder whose name equals
// the model number ignoring letter case (a folder made by hand as "pw20a" is
// the PW20A folder, as it is on a Windows volume), else calibrationDir +
// separator + model. The first such folder in listing order wins.
std::string ModelFolderPath(const std::string& calibrationDir, const std::string& model);

// "SN" + the last five characters of the serial number (the whole serial when
// it is shorter), as a file name in the host's encoding: serials are 8-bit
// texts, so "12\xe945" gives "SN12\xc3\xa945" on a UTF-8 host.
std::string CalFileName(const std::string& serial);

// Whether the file named `fileName` (its bytes) is the calibration file of
// `serial`: "SN" ("Sn" and "sn" too, as the listing takes them) and the
// serial number's last five characters, in the host's encoding as
// CalFileName gives them or as the serial number's own 8-bit bytes (a folder
// copied from a Windows share).
bool IsCalFileOf(std::string_view fileName, const std::string& serial);
