// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PW20A calibration file of 51 points, the most the model holds, as the
// program writes it (CR LF).

#include <string>
#include <vector>

#include "common/NumberFormat.h"
#include "platform/TextFile.h"

namespace bench {

// Builds the whole file in memory, header lines first, then one "*" row per point and the end
// line, and returns it as a single string without touching the disk.
inline std::string Pw20aFile() {
    std::vector<std::string> lines = {"#MODEL_NO : PW20A",
                                      "#SER_NO   : 2702A12345",
                                      "#CAL_DATE : 20050112",
                                      "#CAL_NO   : C-0815",
                                      "#DUE_DATE : 20060112",
                                      "#COMMENT  : bench",
                                      "!",
                                      "!"};
    for (int i = 0; i < 51; ++i) {
        // Runs from 50 at i = 0 to 25050 at i = 50, while the second column falls from 100 to 90.
        const std::string f = FormatMask(50.0 + 500.0 * i, "####0.00");
        const std::string v = FormatMask(100.0 - 0.2 * i, "##0.0");
        // Right-aligns both columns; the size checks keep the unsigned subtraction from wrapping
        // when a text is wider than its column.
        lines.push_back("*" + std::string(f.size() < 8 ? 8 - f.size() : 0, ' ') + f + ":    " +
                        std::string(v.size() < 5 ? 5 - v.size() : 0, ' ') + v +
                        "     :    0.0    :     0.0    :    0.0    :     0.0  ");
    }
    lines.push_back("!End");
    return platform::JoinCrLf(lines);
}

}  // namespace bench
