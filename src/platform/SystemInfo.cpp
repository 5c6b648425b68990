// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <optional>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "platform/Path.h"
#include "platform/QtPath.h"

namespace platform {
namespace {

// Answers questions about the host (version, folders, user and computer names) from Qt, the
// environment and the password database. The version, settings, state, template and system
// settings queries look at an override first and return it when one is set; the testing functions
// at the end write and read these overrides. They are globals without a lock, so a setter must not
// run while another thread queries. Answers are worked out anew at each call, so a changed
// override or environment variable counts from the next one. Qt paths pass through `S`, which
// turns them into the host's file-name encoding.
constexpr auto& S = FromQPath;

std::string gSettingsFolderOverride;
std::string gStateFolderOverride;
std::optional<std::vector<std::string>> gTemplateFoldersOverride;
// Here an empty list is an override of its own, meaning no folders at all; only nullopt asks the
// host.
std::optional<std::vector<std::string>> gSystemSettingsFoldersOverride;
// The bool is the result QueryOSVersion is to return, so a failing query can be imitated too.
std::optional<std::pair<bool, OSVersion>> gOSVersionOverride;

// "6.1.0-18-amd64" gives "6.1.0".
std::string LeadingVersionNumbers(const std::string& release) {
    // Takes up to three runs of digits joined by dots. The dot is added before a later number,
    // never after one, so "6.1-rc2" gives "6.1" and "6." gives "6". A text that doesn't start with
    // a digit gives an empty string, which QueryOSVersion reports as failure.
    std::string out;
    int parts = 0;
    size_t i = 0;
    while (i < release.size() && parts < 3) {
        size_t j = i;
        while (j < release.size() && release[j] >= '0' && release[j] <= '9') {
            ++j;
        }
        if (j == i) {
            break;
        }
        if (!out.empty()) {
            out += '.';
        }
        out += release.substr(i, j - i);
        ++parts;
        if (j >= release.size() || release[j] != '.') {
            break;
        }
        i = j + 1;
    }
    return out;
}

}  // namespace

bool QueryOSVersion(OSVersion& out) {
    if (gOSVersionOverride) {
        // On failure `out` keeps what the caller had in it, as it does when the host gives no
        // version.
        if (gOSVersionOverride->first) {
            out = gOSVersionOverride->second;
        }
        return gOSVersionOverride->first;
    }
#ifdef _WIN32
    const QString v = QSysInfo::kernelVersion();
    if (v.isEmpty()) {
        return false;
    }
    out.numbers = v.toStdString();
    out.platform = "NT";
    return true;
#else
    const std::string numbers = LeadingVersionNumbers(QSysInfo::kernelVersion().toStdString());
    if (numbers.empty()) {
        return false;
    }
    out.numbers = numbers;
    out.platform = QSysInfo::kernelType() == QLatin1String("linux")
                       ? "Linux"
                       : QSysInfo::kernelType().toStdString();
    return true;
#endif
}

std::string SettingsFolder() {
    if (!gSettingsFolderOverride.empty()) {
        return gSettingsFolderOverride;
    }
#ifdef _WIN32
    return S(QString::fromLocal8Bit(qgetenv("SystemRoot")));
#else
    return S(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
}

std::string StateFolder() {
    if (!gStateFolderOverride.empty()) {
        return gStateFolderOverride;
    }
#ifdef _WIN32
    return S(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
             QStringLiteral("/vantrel"));
#else
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // An unset variable reads as empty and fails this test as a relative path does, so both lead
    // to the folder under the home folder.
    if (state.startsWith('/')) {
        return JoinPath(state.toStdString(), "vantrel");
    }
    return JoinPath(JoinPath(JoinPath(HomeFolder(), ".local"), "state"), "vantrel");
#endif
}

std::vector<std::string> SystemSettingsFolders() {
    if (gSystemSettingsFoldersOverride) {
        return *gSystemSettingsFoldersOverride;
    }
#ifdef _WIN32
    return {};
#else
    std::vector<std::string> folders;
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    // Splitting an empty value gives one empty entry, which the test below drops. So an unset
    // variable, an empty one and one with relative entries only all end at the /etc/xdg fallback.
    for (const QByteArray& dir : dirs.split(':')) {
        // Relative entries are invalid; they name nothing.
        if (dir.startsWith('/')) {
            folders.push_back(dir.toStdString());
        }
    }
    if (folders.empty()) {
        folders.emplace_back("/etc/xdg");
    }
    return folders;
#endif
}

std::string ProgramFolder() {
    // Qt knows the program's folder only once an application object exists. Before that, the link
    // /proc/self/exe is resolved; where it can't be, the path comes back empty and the current
    // folder is used.
    if (QCoreApplication::instance() != nullptr) {
        return S(QCoreApplication::applicationDirPath());
    }
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return S(self.canonicalFilePath().isEmpty()
                 ? QDir::currentPath()
                 : QFileInfo(self.canonicalFilePath()).absolutePath());
}

std::vector<std::string> TemplateFolders() {
    if (gTemplateFoldersOverride) {
        return *gTemplateFoldersOverride;
    }
    const std::string program = ProgramFolder();
    // The ".." is removed from the text by cleanPath without asking the disk: /usr/bin gives
    // /usr/bin/../share/vantrel, then /usr/share/vantrel.
    const QString shared = QDir(QFile::decodeName(QByteArray::fromStdString(program)))
                               .absoluteFilePath(QStringLiteral("../share/vantrel"));
    return {program, S(QDir::cleanPath(shared))};
}

std::string LoginName() {
#ifndef _WIN32
    // The account the program runs as, not a name the environment claims.
    if (const passwd* user = ::getpwuid(::geteuid());
        user != nullptr && user->pw_name != nullptr && user->pw_name[0] != '\0') {
        // The name is copied into the returned string here, because getpwuid's record may be
        // overwritten by a later call.
        return user->pw_name;
    }
#endif
    // Reached on Windows, or when the account has no usable entry; USER goes before USERNAME, and
    // an empty USER counts as unset.
    const QByteArray name = qgetenv("USER").isEmpty() ? qgetenv("USERNAME") : qgetenv("USER");
    return name.isEmpty() ? std::string("?") : name.toStdString();
}

std::string HostName() {
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? std::string("?") : name.toStdString();
}

std::string HomeFolder() {
    return S(QDir::homePath());
}

std::string DesktopFolder() {
    return S(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

namespace testing {
void SetSettingsFolder(const std::string& folder) {
    gSettingsFolderOverride = folder;
}

void SetStateFolder(const std::string& folder) {
    gStateFolderOverride = folder;
}

std::string StateFolderOverride() {
    return gStateFolderOverride;
}
void SetTemplateFolders(const std::vector<std::string>& folders) {
    // An empty list removes the override, so unlike the system settings folders, this one can't be
    // set to "no folders".
    if (folders.empty()) {
        gTemplateFoldersOverride.reset();
    } else {
        gTemplateFoldersOverride = folders;
    }
}
void SetSystemSettingsFolders(const std::optional<std::vector<std::string>>& folders) {
    gSystemSettingsFoldersOverride = folders;
}
std::optional<std::vector<std::string>> SystemSettingsFoldersOverride() {
    return gSystemSettingsFoldersOverride;
}
void SetOSVersion(bool ok, const OSVersion& version) {
    gOSVersionOverride = std::make_pair(ok, version);
}
void ResetOSVersion() {
    gOSVersionOverride.reset();
}
std::string SettingsFolderOverride() {
    return gSettingsFolderOverride;
}
std::vector<std::string> TemplateFoldersOverride() {
    // No override reads as an empty list, which SetTemplateFolders takes as a reset; a value saved
    // here can therefore be handed back unchanged to restore the earlier state.
    return gTemplateFoldersOverride.value_or(std::vector<std::string>{});
}
std::optional<std::pair<bool, OSVersion>> OSVersionOverride() {
    return gOSVersionOverride;
}
}  // namespace testing

}  // namespace platform
