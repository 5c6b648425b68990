// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/ui/Messages.h"

namespace messages {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;

// Builds message texts and shows them through platform::ShowMessage, where every box here ends.
// The notices offer only OK and drop the answer; their overloads taking a Result join text and
// reason with Lines. AskYesNo and AskOkCancel compare the answer with the one accepting button, so
// anything else counts as a refusal, while Ask returns the answer itself.
std::string Lines(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        if (part.empty()) {
            continue;
        }
        // The break goes in front of a part, and only once there is text, so empty parts leave no
        // blank line: {"a", "", "b"} gives "a\r\nb".
        if (!text.empty()) {
            text += kLineBreak;
        }
        text += part;
    }
    return text;
}

void Inform(QWidget* owner, const std::string& text, const std::string& title) {
    platform::ShowMessage(owner, text, title, MsgButtons::Ok, MsgIcon::Information);
}

void Warn(QWidget* owner, const std::string& text, const std::string& title) {
    platform::ShowMessage(owner, text, title, MsgButtons::Ok, MsgIcon::Exclamation);
}

void Fail(QWidget* owner, const std::string& text, const std::string& title) {
    platform::ShowMessage(owner, text, title, MsgButtons::Ok, MsgIcon::Critical);
}

void Warn(QWidget* owner, const std::string& what, const platform::Result& failed,
          const std::string& title) {
    // Two strings after the owner select the plain overload, not this one again.
    Warn(owner, Lines({what, failed.message}), title);
}

void Fail(QWidget* owner, const std::string& what, const platform::Result& failed,
          const std::string& title) {
    Fail(owner, Lines({what, failed.message}), title);
}

bool AskYesNo(QWidget* owner, const std::string& question, const std::string& title) {
    return platform::ShowMessage(owner, question, title, MsgButtons::YesNo, MsgIcon::Exclamation,
                                 MsgDefault::Second) == MsgAnswer::Yes;
}

bool AskOkCancel(QWidget* owner, const std::string& question, MsgIcon icon,
                 const std::string& title) {
    return platform::ShowMessage(owner, question, title, MsgButtons::OkCancel, icon,
                                 MsgDefault::Second) == MsgAnswer::Ok;
}

MsgAnswer Ask(QWidget* owner, const std::string& question, MsgButtons buttons, MsgIcon icon,
              MsgDefault defaultButton, const std::string& title) {
    return platform::ShowMessage(owner, question, title, buttons, icon, defaultButton);
}

}  // namespace messages
