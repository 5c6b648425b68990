#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The search box of the calibration data menu: which listed files a typed
// text finds, for model folders of hundreds of instruments.

#include <string_view>

struct CalListEntry;

// True when `typed` (blanks around it ignored) is part of the entry's serial
// number, calibration number or comment, letters of either case alike
// (Latin-1, as the files hold them). An empty text finds every entry.
bool MatchesSearch(const CalListEntry& entry, std::string_view typed);
