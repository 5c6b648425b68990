#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>

#include "platform/Path.h"
#include "platform/QtPath.h"
#include "platform/TextFile.h"

namespace platform {
namespace {

constexpr auto& Q = ToQPath;
constexpr auto& S = FromQPath;

char Fold(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

bool NtfsNameLess(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char fa = Fold(a[i]);
        const char fb = Fold(b[i]);
        if (fa != fb) {
            return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

std::vector<DirEntry> ListFolder(std::string_view folder) {
    std::vector<DirEntry> out;
    QDir dir(Q(folder));
    if (!dir.exists()) {
        return out;
    }
    const QFileInfoList infos = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    out.reserve(static_cast<size_t>(infos.size()));
    for (const QFileInfo& info : infos) {
        out.push_back(DirEntry{S(info.fileName()), info.isDir()});
    }
    std::sort(out.begin(), out.end(),
              [](const DirEntry& x, const DirEntry& y) { return NtfsNameLess(x.name, y.name); });
    return out;
}

bool IsFolder(std::string_view path) {
    return !path.empty() && QFileInfo(Q(path)).isDir();
}

bool IsFile(std::string_view path) {
    return !path.empty() && QFileInfo(Q(path)).isFile();
}

Result MakeFolder(std::string_view path) {
    // A trailing separator names the same folder ("/data/st/" is "/data/st"),
    // as it does for IsFolder; only the root keeps its one separator.
    std::string_view folder = path;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == kPathSeparator)) {
        folder.remove_suffix(1);
    }
    if (folder.empty()) {
        return Result::Fail("No folder name given.");
    }
    const QString qpath = Q(folder);
    const QFileInfo info(qpath);
    if (!info.absoluteDir().exists()) {
        return Result::Fail("The parent folder of " + std::string(path) + " does not exist.");
    }
    if (!QDir().mkdir(qpath)) {
        return Result::Fail("Cannot create the folder " + std::string(path) + ".");
    }
    return Result::Ok();
}

Result ReadFileBytes(std::string_view path, std::string& bytes) {
    QFile file(Q(path));
    if (QFileInfo(file).isDir()) {
        return Result::Fail(std::string(path) + " is a folder, not a file.");
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Result::Fail("Cannot open " + std::string(path) + ": " +
                            file.errorString().toStdString());
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Result::Fail("Cannot read " + std::string(path) + ": " +
                            file.errorString().toStdString());
    }
    bytes.assign(data.constData(), static_cast<size_t>(data.size()));
    return Result::Ok();
}

long long FileSizeOf(std::string_view path) {
    const QFileInfo info(Q(path));
    return info.isFile() ? static_cast<long long>(info.size()) : -1;
}

Result CopyFileReplacing(std::string_view from, std::string_view to) {
    std::string bytes;
    if (Result r = ReadFileBytes(from, bytes); !r) {
        return r;
    }
    return ReplaceFileContents(to, bytes);
}

Result MoveToTrash(std::string_view path) {
    const QString qpath = Q(path);
    if (!QFileInfo::exists(qpath)) {
        return Result::Fail(std::string(path) + " does not exist.");
    }
    // The home trash lives in the user's data folder, which a fresh account
    // may not have yet; Qt makes only the Trash folder itself and, failing
    // that, puts the trash into the current folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!QFile::moveToTrash(qpath)) {
        return Result::Fail("Cannot move " + std::string(path) + " to the trash.");
    }
    return Result::Ok();
}

}  // namespace platform
