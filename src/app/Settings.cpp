/*
 * Locates the settings file and reads and writes the two data folders kept in it. Reading goes by
 * position, not by section or key: the eighth read gives the calibration folder and the eleventh
 * the station folder. SaveSettings writes its lines in that same order, so it and LoadSettings
 * must change together.
 */
#include "app/Settings.h"

#include <vector>

#include "app/CommonString.h"
#include "app/Globals.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"

namespace {

constexpr const char* kIniFileName = "vantrel.ini";

// The value of a "Dir=" line: everything after its first four characters, or
// the default when the line holds four characters or fewer.
std::string DirectoryFromLine(const std::string& line, const std::string& fallback) {
    const std::string item = TrimAtNull(line);
    // The first four characters are dropped without being compared, and a bare "Dir=" gives the
    // fallback.
    if (TrimBlanks(item).size() > 4) {
        return item.substr(4);
    }
    return fallback;
}

// The next line of the file; false when the file has no more lines.
bool NextLine(platform::TextItemReader& reader, std::string& line) {
    if (reader.AtEnd()) {
        return false;
    }
    line = reader.ReadLine();
    return true;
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

void LoadSettings(std::string& calibrationDir, std::string& stationDir) {
    // Set first, so that every early return below leaves usable folders in both outputs.
    calibrationDir = DefaultCalibrationDir();
    stationDir = DefaultStationDir();

    platform::TextItemReader reader("");
    if (!platform::OpenTextReader(SettingsFilePath(), reader)) {
        return;
    }
    std::string line;
    for (int i = 0; i < 8; ++i) {
        if (!NextLine(reader, line)) {
            return;
        }
    }
    // Held in a local until the station line is reached, so a file that ends early cannot change
    // one folder alone.
    const std::string calibration = DirectoryFromLine(line, DefaultCalibrationDir());
    // Steps over the blank line and the section heading to the station folder.
    for (int i = 0; i < 3; ++i) {
        if (!NextLine(reader, line)) {
            return;  // both stay at their defaults
        }
    }
    calibrationDir = calibration;
    stationDir = DirectoryFromLine(line, DefaultStationDir());
}

platform::Result SaveSettings(const std::string& calibrationDir, const std::string& stationDir) {
    const std::string folder = GetIniFilePath();
    // The folder has to exist before the file can be written into it; a failure to make it is
    // returned before any writing.
    if (!folder.empty() && !platform::IsFolder(folder)) {
        if (platform::Result made = platform::MakeFolder(folder); !made) {
            return made;
        }
    }
    // A line added or removed above a "Dir=" line shifts the positions LoadSettings counts.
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
    return platform::SaveTextLines(SettingsFilePath(), lines);
}
