// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The settings file "vantrel.ini": the two working folders, remembered between
// runs. It is read once at start-up and written once when the main window
// closes. Eleven lines, CR LF:
//
//   ;
//   ;  Vantrel    Ini file
//   ;
//   [Vantrel]
//   SysRevision=A.02.61
//
//   [Calfactors]
//   Dir=<calibration data directory>
//
//   [Stations]
//   Dir=<station data directory>
//
// The reader goes by position only: line 8 is the calibration directory and
// line 11 the station directory, whatever the other lines say. Each line is
// read whole, so a folder whose name holds a comma comes back unchanged; a
// line that starts with a double quote ends at its closing quote or at its
// line end, so it cannot take the lines after it.

#include <string>

#include "platform/Result.h"

// The folder that holds the settings file (no separator added at the end).
std::string GetIniFilePath();

// The settings file's full name: GetIniFilePath() joined with "vantrel.ini".
std::string SettingsFilePath();

// The folders used when the settings file gives none: "c:\calfactors" and
// "c:\stations" on Windows, the folders calfactors and stations in the user's
// home folder elsewhere.
std::string DefaultCalibrationDir();
std::string DefaultStationDir();

// The settings file an administrator keeps for users who have none of their
// own: the first "vantrel.ini" of the system settings folders
// (platform::SystemSettingsFolders(), /etc/xdg unless $XDG_CONFIG_DIRS says
// otherwise) that exists; empty when there is none.
std::string SystemSettingsFilePath();

// Reads both folders from the settings file; a user without a settings file
// of their own (nothing of that name) reads the system one. Never fails: a
// missing or unreadable file, or one with fewer than eleven lines, gives both
// defaults; a line 8 or 11 of four characters or fewer gives that folder's
// default. The folders are given as the file holds them: "~/cal" stays
// "~/cal" (see ResolveFolderText).
void LoadSettings(std::string& calibrationDir, std::string& stationDir);

// Writes the eleven lines with the folders exactly as given (untrimmed),
// replacing the old file only once the whole file is written. A folder
// holding a line break is refused (it would shift the lines read back). The settings
// folder is created when it is missing (its parent must exist).
platform::Result SaveSettings(const std::string& calibrationDir, const std::string& stationDir);
