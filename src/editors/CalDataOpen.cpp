#include "editors/CalDataOpen.h"

namespace editors {

OpenedCalData OpenCalData(const std::string& model, int index,
                          const std::vector<CalListEntry>& listing, LoadOrder order) {
    OpenedCalData opened;
    std::unique_ptr<cifCaldata> data = CreateCalData(model);
    if (!data) {
        opened.what = "No calibration data editor for the model " + model;
        return opened;
    }
    if (index == kNewCalData) {
        // Without its defaults the user can still enter the points by hand.
        if (platform::Result defaults = data->SetInitialDefaultData(); !defaults) {
            opened.what = "The default calibration points could not be read.";
            opened.reason = std::move(defaults);
        }
        opened.data = std::move(data);
        return opened;
    }
    if (index < 0 || static_cast<size_t>(index) >= listing.size()) {
        opened.what = "The calibration data to open is not in the list";
        return opened;
    }
    if (order == LoadOrder::DefaultsThenFile) {
        // A missing template only leaves the pages the file lacks empty.
        static_cast<void>(data->SetInitialDefaultData());
    }
    const std::string& path = listing[static_cast<size_t>(index)].Path;
    // Stamped first: a write between the stamp and the read shows as a
    // change at OK rather than going unseen.
    store::LoadedFile stamp = store::RememberLoad(path);
    platform::Result loaded = data->LoadCalibrationDataFromFile(path);
    if (!loaded) {
        opened.what = "The calibration data could not be read.";
        opened.reason = std::move(loaded);
        return opened;
    }
    opened.data = std::move(data);
    opened.existing = true;
    opened.loaded = std::move(stamp);
    return opened;
}

}  // namespace editors
