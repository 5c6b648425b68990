// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: one calibration file reader (the model is chosen at build
// time by VANTREL_FUZZ_MODEL). Every input is loaded, saved and loaded again;
// a changed value or a save that is not a fixed point aborts the run. The
// input is read from its bytes, as a file is once it has been read.
//
//   cmake -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DVANTREL_BUILD_FUZZ=ON \
//         -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF
//   cmake --build build/fuzz --target fuzz_RS400A
//   build/fuzz/fuzz_RS400A -max_total_time=600 build/fuzz/fuzz/seeds/RS400A
//
// The seed folder holds the model's template and its file-format cases
// (tests/caldata/cases/); libFuzzer adds what it finds there.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "caldata/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;  // real files stay far below this
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string problem = roundtrip::Check(VANTREL_FUZZ_MODEL, bytes);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", VANTREL_FUZZ_MODEL, problem.c_str());
        std::abort();
    }
    return 0;
}
