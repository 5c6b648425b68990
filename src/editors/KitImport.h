// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Importing the data file of a performance-test kit (KT500A, KT500B): the file
// the user chose is copied unchanged into the kit's model folder, named "SN" +
// the last five characters of its second item (the kit's serial number).

#include <string>

#include "platform/Result.h"

namespace kitimport {

// The file chooser's filter list and caption for a kit model.
inline constexpr const char* kFilter = "Calibration Data(*.dat)|*.dat|All files(*.*)|*.*";
std::string DialogCaption(const std::string& kitModel);

// The name the file gets in its model folder. Fails with a message for the
// user when the file cannot be read, holds fewer than two items, would not be
// listed (its first line holds a line break), or when the serial number's
// last five characters would not make a plain file name of the folder (a path
// separator, a dot, a character the file system refuses).
// `serialNumber`, when given, gets the kit's serial number the name is made
// from.
platform::Result TargetName(const std::string& chosenFile, std::string& name,
                            std::string* serialNumber = nullptr);

// Copies `chosenFile` byte for byte to modelFolder / TargetName, replacing a
// file of that name without asking (its bytes kept in the history first). On failure nothing is
// copied, an old file of that name is left as it was, and the message says why. `copiedTo` gets the
// target's path on success.
platform::Result ImportKitFile(const std::string& chosenFile, const std::string& modelFolder,
                               std::string* copiedTo = nullptr);

}  // namespace kitimport
