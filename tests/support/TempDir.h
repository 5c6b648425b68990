// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A temporary folder for one test, removed afterwards, with small file helpers.
// Names are bytes throughout: a test may name files in Latin-1, as a folder
// copied from a Windows share does, whatever the host's encoding.

#include <QTemporaryDir>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path + "/" + name
    std::string operator/(const std::string& name) const;

    // Writes bytes exactly (no line-end translation); creates parent folders.
    void Write(const std::string& name, const std::string& bytes) const;
    // Makes a folder (and its parents).
    void MakeFolder(const std::string& name) const;

private:
    QTemporaryDir dir_;
    std::string path_;
};

// Whole file as bytes; "" when it cannot be read.
std::string ReadBytes(const std::string& path);
// Joins lines with CR LF after each.
std::string CrLf(std::initializer_list<std::string> lines);
bool Exists(const std::string& path);
// Every name in a folder ("." and ".." aside), hidden ones too, sorted by
// bytes: what is really there, not what the program lists.
std::vector<std::string> AllNames(const std::string& folder);
// Whether any regular file under `folder`, in its subfolders too, holds
// exactly `bytes`; links are not followed.
bool AnyFileHolds(const std::string& folder, const std::string& bytes);

}  // namespace testsupport
