// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Paths are built by appending the host's separator and a name. This is the one
// place that knows the separator.

#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// folder + separator + name. The folder is taken as given (no separator is
// added when it already ends with one, so "/" + "x" gives "/x").
std::string JoinPath(std::string_view folder, std::string_view name);
// The same into `out`, reusing the room it has.
void JoinPathInto(std::string& out, std::string_view folder, std::string_view name);

// True when the text can be used as one file name inside a folder: not empty,
// not "." or "..", and free of path separators and characters the file systems
// we run on refuse (control characters, and on every host the Windows set
// < > : " / \ | ? * so files stay portable).
bool IsSafeFileName(std::string_view name);

// A file name made from an 8-bit text of the files (a serial number, Latin-1),
// in the host's file-name encoding (UTF-8 on Linux). ASCII stays as it is.
std::string HostFileName(std::string_view text);

}  // namespace platform
