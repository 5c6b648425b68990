// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Rules the editors apply at OK to what the user typed, without any window:
// the files hold 8-bit (Latin-1) text, serial numbers name files, and a date
// must be one the calendar has. Each refusal comes with the message that says
// what is wrong; an empty message means the text passes.

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

// The first character of a UTF-8 text that Latin-1 cannot hold (as UTF-8),
// or "" when every character fits.
std::string FirstCharOutsideLatin1(std::string_view utf8);

// The refusal of a field (named as its label reads) whose UTF-8 text holds a
// character Latin-1 cannot hold; "" when it holds none. `files` names the
// files the field is written to.
std::string Latin1Refusal(std::string_view field, std::string_view utf8,
                          std::string_view files = "calibration files");

// The refusal of a field (named as its label reads) whose text holds a line
// break or another control character (a paste brings them): written into its
// line it would split it, and the rest would be read as a line of its own.
// "" when it holds none. `file` names the file the line is written to.
std::string ControlCharacterRefusal(std::string_view field, std::string_view text,
                                    std::string_view file = "calibration file");

// What is wrong with an 8-bit serial number as the name of its calibration
// file ("SN" + its last five characters): a dot (the file would get an
// extension and never be listed) or a character no file name may hold. ""
// when the serial number names a listed file.
std::string SerialFileNameRefusal(std::string_view serial);

// True for a date the calendar has: a year the files' four digits can hold
// (1 to 9999), one of the month names "JAN" to "DEC", and a day of that month.
bool DateExists(std::int16_t year, std::string_view month, std::int16_t day);
// The refusal of the date `which` ("Calibration Date") when it does not exist.
std::string DateRefusal(std::string_view which, std::int16_t year, std::string_view month,
                        std::int16_t day);

}  // namespace store
