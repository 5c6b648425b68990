// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/WorkAreas.h"

#include <utility>

#include "editors/ui/frmCalibrationMain.h"
#include "station/ui/frmStationMain.h"

namespace {

// Opens each work area through its override if one is set, and otherwise builds the real window on
// the stack and runs it until it closes. The two overrides are independent globals that start
// empty, so replacing one opener leaves the other work area with its real window.
WorkAreaOpener gStationListOverride;
WorkAreaOpener gCalibrationMenuOverride;

// The station list (frmStationMain), shown modally over `owner`.
void ShowStationList(QWidget* owner) {
    frmStationMain stations(owner);
    stations.exec();
}

// The calibration data menu (frmCalibrationMain), shown modally over `owner`.
void ShowCalibrationMenu(QWidget* owner) {
    frmCalibrationMain menu(owner);
    menu.exec();
}

}  // namespace

void OpenStationList(QWidget* owner) {
    if (gStationListOverride) {
        gStationListOverride(owner);
        return;
    }
    ShowStationList(owner);
}

void OpenCalibrationMenu(QWidget* owner) {
    if (gCalibrationMenuOverride) {
        gCalibrationMenuOverride(owner);
        return;
    }
    ShowCalibrationMenu(owner);
}

// Both overrides are assigned on each call, so passing one opener and one empty function also
// clears whatever was set before for the second.
void SetWorkAreaOpenersForTesting(WorkAreaOpener stationList, WorkAreaOpener calibrationMenu) {
    gStationListOverride = std::move(stationList);
    gCalibrationMenuOverride = std::move(calibrationMenu);
}
