// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The OK step of the calibration editors: commit a running cell edit, check
// the header fields, store them and the table into the data object, save.

#include <functional>
#include <string>

#include "editors/CalDataOpen.h"
#include "store/SaveGuard.h"

class QWidget;
class CalHeaderPanel;
class CellEditor;
class cifCaldata;

// Saves the data object to `path`. A failure is shown to the user (critical
// icon, the reason on the second line) and gives false; the file is then
// unchanged.
bool SaveCalDataFile(QWidget* owner, cifCaldata& data, const std::string& path);

// The file written is the context's model folder and the serial number's file
// name. Before it is replaced the user is asked (Yes replaces, No keeps the
// window with every edit and writes nothing) when it is the file the context
// loaded and someone has written it since, and when it holds another serial
// number's data.
//
// `storeTable` hands the grid (and whatever else of the current page) to the
// data object. True when saved (the window may close); false leaves the window
// open with every edit.
bool RunEditorOk(QWidget* owner, CellEditor& cells, const CalHeaderPanel& header, cifCaldata& data,
                 const editors::EditorContext& context, const std::function<void()>& storeTable);

// The questions of the OK step for the file `target` (modelFolder /
// fileName): false when the user answered No.
bool ConfirmReplace(QWidget* owner, const store::LoadedFile& loaded, const std::string& modelFolder,
                    const std::string& fileName, const std::string& serial);
