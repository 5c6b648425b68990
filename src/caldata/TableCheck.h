#pragma once
// Checks a technician runs on a calibration file before it goes to the
// stations: points out of order or repeated, a power sensor table without its
// 50 MHz reference row or with a factor outside (0, 200] %, a cell that is not
// a number where the page wants one, dates that cannot exist and a due date
// not after the calibration date.
//
// The tables are checked as the editors show them: page by page through the
// data object's grid exchange.

#include <string>
#include <string_view>
#include <vector>

class cifCaldata;

struct CheckFinding {
    // "header", "page 1" or "page 2 (CS302A), row 3": pages and rows counted
    // from 1 as the editors show them.
    std::string where;
    std::string text;
};

// The header dates as the listing reads them (month as its number).
std::vector<CheckFinding> CheckHeaderDates(int calYear, int calMonth, int calDay, int dueYear,
                                           int dueMonth, int dueDay);

// Every page of a loaded data object of `model` ("PW20A", ...). The capacitor
// sets' reader turns every cell into a formatted number (a text that is none
// reads as 0), so for them the cells are also checked as the file holds them:
// pass the file's bytes.
std::vector<CheckFinding> CheckTables(cifCaldata& data, std::string_view model,
                                      std::string_view fileBytes = {});

// The number in a cell's text: blanks around it allowed and, with
// `withUnit`, one of the tables' units after it ("1.00001pF", "5 ppm",
// "10.001  mohm") and the resistor set's "Ls/" or "Cp/" before it; nothing
// else. False for an empty cell and for anything that is not such a number.
bool CellNumber(std::string_view cell, double& value, bool withUnit = true);
