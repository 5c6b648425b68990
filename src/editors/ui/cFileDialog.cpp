// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/cFileDialog.h"

#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Text.h"
#include "platform/SystemInfo.h"
#include "platform/ui/UserDialogs.h"
#include "store/FileIOCommon.h"

namespace {

// "A|a|B|b" gives {A, a}, {B, b}; a description without a pattern is dropped.
std::vector<std::pair<std::string, std::string>> SplitFilter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // With `<=` a text that ends in a bar still gives a last, empty part, and an empty filter
    // gives one empty part; the loop then leaves through the break, as no further bar is found.
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        const size_t end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // Two parts make a pair: "A|a|B" splits into three, i = 0 gives {A, a}, and at i = 2 the test
    // 3 < 3 fails, so B is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) {
            break;  // "||" ends the list, as in the system's form
        }
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

}  // namespace

void cFileDialog::FileName(const std::string& stFileName) {
    // Room for the dialog's answer, as the system dialog's buffer has.
    fileBuffer_ = stFileName + std::string(kMaxFileName, ' ');
}

// The cut at the NUL comes before the trim, so that blanks standing in front of the NUL are at the
// end when the trim runs. The trim also takes off the blanks the setter appended.
std::string cFileDialog::FileName() const {
    return TrimBlanks(TrimAtNull(fileBuffer_));
}

bool cFileDialog::ShowOpen() {
    platform::OpenFileRequest request;
    request.title = caption_;
    request.filters = SplitFilter(filter_);
    request.filterIndex = filterIndex_;
    request.initialDir = initialDir_;
    request.initialFileName = FileName();
    const platform::OpenFileAnswer answer = platform::Dialogs().OpenFile(owner_, request);
    // Leaving here keeps fileBuffer_ and filterIndex_ as they were; an answer marked as chosen but
    // without a path counts as cancelled too.
    if (!answer.chosen || answer.path.empty()) {
        return false;
    }
    fileBuffer_ = answer.path;
    filterIndex_ = answer.filterIndex;
    return true;
}

bool cFileDialog::ShowSave() {
    return false;
}

bool cFileDialog::SetInitialDirToSpecialFolder(std::int32_t iSpecialFolder) {
    constexpr std::int32_t kDesktop = 0;
    if (iSpecialFolder != kDesktop) {
        return false;
    }
    const std::string desktop = TrimAtNull(platform::DesktopFolder());
    initialDir_ = !desktop.empty() && FolderExists(desktop) ? desktop : platform::HomeFolder();
    return true;
}
