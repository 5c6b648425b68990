// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Application-wide state: the two working folders and the program's title and
// version. The folders are set by the main window and only read elsewhere.
// They are the data folders of the platform layer (platform/DataFolders.h):
// nothing written, replaced, deleted or moved to the trash inside them lands
// outside them.

#include <string>

#include "platform/DataFolders.h"

inline constexpr const char* kAppTitle = "Norvale Vantrel";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 61;

inline std::string& gCalibrationDir = platform::gDataFolders.calibration;
inline std::string& gStationDir = platform::gDataFolders.station;

// "A.02.61"
std::string VersionString();
// "Norvale Vantrel - A.02.61"
std::string AppCaption();
