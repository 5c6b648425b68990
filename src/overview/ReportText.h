// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Texts for reports that leave the program: CSV (RFC 4180), JSON strings and
// plain aligned tables, all in UTF-8. The files' own texts are 8-bit Latin-1
// and are converted on the way out.

#include <string>
#include <string_view>
#include <vector>

// Latin-1 bytes as UTF-8 (ASCII stays as it is).
std::string Latin1ToUtf8(std::string_view latin1);

// A file or folder name (host encoding) as UTF-8: a name that is valid UTF-8
// stays as it is; in one that is not, every byte that does not belong to a
// valid character is shown as "\xE9" (upper-case hex digits), so the text is
// always valid UTF-8 and still tells the bytes apart.
std::string NameToUtf8(std::string_view name);

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// One CSV field: quoted when it holds a comma, a double quote, a CR or an LF,
// with each double quote doubled.
std::string CsvField(std::string_view utf8);
// The fields joined by commas and ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// A JSON string literal: quoted, with quote, backslash and control characters
// escaped.
std::string JsonString(std::string_view utf8);

// A text for a terminal: every control character (C0 with tab and line
// break, DEL, and the C1 characters U+0080 to U+009F, which terminals take
// for escape sequences) shown as "\x1B", its code in upper-case hex digits;
// everything else as it is. HasControlCharacter says whether there is one.
std::string TerminalText(std::string_view utf8);
bool HasControlCharacter(std::string_view utf8);

// Rows (the first one the heading) as columns lined up by character count,
// two blanks between columns, no trailing blanks, each line ended by LF.
// The cells are shown as TerminalText gives them.
std::string AlignedTable(const std::vector<std::vector<std::string>>& rows);

// The number of characters of a UTF-8 text (bytes that do not start a
// character are not counted).
size_t Utf8Length(std::string_view utf8);
