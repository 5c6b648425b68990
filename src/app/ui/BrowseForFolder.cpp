/*
 * Hands the folder choice to the platform's dialogs and passes the answer through TrimAtNull.
 */
#include "app/ui/BrowseForFolder.h"

#include "app/CommonString.h"
#include "platform/ui/UserDialogs.h"

std::string BrowseForFolder(QWidget* owner, const std::string& /*current*/,
                            const std::string& prompt) {
    return TrimAtNull(platform::Dialogs().BrowseForFolder(owner, prompt));
}
