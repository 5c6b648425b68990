// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The history of calibration files, as the editors, the menu and the
// command line use it: a calibration file is known by its model folder and
// its file name, and saved, restored or deleted keeping its earlier version.

#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "platform/Result.h"

class cifCaldata;

namespace history {

// The calibration file `fileName` of the model `model` in `calibrationDir`:
// the model's folder as ModelFolderPath finds it; when there is none (the
// folder went with its last file), the model's history folder, letter case
// ignored.
FileRef CalFileRef(const std::string& calibrationDir, const std::string& model,
                   const std::string& fileName);

// The file `path` (model folder / file name) as a history reference.
FileRef CalFileRefOf(const std::string& path);

// Saves the data object to `path` keeping the file's earlier version.
platform::Result SaveCalData(const cifCaldata& data, const std::string& path, Action action);

// A calibration file of a model folder that has a history, for the "History"
// choices: its file name, the serial number its newest bytes give, and
// whether the file still exists.
struct CalFileWithHistory {
    std::string fileName;
    std::string serialNumber;
    bool exists = false;
};
std::vector<CalFileWithHistory> CalFilesWithHistory(const std::string& calibrationDir,
                                                    const std::string& model);

// What a window shows of a kept calibration file version.
struct CalVersionRow {
    Version version;
    std::string serialNumber;
    std::string calibrationNumber;
    std::string calDate;  // "2024-05-01", "" when none
    std::string dueDate;
    std::string problem;  // why the kept bytes could not be read, "" when they were
};
// The kept versions of a calibration file, newest first, with the header
// fields of their bytes.
platform::Result ListCalVersions(const FileRef& ref, std::vector<CalVersionRow>& rows);

}  // namespace history
