// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/ui_ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <ostream>

namespace testsupport {
namespace {

// Picks the answer of the button the request marks as default, for a box no answer was queued for.
// Each list below holds the answers in button order, and the default's zero-based position indexes
// it: for YesNo with the second button as default, index 1 gives No.
platform::MsgAnswer DefaultAnswer(const platform::MessageRequest& r) {
    using A = platform::MsgAnswer;
    using B = platform::MsgButtons;
    const size_t d = static_cast<size_t>(r.defaultButton);
    std::vector<A> set;
    switch (r.buttons) {
        case B::Ok:
            set = {A::Ok};
            break;
        case B::OkCancel:
            set = {A::Ok, A::Cancel};
            break;
        case B::AbortRetryIgnore:
            set = {A::Abort, A::Retry, A::Ignore};
            break;
        case B::YesNoCancel:
            set = {A::Yes, A::No, A::Cancel};
            break;
        case B::YesNo:
            set = {A::Yes, A::No};
            break;
        case B::RetryCancel:
            set = {A::Retry, A::Cancel};
            break;
    }
    // A default beyond the buttons of the box falls back to the first one, so an Ok box gives Ok
    // whatever its default.
    return d < set.size() ? set[d] : set.front();
}

const char* Name(platform::MsgButtons b) {
    switch (b) {
        case platform::MsgButtons::Ok:
            return "Ok";
        case platform::MsgButtons::OkCancel:
            return "OkCancel";
        case platform::MsgButtons::AbortRetryIgnore:
            return "AbortRetryIgnore";
        case platform::MsgButtons::YesNoCancel:
            return "YesNoCancel";
        case platform::MsgButtons::YesNo:
            return "YesNo";
        case platform::MsgButtons::RetryCancel:
            return "RetryCancel";
    }
    // Reached only by a value outside the cases above; with no default label, compilers can warn
    // when a new enumerator is left out.
    return "?";
}

const char* Name(platform::MsgIcon i) {
    switch (i) {
        case platform::MsgIcon::None:
            return "None";
        case platform::MsgIcon::Critical:
            return "Critical";
        case platform::MsgIcon::Question:
            return "Question";
        case platform::MsgIcon::Exclamation:
            return "Exclamation";
        case platform::MsgIcon::Information:
            return "Information";
    }
    return "?";
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() {
    platform::SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    // The dialogs installed before are not remembered, so keep one instance alive at a time: the
    // end of an inner one would uninstall the outer one too.
    platform::SetDialogs(nullptr);
}

platform::MsgAnswer ScriptedDialogs::Message(QWidget*, const platform::MessageRequest& request) {
    // Recorded before the queue is looked at, so messages() also holds a box that had no answer.
    messages_.push_back(request);
    if (messageAnswers_.empty()) {
        // ADD_FAILURE marks the test failed but does not leave the function, so the calling code
        // still needs an answer to go on with.
        ADD_FAILURE() << "unexpected message box: \"" << request.text << "\"";
        return DefaultAnswer(request);
    }
    const platform::MsgAnswer a = messageAnswers_.front();
    messageAnswers_.pop_front();
    return a;
}

// Each kind of dialog has its own queue: a script fixes the order of answers within a kind, not
// between a folder picker and a message box.
std::string ScriptedDialogs::BrowseForFolder(QWidget*, const std::string& prompt) {
    folderPrompts_.push_back(prompt);
    if (folderAnswers_.empty()) {
        ADD_FAILURE() << "unexpected folder picker: \"" << prompt << "\"";
        return "";
    }
    std::string a = folderAnswers_.front();
    folderAnswers_.pop_front();
    return a;
}

platform::OpenFileAnswer ScriptedDialogs::OpenFile(QWidget*,
                                                   const platform::OpenFileRequest& request) {
    fileRequests_.push_back(request);
    if (fileAnswers_.empty()) {
        ADD_FAILURE() << "unexpected open-file dialog: \"" << request.title << "\"";
        return {};
    }
    // Copied out first, since pop_front destroys the element that front refers to.
    platform::OpenFileAnswer a = fileAnswers_.front();
    fileAnswers_.pop_front();
    return a;
}

platform::SaveFileAnswer ScriptedDialogs::SaveFile(QWidget*,
                                                   const platform::SaveFileRequest& request) {
    saveRequests_.push_back(request);
    if (saveAnswers_.empty()) {
        ADD_FAILURE() << "unexpected save-file dialog: \"" << request.title << "\"";
        return {};
    }
    platform::SaveFileAnswer a = saveAnswers_.front();
    saveAnswers_.pop_front();
    return a;
}

std::vector<std::string> ScriptedDialogs::messageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : messages_) {
        out.push_back(m.text);
    }
    return out;
}

// Forgets only what was recorded. Queued answers stay: with two queued and one box shown, one
// still waits afterwards and AllAnswersUsed() remains false.
void ScriptedDialogs::Clear() {
    messages_.clear();
    folderPrompts_.clear();
    fileRequests_.clear();
    saveRequests_.clear();
}

bool operator==(const platform::MessageRequest& a, const platform::MessageRequest& b) {
    return a.text == b.text && a.title == b.title && a.buttons == b.buttons && a.icon == b.icon &&
           a.defaultButton == b.defaultButton;
}

// GoogleTest finds this by argument-dependent lookup, through the using-declarations in namespace
// platform, when a comparison fails. The default button is printed counting from one, so index 1
// shows as default=2.
void PrintTo(const platform::MessageRequest& r, std::ostream* os) {
    *os << "{text=\"" << r.text << "\", title=\"" << r.title << "\", buttons=" << Name(r.buttons)
        << ", icon=" << Name(r.icon) << ", default=" << static_cast<int>(r.defaultButton) + 1
        << "}";
}

}  // namespace testsupport
