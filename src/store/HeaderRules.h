// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Rules of the editors' header fields that need no window: the whole numbers
// of the year and day boxes and the serial numbers that give a usable file
// name. The kit import names its files by the same rule.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// The value of a box that must hold a whole number: digits with an optional
// sign and blanks around them, within the 16-bit range. Nothing otherwise.
std::optional<std::int16_t> WholeNumber(std::string_view text);

// Whether a serial number names a calibration file the listing shows:
// "SN" + its last five characters must be a plain file name of the model
// folder (no path separator, no character the file systems refuse) without a
// dot (a dot would give the file an extension, and the listing would never
// show it). An empty serial number gives "SN" and passes; the editors ask for
// a serial number before they ask this. True exactly when
// SerialFileNameRefusal (FieldRules) has nothing to say.
bool SerialGivesFileName(std::string_view serial);

}  // namespace store
