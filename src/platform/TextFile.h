// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Text files of the program: 8-bit text, every line ended by CR LF, written
// whole to a temporary file beside the target and then renamed over it, so a
// failed write never leaves a half-written file behind.
//
// A replacement goes through plain system calls (platform/FileOps.h), each
// result checked: a new temporary file of our own naming in the target's
// folder (O_EXCL), write until every byte is written, fsync, close, rename
// over the target, fsync of the folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

// What a replacement does when the file to be replaced is a link.
enum class LinkRule {
    // Refused: "<path> is a link, so it was not replaced." Always so inside
    // the data folders (platform/DataFolders.h).
    kRefuse,
    // Outside the data folders only (the settings file, a file the user
    // named): the file the link points to is replaced, the link stays.
    kFollow,
};

// Replaces the file at `path` with `bytes`. On failure the old file (if any) is
// byte-identical to what it was, the temporary file is gone and the result
// says why. The one exception is a folder that cannot be synced after the
// rename: the new contents are in place, and the result says so. The
// replacement keeps the old file's mode, and its owner and group where the
// system allows. Only a regular file is replaced, and only one this user may
// write: a file without write permission (marked read-only, even for root)
// is refused: "<path> is read-only, so it was not replaced." Inside the data
// folders nothing lands outside them (platform/DataFolders.h): a link in the
// file's place is refused, also one swapped in while the new contents are
// written. Temporary files of ours left in the folder by saves that never
// finished (older than an hour) are removed: those a listing of the folder
// met, and at the first replacement in a folder in this run, every one; no
// other replacement reads the folder.
Result ReplaceFileContents(std::string_view path, std::string_view bytes,
                           LinkRule links = LinkRule::kRefuse);

// Whether a file name is one of our temporary files
// (".vantrel-<name>-<six letters>.tmp").
bool IsOwnTempFileName(std::string_view name);

// Writes every line followed by CR LF, replacing the file as above.
Result SaveTextLines(std::string_view path, const std::vector<std::string>& lines,
                     LinkRule links = LinkRule::kRefuse);

// For the platform layer: the replacement above of the entry `name` of the
// folder open at `folderFd` (`readable`: opened for reading, so it can be
// synced); `shown` names it in messages and `folderPath` names the folder.
Result ReplaceFileAt(int folderFd, bool readable, const std::string& folderPath,
                     const std::string& name, const std::string& shown, std::string_view bytes);

// For the platform layer: a listing of `folder` met the temporary file
// `name` of ours; the next replacement in that folder removes it when stale.
void NoteOwnTempFile(std::string_view folder, std::string_view name);

// Joins lines, each followed by CR LF (what SaveTextLines writes).
std::string JoinCrLf(const std::vector<std::string>& lines);

// Reads a text item by item, the way the program's files are read: leading
// blanks are skipped; an item ends at a comma or at the end of the line; an
// item that begins with a double quote runs to the closing quote (line breaks
// included; without a closing quote, to the end of its line) and the rest of
// its field is skipped; an empty line gives an empty item. Lines end with LF
// or CR LF. The view reads text it does not own and hands out pieces of it.
class TextItemView {
public:
    explicit TextItemView(std::string_view text, size_t pos = 0) : text_(text), pos_(pos) {}

    // True when nothing is left to read.
    bool AtEnd() const { return pos_ >= text_.size(); }

    // How many bytes of the text have been read.
    size_t Position() const { return pos_; }

    // The next item (comma-separated).
    std::string_view ReadItem();

    // The next whole line as one item: like ReadItem, but a comma does not end
    // it. Used wherever values may hold commas.
    std::string_view ReadLine();

    // The rest of the current line exactly as it stands: no blanks skipped,
    // no quote or comma rule. Used where a file's lines are taken whole.
    std::string_view ReadRawLine();

    // The rest of the current line with its leading blanks skipped; a double
    // quote is an ordinary character. Calibration files are read this way, so
    // a stray quote in a hand-edited line cannot swallow the lines after it.
    std::string_view ReadTextLine();

private:
    std::string_view Read(bool stopAtComma);

    std::string_view text_;
    size_t pos_ = 0;
};

// The same reading over a text of its own, handing out copies.
class TextItemReader {
public:
    explicit TextItemReader(std::string bytes);

    bool AtEnd() const { return pos_ >= text_.size(); }
    size_t Position() const { return pos_; }
    // What is left to read.
    std::string_view Rest() const { return std::string_view(text_).substr(pos_); }
    std::string ReadItem();
    std::string ReadLine();
    std::string ReadRawLine();
    std::string ReadTextLine();
    // The same into `line`, reusing its room: no new text for every line.
    void ReadTextLine(std::string& line);
    // The same as a view into the reader's text, valid while the reader is.
    std::string_view ReadTextLineView();
    void ReadRawLine(std::string& line);

private:
    template <typename Read>
    std::string Take(Read read);

    std::string text_;
    size_t pos_ = 0;
};

// Opens a file and gives its reader; fails when the file cannot be read.
Result OpenTextReader(std::string_view path, TextItemReader& reader);

}  // namespace platform
