// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/ui/BrowseForFolder.h"

#include "common/Dates.h"
#include "common/Text.h"
#include "platform/ui/UserDialogs.h"

// Shows the platform's folder dialog over `owner` and returns its answer after it has passed
// through TrimAtNull.
std::string BrowseForFolder(QWidget* owner, const std::string& /*current*/,
                            const std::string& prompt) {
    return TrimAtNull(platform::Dialogs().BrowseForFolder(owner, prompt));
}
