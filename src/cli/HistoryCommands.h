// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The history commands of vantrel-cli: the kept versions of a calibration
// file or a station record, the point-by-point comparison of two versions,
// and the drift of each point over the calibrations. They only read.

#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "history/Compare.h"

namespace cli {

// The versions of MODEL SERIAL's calibration file, or with `station` given,
// of that station's record `model` (its file name).
int History(Context& cx, const std::string& model, const std::string& serial,
            const std::string& station, Format format);

// `versions`: none (the file against its previous version), one (that
// version against the file) or two (the first against the second). A version
// is a number as `history` lists it, "current" for the file, or the start of
// its SHA-256 (at least 6 digits). Exit status 1 when a point has En > 1 or a
// difference beyond the limit.
int Diff(Context& cx, const std::string& model, const std::string& serial,
         const std::vector<std::string>& versions, const history::CompareLimits& limits,
         Format format);

// Per point, the value at every calibration (the newest version of each
// calibration date, the file last) with the change per year.
int Drift(Context& cx, const std::string& model, const std::string& serial, Format format);

}  // namespace cli
