// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The folders the program was given for its data: the calibration data folder
// and the station folder. Others may write into them (shared folders), so no
// write, replacement, deletion or trash move of a path inside them may land
// outside them, whatever links someone planted there:
// - a file to be replaced that is a link is refused;
// - a folder on the way that is a link is followed only when the folder it
//   leads to lies inside the data folders;
// - the data folders themselves may be links (a share mounted elsewhere).
// Every folder on the way is opened relative to the one before it, and the
// entry worked on is reached from the open folder, so a link swapped in
// between a check and the work is met on the descriptor, not followed.
//
// A listing of a folder inside them shows a link only when it leads inside
// them too. Paths outside the data folders (the settings file, an export the
// user names) keep the host's usual rules.
//
// The store names the folders (store/Globals.h: gCalibrationDir and
// gStationDir are these two texts); an empty text is no data folder.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

struct DataFolderNames {
    std::string calibration;
    std::string station;
};

extern DataFolderNames gDataFolders;

// Whether `path` is spelled as one of the data folders or as a path inside
// one ("/data/cal/PW20A/SN12345" inside "/data/cal" or "/data/cal/").
bool IsInDataFolders(std::string_view path);

// An entry of a folder, reached for work on it: the folder open (`folder`,
// readable where the folder may be read, else for path use only) and the
// entry's name in it. Closes the folder when it goes.
class EntryPlace {
public:
    EntryPlace() = default;
    ~EntryPlace();
    EntryPlace(const EntryPlace&) = delete;
    EntryPlace& operator=(const EntryPlace&) = delete;

    int folder() const { return folder_; }
    bool readable() const { return readable_; }  // may be synced and read
    const std::string& name() const { return name_; }
    bool inDataFolders() const { return inData_; }

    // Opens the folder of `path` for work on its last name. Inside the data
    // folders every folder below the data folder is opened without following
    // a link, except a link that leads to a folder inside the data folders.
    // `undone` ends the refusals ("replaced", "moved to the trash"): "<folder>
    // is a link to a folder outside the data folders, so <path> was not
    // replaced." A missing folder gives "Cannot <verb> <path>: the folder
    // does not exist." with `verb` ("write", "move").
    Result Open(std::string_view path, std::string_view verb, std::string_view undone);

private:
    int folder_ = -1;
    bool readable_ = false;
    bool inData_ = false;
    std::string name_;
};

// Whether the folder open at `fd` lies inside one of the data folders (or is
// one): its parents are walked up to a data folder or to the root.
bool FolderIsInDataFolders(int fd);

// Whether the link at `linkPath` leads to a file or folder inside the data
// folders (the listing shows no other link inside them).
bool LinkLeadsIntoDataFolders(const std::string& linkPath);

}  // namespace platform
