// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Names of the cases of a parameterised suite, so that ctest and a failure
// name each case by what it tests ("due_today") instead of its bytes.
//
//   INSTANTIATE_TEST_SUITE_P(Dates, DaysLeftTest, ::testing::Values(...),
//                            testsupport::NameByField<&DaysCase::name>());

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

// A description as a case name: letters and digits kept, every other run of
// characters one "_", none at either end; "Empty" for a description without
// a letter or digit.
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool gap = false;
    for (const char c : description) {
        const bool kept =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) {
            name += '_';
        }
        gap = false;
        name += c;
    }
    return name.empty() ? "Empty" : name;
}

// The name generator of a suite whose cases carry their description in the
// field `Field` (a text).
template <auto Field>
struct NameByField {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.*Field);
    }
};

}  // namespace testsupport
