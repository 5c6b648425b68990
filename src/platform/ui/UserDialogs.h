// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every question the windows put to the user goes through this interface:
// message boxes, the folder picker and the open-file dialog. The program
// installs the Qt implementation; tests install a scripted one that records
// each call and answers as the test says.

#include <string>
#include <vector>

class QWidget;

namespace platform {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Which button of the set is the default: the first, second or third.
enum class MsgDefault { First, Second, Third };
enum class MsgAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageRequest {
    std::string text;
    std::string title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgDefault defaultButton = MsgDefault::First;
};

struct OpenFileRequest {
    std::string title;
    // Description and pattern pairs, e.g. {"All files(*.*)", "*.*"}.
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex = 1;  // the preselected filter, counted from 1
    std::string initialDir;
    std::string initialFileName;
};

struct OpenFileAnswer {
    bool chosen = false;
    std::string path;     // full path of the chosen file
    int filterIndex = 1;  // filter in use when the dialog closed
};

struct SaveFileRequest {
    std::string title;
    // Description and pattern pairs, e.g. {"CSV files (*.csv)", "*.csv"}.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialDir;
    std::string initialFileName;
    std::string defaultSuffix;  // added to a name typed without one, e.g. "csv"
};

struct SaveFileAnswer {
    bool chosen = false;
    std::string path;  // full path of the file to write
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual MsgAnswer Message(QWidget* owner, const MessageRequest& request) = 0;
    // The chosen folder, or "" when cancelled.
    virtual std::string BrowseForFolder(QWidget* owner, const std::string& prompt) = 0;
    virtual OpenFileAnswer OpenFile(QWidget* owner, const OpenFileRequest& request) = 0;
    // The file to save to; the dialog asks before an existing file is chosen.
    // Dialogs that offer no save dialog answer as if it was cancelled.
    virtual SaveFileAnswer SaveFile(QWidget* owner, const SaveFileRequest& request);
};

// The dialogs in use: Qt's unless a test installed others.
UserDialogs& Dialogs();
// Installs `dialogs` (not owned); nullptr restores Qt's.
void SetDialogs(UserDialogs* dialogs);

// Shorthand for the common case.
MsgAnswer ShowMessage(QWidget* owner, const std::string& text, const std::string& title,
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                      MsgDefault defaultButton = MsgDefault::First);

}  // namespace platform
