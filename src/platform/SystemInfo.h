// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the program asks of the host system.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct OSVersion {
    // Version numbers as the system gives them: on Windows major.minor.build,
    // on Linux the kernel release's first three numbers.
    std::string numbers;
    // "NT" or "95" on Windows, "Linux" on Linux.
    std::string platform;
};

// False when the system cannot be asked.
bool QueryOSVersion(OSVersion& out);

// The folder that holds the settings file: the Windows directory on Windows;
// elsewhere the user's configuration folder ($XDG_CONFIG_HOME, normally ~/.config).
std::string SettingsFolder();

// The folder of the program's own state between runs (the folders its file
// dialogs used last): $XDG_STATE_HOME/vantrel (an absolute
// $XDG_STATE_HOME only), else ~/.local/state/vantrel; on Windows vantrel in
// the user's local application data folder. It may not exist yet.
std::string StateFolder();

// The folders an administrator keeps defaults for every user in, most
// important first: elsewhere than Windows the absolute entries of
// $XDG_CONFIG_DIRS (separated by colons), /etc/xdg when it is unset or holds
// none; none on Windows.
std::vector<std::string> SystemSettingsFolders();

// The folder holding the program's executable.
std::string ProgramFolder();

// The folders searched for the installed template files, in order: the
// program's folder, then share/vantrel beside the program's bin folder.
std::vector<std::string> TemplateFolders();

// Who runs the program, for what is recorded (the history of a file): the
// login name of the user and the name of this computer; "?" when the system
// gives none.
std::string LoginName();
std::string HostName();

// The user's home folder and desktop folder.
std::string HomeFolder();
std::string DesktopFolder();

namespace testing {
// Replaces the settings folder, or the template folders, for tests; empty
// restores the host's. Tests use the guards of tests/support/Overrides.h,
// which put back what was there before when the test ends.
void SetSettingsFolder(const std::string& folder);
// Replaces the state folder for tests; empty restores the host's.
void SetStateFolder(const std::string& folder);
std::string StateFolderOverride();
void SetTemplateFolders(const std::vector<std::string>& folders);
// Replaces the system settings folders; nothing (std::nullopt) restores the
// host's.
void SetSystemSettingsFolders(const std::optional<std::vector<std::string>>& folders);
void SetOSVersion(bool ok, const OSVersion& version);
void ResetOSVersion();
// The overrides in place (empty, or nothing, for the host's).
std::string SettingsFolderOverride();
std::vector<std::string> TemplateFoldersOverride();
std::optional<std::vector<std::string>> SystemSettingsFoldersOverride();
std::optional<std::pair<bool, OSVersion>> OSVersionOverride();
}  // namespace testing

}  // namespace platform
