#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The short help F1 shows for a window: the window's part of the README's
// "The windows" list ("- **Calibration data menu**: ..."), as plain text. The
// README is installed beside the template files (share/vantrel/README.md,
// in the build beside the program), so the help always says what the README
// says.

#include <string>
#include <string_view>

// The part of `readme` (Markdown) for the window named `window`: the list
// entry that starts "- **<window>**", its lines joined, without the
// Markdown marks ("**", "`"), as "<window> ...: ..."; "" when there is none.
std::string HelpFromReadme(std::string_view readme, std::string_view window);

// HelpFromReadme over the installed README in 8-bit text (characters outside
// Latin-1 as "?"); when the README or the window's part cannot be found, a
// line that says where the README is.
std::string WindowHelpText(std::string_view window);
