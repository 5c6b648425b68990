// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// SHA-256 of bytes, as 64 lower-case hexadecimal digits: the name under which
// the history stores a file's bytes, and what it records of a version.

#include <string>
#include <string_view>

namespace platform {

std::string Sha256Hex(std::string_view bytes);

// Whether a text is such a name (64 digits 0-9 a-f).
bool IsSha256Hex(std::string_view text);

}  // namespace platform
