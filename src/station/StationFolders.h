// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The station data directory: one folder per station (its name is the station
// name), one record file per instrument in a station folder, and two index
// files the test stations' software reads (this program only writes them):
//
//   <station dir>/INDEX             the station names, one per line
//   <station dir>/<station>/INDEX   the instrument file names, one per line,
//                                   then a last line "INDEX"
//
// Every line ends with CR LF; an index replaces the old one only once it is
// complete. Names are in the host's file-name encoding.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "station/StationRecord.h"

// The name of both index files.
inline constexpr const char* kIndexFileName = "INDEX";

// The stations of the station data directory in listing order: every entry
// whose name has no extension (no dot), folders and files alike, except the
// index file "INDEX" (exact letter case). A missing folder gives none.
std::vector<std::string> ListStations(const std::string& stationDir);

// Whether a typed station name can become a folder of the station data
// directory: a plain file name (no path separator, not "." or "..", no control
// character or character the file systems refuse), without a dot (the
// station list would never show it), and not "INDEX" in any letter case and
// with any blanks after it (the folder would collide with the index file; a
// Windows share drops the blanks).
bool IsStationName(std::string_view name);

// Makes the folder of a new station, named exactly as typed (blanks kept). A
// name IsStationName refuses creates nothing.
platform::Result MakeStation(const std::string& stationDir, const std::string& name);

// Moves a station folder with everything in it to the trash.
platform::Result DeleteStation(const std::string& stationDir, const std::string& name);

// The station's folder: station dir + separator + name.
std::string StationFolderPath(const std::string& stationDir, const std::string& name);

// The instrument record files of a station folder in listing order: every
// regular file (no folder, pipe or device), with or without extension, except
// "INDEX" (exact letter case).
std::vector<std::string> ListInstrumentFiles(const std::string& stationFolder);

// Writes <station dir>/INDEX: the station names, one per line.
platform::Result WriteStationIndex(const std::string& stationDir,
                                   const std::vector<std::string>& stations);

// Writes <station folder>/INDEX: the instrument file names, one per line, and
// the last line "INDEX".
platform::Result WriteInstrumentIndex(const std::string& stationFolder,
                                      const std::vector<std::string>& instruments);

// Moves everything in a station folder (records, the index, anything else) to
// the trash; the folder itself stays. Fails, after trying every entry, when an
// entry could not be moved.
platform::Result ClearStationFolder(const std::string& stationFolder);

// One instrument record of one station, as ListStationRecords reads it.
struct StationRecordEntry {
    std::string station;   // the station (folder) name
    std::string fileName;  // the record file's name
    std::string path;      // its full path
    bool loaded = false;   // false for an empty or unreadable file
    InstrumentRecord record;
    RecordDate due;  // the due date as numbers (0 where the record has none)
};

// Every instrument record of every station under `stationDir`: stations in
// listing order (ListStations, folders only), records in listing order
// (ListInstrumentFiles), each read with LoadInstrumentRecord.
std::vector<StationRecordEntry> ListStationRecords(const std::string& stationDir);
