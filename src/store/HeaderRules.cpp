// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/HeaderRules.h"

#include <charconv>

#include "common/Dates.h"
#include "common/Text.h"
#include "store/CalStore.h"
#include "store/FieldRules.h"

namespace store {

std::optional<std::int16_t> WholeNumber(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    std::string_view digits = trimmed;
    // from_chars accepts a leading minus but no plus, so a single plus is taken off first: "+12"
    // is read as "12".
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() == '+') {
        return std::nullopt;
    }
    int value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The parse must reach the end, so "12a" gives nothing although 12 was read. 40000 fits the
    // int but is refused by the 16-bit limits before the cast could change it.
    if (ec != std::errc() || end != last || value < INT16_MIN || value > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

bool SerialGivesFileName(std::string_view serial) {
    // One rule: the refusal at OK says what is wrong, this only whether.
    return SerialFileNameRefusal(serial).empty();
}

}  // namespace store
