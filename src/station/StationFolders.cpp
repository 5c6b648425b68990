// SPDX-License-Identifier: GPL-3.0-or-later

#include "station/StationFolders.h"

#include "common/Dates.h"
#include "common/Text.h"
#include "history/HistoryStore.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

// Lists, creates, empties and deletes station folders and writes both kinds of index file.
// ListStationRecords ties the listing functions together: it takes names from ListStations, turns
// them into paths with StationFolderPath and loads what ListInstrumentFiles finds there. Making or
// deleting a station leaves the station index as it was, so a caller must write it anew with
// WriteStationIndex. Removals and index writes go through the history functions. No state is held
// here, so each listing reads the disk again.
std::vector<std::string> ListStations(const std::string& stationDir) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::ListFolder(stationDir)) {
        // The entry type is not tested, so a plain file without a dot passes too;
        // ListStationRecords therefore checks for a folder again.
        if (entry.name.find('.') == std::string::npos && entry.name != kIndexFileName) {
            names.push_back(entry.name);
        }
    }
    return names;
}

bool IsStationName(std::string_view name) {
    // Windows drops blanks at the end of a name: "INDEX " is the index file
    // there.
    std::string_view stem = name;
    while (!stem.empty() && stem.back() == ' ') {
        stem.remove_suffix(1);
    }
    // Only the index comparison uses the shortened stem: "Index  " becomes "INDEX" and is refused,
    // while the other two tests see the name with its blanks.
    return platform::IsSafeFileName(name) && name.find('.') == std::string_view::npos &&
           ToUpperAscii(stem) != kIndexFileName;
}

std::string StationFolderPath(const std::string& stationDir, const std::string& name) {
    return platform::JoinPath(stationDir, name);
}

platform::Result MakeStation(const std::string& stationDir, const std::string& name) {
    if (!IsStationName(name)) {
        return platform::Result::Fail("\"" + name + "\" cannot name a station folder.");
    }
    return platform::MakeFolder(StationFolderPath(stationDir, name));
}

platform::Result DeleteStation(const std::string& stationDir, const std::string& name) {
    // Less strict than IsStationName: a folder with a dot in its name, which ListStations never
    // shows, can still be deleted.
    if (!platform::IsSafeFileName(name)) {
        return platform::Result::Fail("\"" + name + "\" is not a station of " + stationDir + ".");
    }
    // The last version of every record and of the index is kept first.
    const std::string folder = StationFolderPath(stationDir, name);
    std::vector<history::FileRef> files;
    // A station folder that is a link goes alone: nothing behind it is ours.
    if (platform::IsFolder(folder) && !platform::IsLink(folder)) {
        for (const platform::DirEntry& entry : platform::ListFolder(folder)) {
            // Subfolders get no history entry; they only go to the trash along with the station
            // folder.
            if (entry.isFile) {
                files.push_back(history::FileRef{stationDir, name, entry.name});
            }
        }
    }
    // One move takes the whole folder, so a single callback serves the whole list of files. The
    // list is empty for a link or an empty folder.
    return history::RemoveKeeping(files, [&] { return platform::MoveToTrash(folder); });
}

std::vector<std::string> ListInstrumentFiles(const std::string& stationFolder) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::ListFolder(stationFolder)) {
        // Only regular files are records; a pipe or a device in the folder is not.
        if (entry.isFile && entry.name != kIndexFileName) {
            names.push_back(entry.name);
        }
    }
    return names;
}

platform::Result WriteStationIndex(const std::string& stationDir,
                                   const std::vector<std::string>& stations) {
    // The empty middle part stands where DeleteStation puts the station name, because this index
    // lies directly in the station directory.
    return history::ReplaceKeeping(history::FileRef{stationDir, "", kIndexFileName},
                                   platform::JoinCrLf(stations), history::Action::Save);
}

platform::Result WriteInstrumentIndex(const std::string& stationFolder,
                                      const std::vector<std::string>& instruments) {
    std::vector<std::string> lines = instruments;
    // Added to a copy, so the caller's list stays as it was. Instruments A and B give the lines A,
    // B, INDEX; an empty list still gives the line INDEX.
    lines.emplace_back(kIndexFileName);
    return history::ReplaceKeeping(history::RefInSubfolder(stationFolder, kIndexFileName),
                                   platform::JoinCrLf(lines), history::Action::Save);
}

platform::Result ClearStationFolder(const std::string& stationFolder) {
    platform::Result outcome;
    for (const platform::DirEntry& entry : platform::ListFolder(stationFolder)) {
        const std::string path = platform::JoinPath(stationFolder, entry.name);
        // A record or an index keeps its last version in the history.
        std::vector<history::FileRef> kept;
        if (entry.isFile) {
            kept.push_back(history::RefInSubfolder(stationFolder, entry.name));
        }
        platform::Result moved =
            history::RemoveKeeping(kept, [&] { return platform::MoveToTrash(path); });
        // Only the first failure is kept while the loop goes on: if the second and fourth entries
        // fail, the caller gets the second one's message.
        if (!moved && outcome) {
            outcome = std::move(moved);
        }
    }
    return outcome;
}

std::vector<StationRecordEntry> ListStationRecords(const std::string& stationDir) {
    std::vector<StationRecordEntry> out;
    for (const std::string& station : ListStations(stationDir)) {
        const std::string folder = StationFolderPath(stationDir, station);
        if (!platform::IsFolder(folder)) {
            continue;
        }
        for (const std::string& file : ListInstrumentFiles(folder)) {
            StationRecordEntry entry;
            entry.station = station;
            entry.fileName = file;
            entry.path = platform::JoinPath(folder, file);
            // A file that fails to load is still listed, with loaded false and its record fields
            // left empty.
            entry.loaded = LoadInstrumentRecord(entry.path, entry.record);
            // A day or year outside the 16-bit range, such as the year 40000, gives no date, and
            // due then keeps its zeros.
            if (const std::optional<RecordDate> due = RecordDueDate(entry.record)) {
                entry.due = *due;
            }
            out.push_back(std::move(entry));
        }
    }
    return out;
}
