// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/LastFolders.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"

namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

const char* Key(FolderUse use) {
    switch (use) {
        case FolderUse::KitImport:
            return "kit";
        case FolderUse::CsvExport:
            return "csv";
    }
    return "";
}

// What this run knows, by key; nothing until the state file has been read.
std::optional<std::map<std::string, std::string>>& Known() {
    static std::optional<std::map<std::string, std::string>> known;
    return known;
}

// The lines of the state file, as they are ("" when it cannot be read).
std::vector<std::string> ReadLines() {
    std::string bytes;
    std::vector<std::string> lines;
    if (!platform::IsFile(LastFoldersFilePath()) ||
        !platform::ReadFileBytes(LastFoldersFilePath(), bytes)) {
        return lines;
    }
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::map<std::string, std::string>& Loaded() {
    if (!Known()) {
        Known().emplace();
        for (const std::string& line : ReadLines()) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos && eq > 0) {
                (*Known())[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
    }
    return *Known();
}

// Makes the state folder and the folders above it that are missing.
bool MakeStateFolder(const std::string& folder) {
    if (folder.empty() || platform::IsFolder(folder)) {
        return !folder.empty();
    }
    const size_t slash = folder.find_last_of(kSeparators);
    if (slash != std::string::npos && slash > 0 && !MakeStateFolder(folder.substr(0, slash))) {
        return false;
    }
    return static_cast<bool>(platform::MakeFolder(folder)) || platform::IsFolder(folder);
}

}  // namespace

std::string LastFoldersFilePath() {
    return platform::JoinPath(platform::StateFolder(), "folders");
}

std::string LastFolder(FolderUse use) {
    const auto& known = Loaded();
    const auto it = known.find(Key(use));
    if (it == known.end() || it->second.empty() || !platform::IsFolder(it->second)) {
        return {};
    }
    return it->second;
}

void RememberFolder(FolderUse use, const std::string& folder) {
    // A line break would split the line; such a folder is kept for this run only.
    const bool writable = folder.find_first_of("\r\n") == std::string::npos;
    Loaded()[Key(use)] = folder;
    if (!writable || !MakeStateFolder(platform::StateFolder())) {
        return;
    }
    // The file as it is now (another run may have written it), this line replaced.
    std::vector<std::string> lines = ReadLines();
    const std::string prefix = std::string(Key(use)) + "=";
    bool replaced = false;
    for (std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            line = prefix + folder;
            replaced = true;
        }
    }
    if (!replaced) {
        lines.push_back(prefix + folder);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    // A failed write only loses the next run's start folder.
    static_cast<void>(platform::SaveTextLines(LastFoldersFilePath(), lines));
}

void RememberFolderOf(FolderUse use, const std::string& file) {
    const size_t slash = file.find_last_of(kSeparators);
    if (slash == std::string::npos) {
        return;
    }
    RememberFolder(use, slash == 0 ? file.substr(0, 1) : file.substr(0, slash));
}

void ForgetLastFoldersForTests() {
    Known().reset();
}
