// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The first step of both calibration editors: the data object for the model,
// filled from a listed calibration file or from the model's defaults for new
// data, and the editor's context (model, entry, folder, what was loaded),
// made here once and handed down to every later step. Nothing is shown here;
// the window tells the user what `what` and `reason` say.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "platform/Result.h"
#include "store/CalStore.h"
#include "store/SaveGuard.h"

namespace caldata {
struct ModelInfo;
}

namespace editors {

// What an open editor works on, fixed when it opens.
struct EditorContext {
    // The model table's entry of the model edited (never nullptr once opened).
    const caldata::ModelInfo* model = nullptr;
    // The file as the listing showed it; nothing for new data.
    std::optional<CalListEntry> entry;
    // The model's folder in the calibration data directory: where OK saves.
    std::string modelFolder;
    // The file read and what it was just before it was read, for the OK
    // step's check that no one has written it since; an empty path for new
    // data.
    store::LoadedFile loaded;

    // True when an existing file is edited (its serial number is then fixed).
    bool Existing() const { return entry.has_value(); }
    // The file opened; "" for new data.
    const std::string& Path() const { return loaded.path; }
    // The file OK writes for that serial number: the model folder and "SN"
    // with the serial number's last five characters; the file opened, by its
    // own name, when that is the serial number's file (a name in Latin-1
    // bytes or with "sn" stays that file).
    std::string SaveFileName(const std::string& serial) const;
    std::string SavePath(const std::string& serial) const;
};

// The single-table editor loads an existing file as it stands; the tabbed
// editor reads it over the model's defaults (pages the file lacks keep them).
enum class LoadOrder { FileOnly, DefaultsThenFile };

struct OpenedCalData {
    // nullptr: the window must not open.
    std::unique_ptr<cifCaldata> data;
    // Set whenever `data` is.
    EditorContext context;
    // What the user must be told: why the window does not open (data is
    // nullptr) or what is missing from a window that still opens. `what` is
    // empty when all went well; `reason` then holds nothing either.
    std::string what;
    platform::Result reason;
};

// `entry` is a file of the model's listing, or nullptr for new data. The
// model folder is the model's folder in `calibrationDir`.
OpenedCalData OpenCalData(const std::string& model, const CalListEntry* entry,
                          const std::string& calibrationDir, LoadOrder order);

// The same for `index`: kNewCalData or a position in `listing`, in the
// calibration data directory of the program (gCalibrationDir).
OpenedCalData OpenCalData(const std::string& model, int index,
                          const std::vector<CalListEntry>& listing, LoadOrder order);

}  // namespace editors
