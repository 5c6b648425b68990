// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the windows check before they replace a calibration file, so no one's
// data is lost unasked: whether the file the editor loaded has been written
// by someone else since, and whether the file a save or an import would
// replace holds another instrument's data. The windows ask; these say when
// and with which words.

#include <optional>
#include <string>

#include "platform/FileStamp.h"

namespace store {

// The file an editor loaded and what it was at that moment. An empty path:
// new data, nothing was loaded.
struct LoadedFile {
    std::string path;
    platform::FileStamp stamp;
};

// Stamps `path` (before its data is read, so a write in between is seen).
LoadedFile RememberLoad(const std::string& path);

// True when `target` is the loaded file and its contents on disk are no
// longer those loaded (changed, or removed).
bool ChangedSinceLoad(const LoadedFile& loaded, const std::string& target);

// The serial number of the listed calibration file `fileName` in
// `modelFolder` when it differs from `serial` (blanks at either end not
// counted). Nothing when there is no such file, the listing does not show it,
// it holds no serial number, or it holds the same one.
std::optional<std::string> OtherSerialIn(const std::string& modelFolder,
                                         const std::string& fileName, const std::string& serial);

// The questions, to be asked with Yes and No (No as the default).
std::string ChangedSinceLoadQuestion(const std::string& target);
std::string OtherSerialQuestion(const std::string& target, const std::string& existingSerial,
                                const std::string& serial);

}  // namespace store
