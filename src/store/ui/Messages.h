// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The message boxes of the windows: information, warnings and failures with
// an OK button, and the questions. Every box is captioned with the application
// title unless a title is given. Texts of more than one line break their lines
// with CR LF (kLineBreak), as every message of the program does.
//
//   messages::Inform(this, "No calibration data is selected.");
//   messages::Warn(this, "The calibration data could not be read.", loaded);
//   if (messages::AskYesNo(this, "Are you sure ...?")) { ... }

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "platform/ui/UserDialogs.h"
#include "store/Globals.h"

class QWidget;

namespace messages {

inline constexpr const char* kLineBreak = "\r\n";

// The parts, one per line; empty parts are left out.
std::string Lines(std::initializer_list<std::string_view> parts);

// OK button with the information, exclamation or critical icon.
void Inform(QWidget* owner, const std::string& text, const std::string& title = kAppTitle);
void Warn(QWidget* owner, const std::string& text, const std::string& title = kAppTitle);
void Fail(QWidget* owner, const std::string& text, const std::string& title = kAppTitle);

// `what` failed: the text, then the result's reason on the next line (when it
// gives one).
void Warn(QWidget* owner, const std::string& what, const platform::Result& failed,
          const std::string& title = kAppTitle);
void Fail(QWidget* owner, const std::string& what, const platform::Result& failed,
          const std::string& title = kAppTitle);

// Yes and No, exclamation icon, No as the default: true for Yes.
bool AskYesNo(QWidget* owner, const std::string& question, const std::string& title = kAppTitle);
// OK and Cancel with the icon given, Cancel as the default: true for OK.
bool AskOkCancel(QWidget* owner, const std::string& question, platform::MsgIcon icon,
                 const std::string& title = kAppTitle);
// Any other set of buttons.
platform::MsgAnswer Ask(QWidget* owner, const std::string& question, platform::MsgButtons buttons,
                        platform::MsgIcon icon, platform::MsgDefault defaultButton,
                        const std::string& title = kAppTitle);

}  // namespace messages
