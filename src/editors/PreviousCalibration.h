// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The calibration an open file replaced, for the editors' plot to draw as a
// second, lighter curve: from the store's history of replaced files, the
// newest kept version whose bytes differ from the file opened. A file without
// history (new data, a file never replaced) has none, and the plot draws only
// the table being edited.
//
//   std::unique_ptr<cifCaldata> before = editors::LoadPreviousCalibration(context);
//   if (before) { ... before->GetCalData(page, grid) ... }

#include <memory>

#include "caldata/cifCaldata.h"
#include "editors/CalDataOpen.h"

namespace editors {

// The previous calibration of the file the editor opened, read by the
// model's own reader; nullptr when there is none.
std::unique_ptr<cifCaldata> LoadPreviousCalibration(const EditorContext& context);

}  // namespace editors
