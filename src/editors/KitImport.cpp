// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/KitImport.h"

#include <string_view>
#include <utility>

#include "common/Dates.h"
#include "common/Text.h"
#include "history/HistoryStore.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"
#include "store/HeaderRules.h"

namespace kitimport {

std::string DialogCaption(const std::string& kitModel) {
    return "Choice " + kitModel + " Calibration Data File from Folder";
}

platform::Result TargetName(const std::string& chosenFile, std::string& name,
                            std::string* serialNumber) {
    std::string bytes;
    if (platform::Result r = platform::ReadFileBytes(chosenFile, bytes); !r) {
        return platform::Result::Fail("The kit data file could not be read.\r\n" + r.message);
    }
    // The target name comes from the serial number as the listing reads it,
    // so the file is stored under the name of the serial the list shows. The
    // listing passes over a file whose first item holds a line break: copied
    // in, it would never be shown, and it would replace a listed file of the
    // same name unseen.
    CalListEntry header;
    int items = 0;
    if (!ReadCalListHeader(bytes, header, &items)) {
        return platform::Result::Fail("The file " + chosenFile +
                                      " is not a calibration data file (its first line holds a "
                                      "line break), so it was not imported.");
    }
    if (items < 2) {
        return platform::Result::Fail("The file " + chosenFile +
                                      " holds no serial number (fewer than two lines), so it "
                                      "was not imported.");
    }
    const std::string serial = header.SerialNumber;
    // An empty serial number would give the file "SN", listed with an empty
    // serial number that can be neither chosen, edited nor deleted.
    if (serial.empty()) {
        return platform::Result::Fail("The file " + chosenFile +
                                      " holds no serial number (its second line is empty), so it "
                                      "was not imported.");
    }
    // The editors' rule: a plain file name without a dot (an extension would
    // keep the listing from showing the file).
    if (!store::SerialGivesFileName(serial)) {
        return platform::Result::Fail("The serial number \"" + serial + "\" in the file " +
                                      chosenFile +
                                      " cannot be used in a file name, so the file was not "
                                      "imported.");
    }
    name = CalFileName(serial);
    if (serialNumber != nullptr) {
        *serialNumber = serial;
    }
    return platform::Result::Ok();
}

platform::Result ImportKitFile(const std::string& chosenFile, const std::string& modelFolder,
                               std::string* copiedTo) {
    std::string name;
    if (platform::Result r = TargetName(chosenFile, name); !r) {
        return r;
    }
    const std::string target = platform::JoinPath(modelFolder, name);
    // Copied byte for byte, the file it replaces kept in the history first.
    std::string bytes;
    platform::Result r = platform::ReadFileBytes(chosenFile, bytes);
    if (r) {
        r = history::ReplaceKeeping(history::RefInSubfolder(modelFolder, name), bytes,
                                    history::Action::Import);
    }
    if (!r) {
        return platform::Result::Fail("The kit data file could not be copied to " + target +
                                      ".\r\n" + r.message);
    }
    if (copiedTo != nullptr) {
        *copiedTo = target;
    }
    return platform::Result::Ok();
}

}  // namespace kitimport
