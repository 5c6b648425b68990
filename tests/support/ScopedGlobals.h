// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Guards for the program's own globals a test changes: each sets its global
// for its lifetime and puts back what was there before, however the test
// ends, so a failed assertion never leaves the next test in a removed folder
// or with a listing of files that are gone. Assigning the global again while
// the guard lives is fine: the value before the guard still comes back.

#include <string>
#include <utility>
#include <vector>

#include "editors/PointEntry.h"
#include "store/CalStore.h"
#include "store/Globals.h"

namespace testsupport {

// Any global `T` set to `value` for the guard's lifetime.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& global, T value) : global_(global), saved_(std::move(global)) {
        global_ = std::move(value);
    }
    ~ScopedValue() { global_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& global_;
    T saved_;
};

// The two working folders the main window publishes (gCalibrationDir,
// gStationDir).
class ScopedDataFolders {
public:
    explicit ScopedDataFolders(std::string calibration = "", std::string station = "")
        : calibration_(gCalibrationDir, std::move(calibration)),
          station_(gStationDir, std::move(station)) {}

private:
    ScopedValue<std::string> calibration_;
    ScopedValue<std::string> station_;
};

// The shared listing the windows hand indexes into (gCalList), empty or as
// given.
class ScopedCalList {
public:
    explicit ScopedCalList(std::vector<CalListEntry> entries = {})
        : list_(gCalList, std::move(entries)) {}

private:
    ScopedValue<std::vector<CalListEntry>> list_;
};

// How the last point dialog closed (gPointDialogResult), empty at the start.
class ScopedPointDialogResult {
public:
    ScopedPointDialogResult() : result_(gPointDialogResult, std::string()) {}

private:
    ScopedValue<std::string> result_;
};

}  // namespace testsupport
