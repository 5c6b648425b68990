// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Moves the user's home folder (and with it the configuration folder and the
// desktop the folder settings name) into a given folder for the life of the
// object, and puts the environment back afterwards.

#include <QByteArray>
#include <QtGlobal>
#include <string>
#include <vector>

namespace testsupport {

class ScopedHome {
public:
    explicit ScopedHome(const std::string& home) {
        Set("HOME", home);
        Set("XDG_CONFIG_HOME", home + "/.config");
    }
    ~ScopedHome() {
        for (const Saved& s : saved_) {
            if (s.was) {
                qputenv(s.name, s.value);
            } else {
                qunsetenv(s.name);
            }
        }
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    struct Saved {
        const char* name;
        bool was;
        QByteArray value;
    };
    void Set(const char* name, const std::string& value) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, QByteArray::fromStdString(value));
    }
    std::vector<Saved> saved_;
};

}  // namespace testsupport
