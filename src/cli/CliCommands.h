// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The commands of vantrel-cli. Each one reads the calibration data (and for
// "due" the station data) without ever writing into the data folders, puts
// its report into `out` and one line per error into `err`, and returns the
// program's exit status.

#include <string>

#include "caldata/TableCheck.h"
#include "overview/ReportText.h"
#include "platform/Clock.h"

namespace cli {

// Exit status: nothing to report, something to report (due or overdue rows,
// check findings), an error.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFound = 1;
inline constexpr int kExitError = 2;

enum class Format { Table, Csv, Json, Ics };

struct Context {
    std::string calibrationDir;
    std::string stationDir;
    // Whether the station data directory was named on the command line (one
    // taken from the settings file may simply not exist on this machine).
    bool stationDirGiven = false;
    platform::CalendarDate today;
    std::string out;
    std::string err;

    // Lines for the terminal: a control character of a name is shown escaped.
    void Error(const std::string& line) { err += "vantrel-cli: " + TerminalText(line) + "\n"; }
    void Note(const std::string& line) { err += "vantrel-cli: note: " + TerminalText(line) + "\n"; }
};

// `needsAction`: only overdue and due-soon rows, nothing at all (not even the
// heading) when there are none.
int Due(Context& cx, int withinDays, Format format, bool needsAction = false);
// An empty model lists the models.
int List(Context& cx, const std::string& model, Format format = Format::Table);
int Show(Context& cx, const std::string& model, const std::string& serial, Format format);
// An empty model checks every model, an empty serial every file of the model.
int Check(Context& cx, const std::string& model, const std::string& serial,
          const CheckLimits& limits = {});

// The value a power meter takes from a power sensor's or attenuator's table
// at a frequency ("2.45 GHz", "2450 MHz", "2450000000"): linear between the
// two neighbouring points, the stored value at a point, the end value outside
// the table. `setting` picks an attenuator's setting (in dB; empty when not
// given, allowed only when the table has one setting). Exit status 1 when the
// frequency lies outside the table.
int Value(Context& cx, const std::string& model, const std::string& serial,
          const std::string& frequency, const std::string& setting, Format format);

// The station records against the calibration files (see StationLinks.h):
// one line per finding, "<record>: <what>"; exit status 1 when any is found.
int CheckStations(Context& cx);

}  // namespace cli
