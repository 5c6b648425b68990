/*
 * Builds a test's files in a temporary folder and reads them back as raw bytes. The folder's
 * lifetime is that of the QTemporaryDir member, and paths travel as byte strings that are
 * converted to QString by QFile's file name encoding only where Qt needs them. Failing to create
 * the folder or open a file for writing throws, while the reading helpers return an empty result.
 */
#include "support/TempDir.h"

#include <dirent.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = QFile::encodeName(dir_.path()).toStdString();
}

std::string TempDir::operator/(const std::string& name) const {
    return path_ + "/" + name;
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    const QString full = QFile::decodeName((*this / name).c_str());
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("cannot write " + name);
    }
    // Buffered data reaches the file when f is destroyed at the end of this method, so callers can
    // read it at once.
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void TempDir::MakeFolder(const std::string& name) const {
    QDir().mkpath(QFile::decodeName((*this / name).c_str()));
}

std::string ReadBytes(const std::string& path) {
    QFile f(QFile::decodeName(path.c_str()));
    if (!f.open(QIODevice::ReadOnly)) {
        return "";
    }
    const QByteArray data = f.readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

std::string CrLf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::vector<std::string> AllNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir gives names in no particular order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path) {
    // Follows symbolic links: a dangling link gives false here although AllNames lists it.
    return QFileInfo::exists(QFile::decodeName(path.c_str()));
}

}  // namespace testsupport
