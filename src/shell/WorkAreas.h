// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The two work areas the main window's Start opens: the station list and the
// calibration data menu. Each is shown modally over `owner` and returns when it
// closes.
//
// The main window calls only these two functions. The windows themselves are
// hooked in inside WorkAreas.cpp (ShowStationList, ShowCalibrationMenu).
//
// Tests replace the openers to see which work area Start opened, without
// showing either window.

#include <functional>

class QWidget;

void OpenStationList(QWidget* owner);
void OpenCalibrationMenu(QWidget* owner);

using WorkAreaOpener = std::function<void(QWidget* owner)>;

// Replaces the openers until called again; an empty function restores the
// real window for that work area.
void SetWorkAreaOpenersForTesting(WorkAreaOpener stationList, WorkAreaOpener calibrationMenu);
