// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/Settings.h"

#include <string_view>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Text.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "store/Globals.h"

namespace {

constexpr const char* kIniFileName = "vantrel.ini";

// The value of a "Dir=" line: everything after its first four characters, or
// the default when the line holds four characters or fewer.
std::string DirectoryFromLine(const std::string& line, const std::string& fallback) {
    const std::string item = TrimAtNull(line);
    if (TrimBlanks(item).size() > 4) {
        return item.substr(4);
    }
    return fallback;
}

// The next line of the file; false when the file has no more lines. Each
// line is one item, read whole so a folder with a comma comes back whole; an
// item that starts with a double quote ends at its closing quote or at the
// end of its line, never taking the line breaks after it.
bool NextLine(platform::TextItemView& reader, std::string& line) {
    if (reader.AtEnd()) {
        return false;
    }
    std::string_view text = reader.ReadTextLine();
    if (!text.empty() && text[0] == '"') {
        text.remove_prefix(1);
        text = text.substr(0, text.find('"'));
    }
    line = std::string(text);
    return true;
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

std::string GetIniFilePath() {
    return TrimAtNull(platform::SettingsFolder());
}

std::string SettingsFilePath() {
    return platform::JoinPath(GetIniFilePath(), kIniFileName);
}

std::string DefaultCalibrationDir() {
#ifdef _WIN32
    return "c:\\calfactors";
#else
    return platform::JoinPath(platform::HomeFolder(), "calfactors");
#endif
}

std::string DefaultStationDir() {
#ifdef _WIN32
    return "c:\\stations";
#else
    return platform::JoinPath(platform::HomeFolder(), "stations");
#endif
}

std::string SystemSettingsFilePath() {
    for (const std::string& folder : platform::SystemSettingsFolders()) {
        const std::string path = platform::JoinPath(folder, kIniFileName);
        if (platform::PathExists(path)) {
            return path;
        }
    }
    return {};
}

void LoadSettings(std::string& calibrationDir, std::string& stationDir) {
    calibrationDir = DefaultCalibrationDir();
    stationDir = DefaultStationDir();

    std::string path = SettingsFilePath();
    if (!platform::PathExists(path)) {
        path = SystemSettingsFilePath();
    }
    std::string bytes;
    if (path.empty() || !platform::ReadFileBytes(path, bytes)) {
        return;
    }
    platform::TextItemView reader(bytes);
    std::string line;
    for (int i = 0; i < 8; ++i) {
        if (!NextLine(reader, line)) {
            return;
        }
    }
    const std::string calibration = DirectoryFromLine(line, DefaultCalibrationDir());
    for (int i = 0; i < 3; ++i) {
        if (!NextLine(reader, line)) {
            return;  // both stay at their defaults
        }
    }
    calibrationDir = calibration;
    stationDir = DirectoryFromLine(line, DefaultStationDir());
}

platform::Result SaveSettings(const std::string& calibrationDir, const std::string& stationDir) {
    // The reader goes by line position: a line break inside a folder name
    // would shift every later line.
    for (const auto& [dir, what] :
         {std::pair{&calibrationDir, "calibration data"}, std::pair{&stationDir, "station data"}}) {
        if (HasLineBreak(*dir)) {
            return platform::Result::Fail("The " + std::string(what) +
                                          " directory holds a line break, which the settings "
                                          "file cannot keep.");
        }
    }
    const std::string folder = GetIniFilePath();
    if (!folder.empty() && !platform::IsFolder(folder)) {
        if (platform::Result made = platform::MakeFolder(folder); !made) {
            return made;
        }
    }
    const std::vector<std::string> lines = {
        ";",
        ";  Vantrel    Ini file",
        ";",
        "[Vantrel]",
        "SysRevision=" + VersionString(),
        "",
        "[Calfactors]",
        "Dir=" + calibrationDir,
        "",
        "[Stations]",
        "Dir=" + stationDir,
    };
    // The settings file may be a link (to a shared configuration): the file it
    // points to is written.
    return platform::SaveTextLines(SettingsFilePath(), lines, platform::LinkRule::kFollow);
}
