// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Checks a technician runs on a calibration file before it goes to the
// stations: points out of order or repeated, a power sensor table without its
// 50 MHz reference row or with a factor outside (0, 200] %, a cell that is not
// a number where the page wants one, dates that cannot exist and a due date
// not after the calibration date, and a power sensor or attenuator table
// whose straight-line interpolation is off by more than a limit where the
// curve bends (a point is missing there).
//
// The tables are checked as the editors show them: page by page through the
// data object's grid exchange.

#include <string>
#include <string_view>
#include <vector>

#include "caldata/Interpolation.h"

class CalGrid;
class cifCaldata;

struct CheckFinding {
    // "header", "page 1" or "page 2 (CS302A), row 3": pages and rows counted
    // from 1 as the editors show them.
    std::string where;
    std::string text;
    // The cell the finding is about, for the editors to select: the page
    // (from 0, -1 for the header), the grid row (0: the page as a whole) and
    // the column (-1: the row as a whole).
    int page = -1;
    int row = 0;
    int col = -1;
};

// How far the interpolation between two points may be off before the check
// asks for one more point: percentage points of calibration factor for the
// power sensors, dB for the attenuators.
struct CheckLimits {
    double factorPoints = caldata::kDefaultFactorLimit;
    double decibels = caldata::kDefaultAttenuationLimit;
};

// The header dates as the listing reads them (month as its number).
std::vector<CheckFinding> CheckHeaderDates(int calYear, int calMonth, int calDay, int dueYear,
                                           int dueMonth, int dueDay);

// Every page of a loaded data object of `model` ("PW20A", ...). The capacitor
// sets' reader turns every cell into a formatted number (a text that is none
// reads as 0), so for them the cells are also checked as the file holds them:
// pass the file's bytes.
std::vector<CheckFinding> CheckTables(cifCaldata& data, std::string_view model,
                                      std::string_view fileBytes = {},
                                      const CheckLimits& limits = {});

// The checks of one page as a grid shows it (row 0 the headings): what the
// editors run on the table being edited. `page` counts from 0.
std::vector<CheckFinding> CheckPage(const CalGrid& grid, std::string_view model, int page,
                                    const std::string& pageName, const CheckLimits& limits = {});

// The number in a cell's text: blanks around it allowed and, with
// `withUnit`, one of the tables' units after it ("1.00001pF", "5 ppm",
// "10.001  mohm") and the resistor set's "Ls/" or "Cp/" before it; nothing
// else. False for an empty cell and for anything that is not such a number.
bool CellNumber(std::string_view cell, double& value, bool withUnit = true);
