// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The message boxes the editors show, as the scripted dialogs record them.

#include <string>

#include "platform/ui/UserDialogs.h"
#include "store/Globals.h"

namespace testsupport {

// A note under the program's title with an OK button.
inline platform::MessageRequest Info(const std::string& text) {
    return {text, kAppTitle, platform::MsgButtons::Ok, platform::MsgIcon::Information,
            platform::MsgDefault::First};
}

// A warning question under the program's title: Yes or No, No the default.
inline platform::MessageRequest Question(const std::string& text) {
    return {text, kAppTitle, platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation,
            platform::MsgDefault::Second};
}

}  // namespace testsupport
