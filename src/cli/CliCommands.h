#pragma once
// The commands of vantrel-cli. Each one reads the calibration data (and for
// "due" the station data) without ever writing into the data folders, puts
// its report into `out` and one line per error into `err`, and returns the
// program's exit status.

#include <string>

#include "platform/Clock.h"

namespace cli {

// Exit status: nothing to report, something to report (due or overdue rows,
// check findings), an error.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFound = 1;
inline constexpr int kExitError = 2;

enum class Format { Table, Csv, Json };

struct Context {
    std::string calibrationDir;
    std::string stationDir;
    platform::CalendarDate today;
    std::string out;
    std::string err;

    void Error(const std::string& line) { err += "vantrel-cli: " + line + "\n"; }
};

int Due(Context& cx, int withinDays, Format format);
// An empty model lists the models.
int List(Context& cx, const std::string& model);
int Show(Context& cx, const std::string& model, const std::string& serial, Format format);
// An empty model checks every model, an empty serial every file of the model.
int Check(Context& cx, const std::string& model, const std::string& serial);

}  // namespace cli
