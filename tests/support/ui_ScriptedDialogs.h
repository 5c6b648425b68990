// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Stands in for the user's answers: every message box, folder picker and file
// dialog call is recorded exactly and answered from a script. A call with no
// scripted answer fails the test and gets the default button's answer.

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/UserDialogs.h"

namespace testsupport {

class ScriptedDialogs final : public platform::UserDialogs {
public:
    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queue the answers, in order.
    void AnswerMessage(platform::MsgAnswer answer) { messageAnswers_.push_back(answer); }
    void AnswerFolder(const std::string& folder) { folderAnswers_.push_back(folder); }
    void AnswerOpenFile(const platform::OpenFileAnswer& a) { fileAnswers_.push_back(a); }
    void AnswerOpenFile(const std::string& path) {
        fileAnswers_.push_back(platform::OpenFileAnswer{!path.empty(), path, 1});
    }

    // The save-file dialog's answer: a path, or "" for Cancel.
    void AnswerSaveFile(const std::string& path) {
        saveAnswers_.push_back(platform::SaveFileAnswer{!path.empty(), path});
    }

    platform::MsgAnswer Message(QWidget* owner, const platform::MessageRequest& request) override;
    std::string BrowseForFolder(QWidget* owner, const std::string& prompt) override;
    platform::OpenFileAnswer OpenFile(QWidget* owner,
                                      const platform::OpenFileRequest& request) override;
    platform::SaveFileAnswer SaveFile(QWidget* owner,
                                      const platform::SaveFileRequest& request) override;

    const std::vector<platform::MessageRequest>& messages() const { return messages_; }
    const std::vector<std::string>& folderPrompts() const { return folderPrompts_; }
    const std::vector<platform::OpenFileRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<platform::SaveFileRequest>& saveRequests() const { return saveRequests_; }
    // Texts of the message boxes shown, in order.
    std::vector<std::string> messageTexts() const;
    void Clear();
    // True when every scripted answer was used.
    bool AllAnswersUsed() const {
        return messageAnswers_.empty() && folderAnswers_.empty() && fileAnswers_.empty() &&
               saveAnswers_.empty();
    }

private:
    std::deque<platform::MsgAnswer> messageAnswers_;
    std::deque<std::string> folderAnswers_;
    std::deque<platform::OpenFileAnswer> fileAnswers_;
    std::deque<platform::SaveFileAnswer> saveAnswers_;
    std::vector<platform::MessageRequest> messages_;
    std::vector<std::string> folderPrompts_;
    std::vector<platform::OpenFileRequest> fileRequests_;
    std::vector<platform::SaveFileRequest> saveRequests_;
};

// For EXPECT_EQ on a whole message box.
bool operator==(const platform::MessageRequest& a, const platform::MessageRequest& b);
void PrintTo(const platform::MessageRequest& r, std::ostream* os);

}  // namespace testsupport

namespace platform {
using testsupport::operator==;
using testsupport::PrintTo;
}  // namespace platform
