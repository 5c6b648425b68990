// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/CalHistory.h"

#include <cstdio>

#include "caldata/CalDataBase.h"
#include "caldata/cifCaldata.h"
#include "common/Text.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "store/CalStore.h"

namespace history {
namespace {

// Turns a calibration file's model and name, or its path, into the FileRef that the history store
// works on, and adds the header fields found in the file's bytes. Saving goes from path to
// reference to ReplaceKeeping(); the two listings go from stored versions to bytes to
// ReadCalListHeader(). A file or version whose header cannot be read is still listed, with those
// fields left empty. The functions keep no state between calls.
std::string DateText(std::int16_t year, std::int16_t month, std::int16_t day) {
    if (year == 0 && month == 0 && day == 0) {
        return "";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", static_cast<int>(year),
                  static_cast<int>(month), static_cast<int>(day));
    return buffer;
}

// Splits at the last separator: with "/", "cal/A/1.dat" gives the folder "cal/A" and sets `name`
// to "1.dat". A path without a separator is taken as a file in the current folder, ".".
std::string ParentOf(const std::string& path, std::string& name) {
    const size_t slash = path.find_last_of(platform::kPathSeparator);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

FileRef CalFileRef(const std::string& calibrationDir, const std::string& model,
                   const std::string& fileName) {
    const std::string folder = ModelFolderPath(calibrationDir, model);
    FileRef ref = RefInSubfolder(folder, fileName);
    // The history is searched only when the model's folder is not on disk. The first match
    // supplies its own spelling; without a match the reference stays as built from the folder
    // path.
    if (!platform::IsFolder(folder)) {
        const std::string wanted = ToUpperAscii(model);
        for (const std::string& name : FoldersWithHistory(calibrationDir)) {
            if (ToUpperAscii(name) == wanted) {
                ref.folder = name;
                break;
            }
        }
    }
    return ref;
}

FileRef CalFileRefOf(const std::string& path) {
    std::string name;
    const std::string folder = ParentOf(path, name);
    return RefInSubfolder(folder, name);
}

platform::Result SaveCalData(const cifCaldata& data, const std::string& path, Action action) {
    // FileContents() is reached through CalDataBase, so an object of another kind is turned down
    // here, before the file is touched.
    const auto* base = dynamic_cast<const CalDataBase*>(&data);
    if (base == nullptr) {
        return platform::Result::Fail("The calibration data of this model cannot be saved.");
    }
    return ReplaceKeeping(CalFileRefOf(path), base->FileContents(), action);
}

std::vector<CalFileWithHistory> CalFilesWithHistory(const std::string& calibrationDir,
                                                    const std::string& model) {
    std::vector<CalFileWithHistory> out;
    // The empty file name gives a reference for the folder alone; its root and folder then serve
    // each file below.
    const FileRef folderRef = CalFileRef(calibrationDir, model, "");
    for (const std::string& name : FilesWithHistory(folderRef.root, folderRef.folder)) {
        FileRef ref = folderRef;
        ref.name = name;
        CalFileWithHistory file;
        file.fileName = name;
        file.exists = platform::IsFile(ref.Path());
        std::string bytes;
        bool known = false;
        // The file on disk comes first. When it is gone or cannot be read, the first listed
        // version, the newest, supplies the bytes.
        if (file.exists && platform::ReadFileBytes(ref.Path(), bytes)) {
            known = true;
        } else {
            std::vector<Version> versions;
            if (ListVersions(ref, versions) && !versions.empty()) {
                known = ReadVersionBytes(ref, versions.front().hash, bytes).ok;
            }
        }
        CalListEntry header;
        if (known && ReadCalListHeader(bytes, header)) {
            file.serialNumber = header.SerialNumber;
        }
        out.push_back(std::move(file));
    }
    return out;
}

platform::Result ListCalVersions(const FileRef& ref, std::vector<CalVersionRow>& rows) {
    rows.clear();
    std::vector<Version> versions;
    if (platform::Result r = ListVersions(ref, versions); !r) {
        return r;
    }
    for (Version& v : versions) {
        CalVersionRow row;
        std::string bytes;
        CalListEntry header;
        // A version whose bytes were not kept still gets a row, with neither header fields nor a
        // problem text.
        if (v.bytesKept) {
            // A read failure is noted in its row and the loop goes on, so one unreadable version
            // does not hide the others.
            if (const platform::Result read = ReadVersionBytes(ref, v.hash, bytes); !read) {
                row.problem = read.message;
            }
        }
        if (row.problem.empty() && v.bytesKept && ReadCalListHeader(bytes, header)) {
            row.serialNumber = header.SerialNumber;
            row.calibrationNumber = header.CalibrationNumber;
            row.calDate = DateText(header.CalYear, header.CalMonth, header.CalDay);
            row.dueDate = DateText(header.DueYear, header.DueMonth, header.DueDay);
        }
        // Moved last, because the steps above still use the version's hash and bytesKept.
        row.version = std::move(v);
        rows.push_back(std::move(row));
    }
    return platform::Result::Ok();
}

}  // namespace history
