#pragma once
// The calibration an open file replaced, for the editors' plot to draw as a
// second, lighter curve. It comes from the store's history of replaced files;
// until that history is kept there is none, and the plot draws only the
// table being edited.
//
//   std::unique_ptr<cifCaldata> before = editors::LoadPreviousCalibration(context);
//   if (before) { ... before->GetCalData(page, grid) ... }

#include <functional>
#include <memory>

#include "caldata/cifCaldata.h"
#include "editors/CalDataOpen.h"

namespace editors {

// Gives the data object of the version the open file replaced, read through
// the model's own reader; nullptr when there is none (new data, a file
// without history).
using PreviousCalibrationSource =
    std::function<std::unique_ptr<cifCaldata>(const EditorContext& context)>;

// The previous calibration of the file the editor opened, from the source
// installed (none by default).
std::unique_ptr<cifCaldata> LoadPreviousCalibration(const EditorContext& context);

// Installs the source of previous calibrations (the history of replaced
// files, or a test's); an empty function restores the default, which gives
// none.
void SetPreviousCalibrationSource(PreviousCalibrationSource source);

}  // namespace editors
