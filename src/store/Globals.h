#pragma once
// Application-wide state: the two working folders and the program's title and
// version. The folders are set by the main window and only read elsewhere.

#include <string>

inline constexpr const char* kAppTitle = "Norvale Vantrel";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 61;

extern std::string gCalibrationDir;
extern std::string gStationDir;

// "A.02.61"
std::string VersionString();
// "Norvale Vantrel - A.02.61"
std::string AppCaption();
