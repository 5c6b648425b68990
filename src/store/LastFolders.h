#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The folders the file dialogs used last, so each one starts where the user
// left it: kept while the program runs and across runs in a small state file
// of its own, "folders" in platform::StateFolder() (the eleven-line settings
// file stays as it is). The file holds one line per dialog, "<key>=<folder>",
// CR LF; lines it does not know are kept.

#include <string>

enum class FolderUse {
    KitImport,  // the kit file dialog of the calibration data menu
    CsvExport,  // the CSV export of the calibration due overview
};

// The folder the dialog used last, in this run or an earlier one; "" when
// there is none or it is no longer a folder.
std::string LastFolder(FolderUse use);

// Notes the folder of a file the user chose in the dialog, for this run and
// in the state file. A state file that cannot be written costs only the
// next run's start folder: the run still keeps it.
void RememberFolder(FolderUse use, const std::string& folder);

// RememberFolder with the folder that holds `file`.
void RememberFolderOf(FolderUse use, const std::string& file);

// The state file's full name.
std::string LastFoldersFilePath();

// For tests: forgets what this run noted, so the state file is read again.
void ForgetLastFoldersForTests();
