// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs the real vantrel-cli for the command-line tests: the arguments as
// given, its settings folder, system settings folders and home folder pointed
// into the test's folder (so no file of the host is read), optionally as an
// unprivileged user; stdout, stderr and the exit status come back whole.

#include <grp.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

struct CliEnvironment {
    std::string configHome;  // XDG_CONFIG_HOME
    std::string configDirs;  // XDG_CONFIG_DIRS
    std::string home;        // HOME; empty keeps the test's own
    std::map<std::string, std::string> more;
    // Run as the user "nobody" when the tests run as root.
    bool unprivileged = false;
};

// The user id an unprivileged run takes.
inline constexpr uid_t kNobody = 65534;

// The program an unprivileged run starts: a copy in a folder every user may
// enter, since the build tree may lie under a folder only root may enter
// (a checkout in /root). Made once per test program, removed at its end.
inline QString ProgramForNobody() {
    static QTemporaryDir folder;
    static const QString program = [] {
        const QString copy = folder.filePath(QStringLiteral("vantrel-cli"));
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!folder.isValid() || !QFile::copy(QStringLiteral(VANTREL_CLI), copy) ||
            !QFile::setPermissions(folder.path(), open) || !QFile::setPermissions(copy, open)) {
            ADD_FAILURE() << "cannot copy vantrel-cli for a run as nobody";
            return QStringLiteral(VANTREL_CLI);
        }
        return copy;
    }();
    return program;
}

inline CliRun RunCli(const std::vector<std::string>& args, const CliEnvironment& environment) {
    QStringList list;
    for (const std::string& a : args) {
        list << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(environment.configHome));
    env.insert("XDG_CONFIG_DIRS", QString::fromStdString(environment.configDirs));
    if (!environment.home.empty()) {
        env.insert("HOME", QString::fromStdString(environment.home));
    }
    for (const auto& [name, value] : environment.more) {
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    p.setProcessEnvironment(env);
    QString program = QStringLiteral(VANTREL_CLI);
    if (environment.unprivileged && ::geteuid() == 0) {
        program = ProgramForNobody();
        p.setChildProcessModifier([] {
            const gid_t group = kNobody;
            if (::setgroups(1, &group) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(99);
            }
        });
    }
    p.start(program, list);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "vantrel-cli did not finish";
        p.kill();
        p.waitForFinished();
    }
    CliRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

}  // namespace testsupport
