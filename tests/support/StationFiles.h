// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Station record files as the stations' software writes them, for tests that
// read station folders.

#include <string>

#include "support/TempDir.h"

namespace testsupport {

// A station record of an instrument on GP-IB address 13 whose other fields
// are empty; `due` is the "CAL DUE DATE" text as it stands ("1 JUN 2024").
inline std::string StationRecordFile(const std::string& model, const std::string& serial,
                                     const std::string& due) {
    return CrLf({"MODEL NUMBER " + model, "SERIAL NUMBER " + serial, "ADDRESS TYPE GP-IB",
                 "ADDRESS 13", "STATION ", "OPTIONS ", "AVAILABILITY ", "CAL DUE DATE " + due,
                 "ASSET ", "TRACE ", "COMMENT ", "CAL DATA "});
}

}  // namespace testsupport
