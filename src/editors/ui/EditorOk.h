#pragma once
// The OK step of the calibration editors: commit a running cell edit, check
// the header fields, store them and the table into the data object, save.

#include <functional>
#include <string>

class QWidget;
class CalHeaderPanel;
class CellEditor;
class cifCaldata;

// Saves the data object to `path`. A failure is shown to the user (critical
// icon, the reason on the second line) and gives false; the file is then
// unchanged.
bool SaveCalDataFile(QWidget* owner, cifCaldata& data, const std::string& path);

// `storeTable` hands the grid (and whatever else of the current page) to the
// data object. True when saved (the window may close); false leaves the window
// open with every edit.
bool RunEditorOk(QWidget* owner, CellEditor& cells, const CalHeaderPanel& header, cifCaldata& data,
                 const std::function<void()>& storeTable);
