#include "editors/PreviousCalibration.h"

#include <utility>

namespace editors {

namespace {

PreviousCalibrationSource& Source() {
    static PreviousCalibrationSource source;
    return source;
}

}  // namespace

std::unique_ptr<cifCaldata> LoadPreviousCalibration(const EditorContext& context) {
    if (!Source() || !context.Existing()) {
        return nullptr;
    }
    return Source()(context);
}

void SetPreviousCalibrationSource(PreviousCalibrationSource source) {
    Source() = std::move(source);
}

}  // namespace editors
