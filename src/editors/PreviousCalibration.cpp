// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PreviousCalibration.h"

#include <optional>
#include <string>

#include "caldata/Models.h"
#include "history/CalHistory.h"
#include "history/HistoryStore.h"
#include "platform/FileSystem.h"

namespace editors {

namespace {

// The version the history kept before the file as it is on disk now (the
// file the editor opened), read by the model's own reader on its own: pages
// the old file lacks stay empty rather than showing the model's defaults.
std::unique_ptr<cifCaldata> FromHistory(const EditorContext& context) {
    std::string shown;
    if (context.model == nullptr || !platform::ReadFileBytes(context.Path(), shown)) {
        return nullptr;
    }
    const std::optional<std::string> before =
        history::PreviousVersionBytes(history::CalFileRefOf(context.Path()), shown);
    if (!before) {
        return nullptr;
    }
    std::unique_ptr<cifCaldata> data = CreateCalData(context.model->number);
    if (data) {
        data->LoadCalibrationDataFromBytes(*before);
    }
    return data;
}

}  // namespace

std::unique_ptr<cifCaldata> LoadPreviousCalibration(const EditorContext& context) {
    return context.Existing() ? FromHistory(context) : nullptr;
}

}  // namespace editors
