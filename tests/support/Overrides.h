#pragma once
// Guards for the host overrides of platform/SystemInfo.h: each installs its
// override for its lifetime and puts back what was there before, so no test
// leaves a settings folder, template folders or an OS version behind for the
// next one (as FakeClock does for the clock).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SystemInfo.h"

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

}  // namespace testsupport
