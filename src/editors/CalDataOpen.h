#pragma once
// The first step of both calibration editors: the data object for the model,
// filled from an entry of the listing the window was given, or from the
// model's defaults for new data. Nothing is shown here; the window tells the
// user what `problem` says.

#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "platform/Result.h"
#include "store/CalStore.h"
#include "store/SaveGuard.h"

namespace editors {

// The single-table editor loads an existing file as it stands; the tabbed
// editor reads it over the model's defaults (pages the file lacks keep them).
enum class LoadOrder { FileOnly, DefaultsThenFile };

struct OpenedCalData {
    // nullptr: the window must not open.
    std::unique_ptr<cifCaldata> data;
    // True when `data` holds an existing file (the serial number is then fixed).
    bool existing = false;
    // What the user must be told: why the window does not open (data is
    // nullptr) or what is missing from a window that still opens. `what` is
    // empty when all went well; `reason` then holds nothing either.
    std::string what;
    platform::Result reason;
    // The file read and what it was just before it was read (for the OK
    // step's check that no one has written it since); an empty path for new
    // data.
    store::LoadedFile loaded;
};

// `index` is kNewCalData or a position in `listing`.
OpenedCalData OpenCalData(const std::string& model, int index,
                          const std::vector<CalListEntry>& listing, LoadOrder order);

}  // namespace editors
