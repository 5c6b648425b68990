// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A success or a failure with the reason, handed back by every operation that
// touches the disk. The core never shows anything; the windows show `message`.

#include <string>
#include <utility>

namespace platform {

struct [[nodiscard]] Result {
    bool ok = true;
    std::string message;  // what failed and why, for the user; empty on success

    static Result Ok() { return {}; }
    static Result Fail(std::string why) { return Result{false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace platform
