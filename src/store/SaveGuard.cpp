// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/SaveGuard.h"

#include "common/Text.h"
#include "platform/Path.h"
#include "store/CalStore.h"

namespace store {

LoadedFile RememberLoad(const std::string& path) {
    return LoadedFile{path, platform::StampFile(path)};
}

bool ChangedSinceLoad(const LoadedFile& loaded, const std::string& target) {
    // The stamp describes the loaded path only, so a save under another name gives false here. The
    // paths are compared as text, without resolving different spellings of one file.
    if (loaded.path.empty() || loaded.path != target) {
        return false;
    }
    // The target is stamped anew on each call, so the answer holds for the moment of asking.
    return platform::ContentsDiffer(loaded.stamp, platform::StampFile(target));
}

std::optional<std::string> OtherSerialIn(const std::string& modelFolder,
                                         const std::string& fileName, const std::string& serial) {
    const std::string target = platform::JoinPath(modelFolder, fileName);
    for (const CalListEntry& entry : ListCalFiles(modelFolder)) {
        // The match is on the full path text, so the same modelFolder goes to the listing and to
        // JoinPath.
        if (entry.Path != target) {
            continue;
        }
        // A file without a serial number names no other instrument.
        const std::string existing = TrimBlanks(entry.SerialNumber);
        // Both sides are trimmed, so "12345 " and "12345" count as the same instrument.
        if (existing.empty() || existing == TrimBlanks(serial)) {
            return std::nullopt;
        }
        // Trimming serves the comparison only: the caller gets the serial number as the listing
        // gives it.
        return entry.SerialNumber;
    }
    return std::nullopt;
}

std::string ChangedSinceLoadQuestion(const std::string& target) {
    return "The file " + target +
           " has been changed or removed by someone else since it was opened here.\r\n"
           "Replace it with the data of this window?";
}

std::string OtherSerialQuestion(const std::string& target, const std::string& existingSerial,
                                const std::string& serial) {
    return "The file " + target + " holds the calibration data of the serial number " +
           existingSerial + ".\r\nReplace it with the data of the serial number " + serial + "?";
}

}  // namespace store
