// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A benchmark's own set-up must succeed, or what it measures means nothing:
// a failed step ends the run with the reason.

#include <cstdio>
#include <cstdlib>

#include "platform/Result.h"

inline void Need(const platform::Result& r) {
    if (!r) {
        std::fprintf(stderr, "bench set-up failed: %s\n", r.message.c_str());
        std::abort();
    }
}
