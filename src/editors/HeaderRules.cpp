/*
 * Checks header text before it is used: one function reads a signed 16-bit whole number, the other
 * tells whether a serial number can give a file name.
 */
#include "editors/HeaderRules.h"

#include <charconv>

#include "app/CalStore.h"
#include "app/CommonString.h"
#include "platform/Path.h"

namespace editors {

std::optional<std::int16_t> WholeNumber(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    std::string_view digits = trimmed;
    // std::from_chars takes a leading minus but no plus, so one plus is removed first.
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
    // Text left over after the digits ("12a", "1.5") refuses the whole entry; 40000 fits an int
    // but not the result.
    if (ec != std::errc() || end != last || value < INT16_MIN || value > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

bool SerialGivesFileName(std::string_view serial) {
    // Only the last five characters count: "1234567" is judged by "34567".
    const std::string tail(serial.size() > 5 ? serial.substr(serial.size() - 5) : serial);
    if (tail.find('.') != std::string::npos) {
        return false;
    }
    return tail.empty() || platform::IsSafeFileName(tail);
}

}  // namespace editors
