// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Guards for the host overrides of platform/SystemInfo.h, the environment and
// the current folder: each installs its override for its lifetime and puts
// back what was there before, so no test leaves a settings folder, template
// folders, an OS version, a variable or a folder behind for the next one (as
// FakeClock does for the clock).

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SystemInfo.h"
#include "store/LastFolders.h"

namespace testsupport {

class ScopedSettingsFolder {
public:
    explicit ScopedSettingsFolder(const std::string& folder)
        : previous_(platform::testing::SettingsFolderOverride()) {
        platform::testing::SetSettingsFolder(folder);
    }
    ~ScopedSettingsFolder() { platform::testing::SetSettingsFolder(previous_); }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

    // Changes the override; the one before this guard still comes back.
    void Set(const std::string& folder) { platform::testing::SetSettingsFolder(folder); }

private:
    std::string previous_;
};

// The program's state folder (platform::StateFolder) for the guard's
// lifetime; what the run remembered of the last folders is forgotten at the
// start and at the end, so the state file is read again.
class ScopedStateFolder {
public:
    explicit ScopedStateFolder(const std::string& folder)
        : previous_(platform::testing::StateFolderOverride()) {
        platform::testing::SetStateFolder(folder);
        ForgetLastFoldersForTests();
    }
    ~ScopedStateFolder() {
        platform::testing::SetStateFolder(previous_);
        ForgetLastFoldersForTests();
    }
    ScopedStateFolder(const ScopedStateFolder&) = delete;
    ScopedStateFolder& operator=(const ScopedStateFolder&) = delete;

private:
    std::string previous_;
};

class ScopedTemplateFolders {
public:
    explicit ScopedTemplateFolders(const std::vector<std::string>& folders)
        : previous_(platform::testing::TemplateFoldersOverride()) {
        platform::testing::SetTemplateFolders(folders);
    }
    ~ScopedTemplateFolders() { platform::testing::SetTemplateFolders(previous_); }
    ScopedTemplateFolders(const ScopedTemplateFolders&) = delete;
    ScopedTemplateFolders& operator=(const ScopedTemplateFolders&) = delete;

    void Set(const std::vector<std::string>& folders) {
        platform::testing::SetTemplateFolders(folders);
    }

private:
    std::vector<std::string> previous_;
};

class ScopedSystemSettingsFolders {
public:
    explicit ScopedSystemSettingsFolders(const std::vector<std::string>& folders)
        : previous_(platform::testing::SystemSettingsFoldersOverride()) {
        platform::testing::SetSystemSettingsFolders(folders);
    }
    ~ScopedSystemSettingsFolders() { platform::testing::SetSystemSettingsFolders(previous_); }
    ScopedSystemSettingsFolders(const ScopedSystemSettingsFolders&) = delete;
    ScopedSystemSettingsFolders& operator=(const ScopedSystemSettingsFolders&) = delete;

private:
    std::optional<std::vector<std::string>> previous_;
};

class ScopedOSVersion {
public:
    ScopedOSVersion(bool ok, const platform::OSVersion& version)
        : previous_(platform::testing::OSVersionOverride()) {
        platform::testing::SetOSVersion(ok, version);
    }
    ~ScopedOSVersion() {
        if (previous_) {
            platform::testing::SetOSVersion(previous_->first, previous_->second);
        } else {
            platform::testing::ResetOSVersion();
        }
    }
    ScopedOSVersion(const ScopedOSVersion&) = delete;
    ScopedOSVersion& operator=(const ScopedOSVersion&) = delete;

private:
    std::optional<std::pair<bool, platform::OSVersion>> previous_;
};

// An environment variable set (or unset, for nullptr) for the guard's
// lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The current folder changed for the guard's lifetime.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder) {
        char* old = ::getcwd(nullptr, 0);
        if (old != nullptr) {
            old_ = old;
            std::free(old);
        }
        ok_ = ::chdir(folder.c_str()) == 0;
    }
    ~ScopedCurrentFolder() {
        if (!old_.empty()) {
            static_cast<void>(::chdir(old_.c_str()));
        }
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};

}  // namespace testsupport
