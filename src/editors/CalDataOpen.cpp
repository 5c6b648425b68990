// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/CalDataOpen.h"

#include "caldata/Models.h"
#include "platform/Path.h"
#include "store/Globals.h"

namespace editors {

// Opens calibration data for an editor and works out which file a later save goes to. The overload
// taking an index checks it and turns it into an entry pointer; the other one builds the data
// object and the context. Both are moved into the result only at the successful ends, so a failed
// open returns with null data. The entry and folder kept in the context are what the save name is
// later decided from.
std::string EditorContext::SaveFileName(const std::string& serial) const {
    if (entry.has_value()) {
        const std::string& opened = entry->Path;
        const size_t slash = opened.find_last_of('/');
        const std::string name = slash == std::string::npos ? opened : opened.substr(slash + 1);
        // Both tests are needed: the first makes sure the bare name, put back into the model
        // folder, is the very file opened, the second that it belongs to this serial number. If
        // either fails, as after a changed serial number, the standard name is used.
        if (platform::JoinPath(modelFolder, name) == opened && IsCalFileOf(name, serial)) {
            return name;
        }
    }
    return CalFileName(serial);
}

std::string EditorContext::SavePath(const std::string& serial) const {
    return platform::JoinPath(modelFolder, SaveFileName(serial));
}

OpenedCalData OpenCalData(const std::string& model, const CalListEntry* entry,
                          const std::string& calibrationDir, LoadOrder order) {
    OpenedCalData opened;
    const caldata::ModelInfo* info = caldata::FindModel(model);
    std::unique_ptr<cifCaldata> data = CreateCalData(model);
    if (info == nullptr || !data) {
        opened.what = "No calibration data editor for the model " + model;
        return opened;
    }
    EditorContext context;
    context.model = info;
    context.modelFolder = ModelFolderPath(calibrationDir, model);
    if (entry == nullptr) {
        // Without its defaults the user can still enter the points by hand.
        if (platform::Result defaults = data->SetInitialDefaultData(); !defaults) {
            opened.what = "The default calibration points could not be read.";
            opened.reason = std::move(defaults);
        }
        opened.data = std::move(data);
        opened.context = std::move(context);
        return opened;
    }
    if (order == LoadOrder::DefaultsThenFile) {
        // A missing template only leaves the pages the file lacks empty.
        static_cast<void>(data->SetInitialDefaultData());
    }
    // Stamped first: a write between the stamp and the read shows as a
    // change at OK rather than going unseen.
    store::LoadedFile stamp = store::RememberLoad(entry->Path);
    platform::Result loaded = data->LoadCalibrationDataFromFile(entry->Path);
    if (!loaded) {
        opened.what = "The calibration data could not be read.";
        opened.reason = std::move(loaded);
        return opened;
    }
    // Copied, so the context does not depend on the caller's listing staying alive.
    context.entry = *entry;
    context.loaded = std::move(stamp);
    opened.data = std::move(data);
    opened.context = std::move(context);
    return opened;
}

OpenedCalData OpenCalData(const std::string& model, int index,
                          const std::vector<CalListEntry>& listing, LoadOrder order) {
    // kNewCalData is let through first, as it is no position in the listing. With 3 entries, 0 to
    // 2 pass and 3 is refused.
    if (index != kNewCalData && (index < 0 || static_cast<size_t>(index) >= listing.size())) {
        OpenedCalData opened;
        // An unknown model is reported ahead of the bad index, in the same words as the other
        // overload uses.
        opened.what = caldata::FindModel(model) != nullptr && CreateCalData(model)
                          ? "The calibration data to open is not in the list"
                          : "No calibration data editor for the model " + model;
        return opened;
    }
    const CalListEntry* entry =
        index == kNewCalData ? nullptr : &listing[static_cast<size_t>(index)];
    return OpenCalData(model, entry, gCalibrationDir, order);
}

}  // namespace editors
