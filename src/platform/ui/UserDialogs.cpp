// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/UserDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/SystemInfo.h"

namespace platform {
namespace {

QString FromText(const std::string& s) {
    return QString::fromLatin1(s.c_str());
}

bool IsUtf8WithMultibyte(const std::string& s) {
    bool multibyte = false;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        if (c < 0x80) {
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
        } else {
            return false;
        }
        if (i + len > s.size()) {
            return false;
        }
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        multibyte = multibyte || len > 1;
        i += len;
    }
    return multibyte;
}

// Message texts mix the files' 8-bit texts with paths in the host's encoding.
// A text that is valid UTF-8 with multi-byte characters is taken as a UTF-8
// path (an 8-bit value hardly ever forms one); anything else as Latin-1.
QString FromMessageText(const std::string& s) {
    if (IsUtf8WithMultibyte(s)) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, MsgAnswer>> buttons;
};

ButtonSet ButtonsFor(MsgButtons b) {
    using SB = QMessageBox::StandardButton;
    switch (b) {
        case MsgButtons::Ok:
            return {{{SB::Ok, MsgAnswer::Ok}}};
        case MsgButtons::OkCancel:
            return {{{SB::Ok, MsgAnswer::Ok}, {SB::Cancel, MsgAnswer::Cancel}}};
        case MsgButtons::AbortRetryIgnore:
            return {{{SB::Abort, MsgAnswer::Abort},
                     {SB::Retry, MsgAnswer::Retry},
                     {SB::Ignore, MsgAnswer::Ignore}}};
        case MsgButtons::YesNoCancel:
            return {{{SB::Yes, MsgAnswer::Yes},
                     {SB::No, MsgAnswer::No},
                     {SB::Cancel, MsgAnswer::Cancel}}};
        case MsgButtons::YesNo:
            return {{{SB::Yes, MsgAnswer::Yes}, {SB::No, MsgAnswer::No}}};
        case MsgButtons::RetryCancel:
            return {{{SB::Retry, MsgAnswer::Retry}, {SB::Cancel, MsgAnswer::Cancel}}};
    }
    return {{{SB::Ok, MsgAnswer::Ok}}};
}

QMessageBox::Icon IconFor(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// The answer a box gives when closed without a button: Cancel where the set
// has one, else the only button (OK), else No.
MsgAnswer EscapeAnswer(MsgButtons b) {
    switch (b) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        default:
            return MsgAnswer::Cancel;
    }
}

// A pattern list ("*.dat;*.cal") in the form Qt's file dialog reads: blanks
// between the patterns, and "*.*", which means every file to the Windows
// shell, as "*" so that files without an extension are offered too.
QString QtPatterns(const std::string& patterns) {
    QStringList out;
    for (const QString& p : FromText(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        out << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return out.join(QLatin1Char(' '));
}

// Offers the filters ("description", "*.dat;*.cal") in the dialog, each shown
// by its description alone, as in the system dialog; gives back the filter
// texts as the dialog holds them, in order.
QStringList SetNameFilters(QFileDialog& dialog,
                           const std::vector<std::pair<std::string, std::string>>& filters) {
    QStringList out;
    for (const auto& [description, pattern] : filters) {
        out << FromText(description) + QStringLiteral(" (") + QtPatterns(pattern) +
                   QLatin1Char(')');
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!out.isEmpty()) {
        dialog.setNameFilters(out);
    }
    return out;
}

QString FromPathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// `folder` when it is an existing folder, else the home folder. Qt's file
// dialogs take the last part of a folder that does not exist for a file name
// to choose, so a missing desktop would show up pre-filled as "Desktop".
QString ExistingFolderOrHome(const std::string& folder) {
    const QString dir = FromPathText(folder);
    if (!dir.isEmpty() && QFileInfo(dir).isDir()) {
        return dir;
    }
    return FromPathText(HomeFolder());
}

// Qt's file dialogs keep their history, last folder and layout in a
// "QtProject" settings file of the user's configuration folder. The program
// keeps one settings file of its own, so this state goes to a folder of the
// running program's own, removed when it ends.
void KeepDialogStateOutOfTheConfigFolder() {
    static QTemporaryDir state;
    static const bool redirected = [] {
        const QString folder = state.isValid() ? state.path() : QDir::tempPath();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        return true;
    }();
    (void)redirected;
}

class QtDialogs final : public UserDialogs {
public:
    MsgAnswer Message(QWidget* owner, const MessageRequest& r) override {
        QMessageBox box(IconFor(r.icon), FromMessageText(r.title), FromMessageText(r.text),
                        QMessageBox::NoButton, owner);
        const ButtonSet set = ButtonsFor(r.buttons);
        for (const auto& [sb, answer] : set.buttons) {
            box.addButton(sb);
        }
        const size_t def = static_cast<size_t>(r.defaultButton);
        if (def < set.buttons.size()) {
            box.setDefaultButton(set.buttons[def].first);
        }
        const int pressed = box.exec();
        for (const auto& [sb, answer] : set.buttons) {
            if (pressed == sb) {
                return answer;
            }
        }
        return EscapeAnswer(r.buttons);
    }

    std::string BrowseForFolder(QWidget* owner, const std::string& prompt) override {
        // The picker starts at the desktop (the home folder when there is
        // none), with no name filled in; the current text is not preselected.
        KeepDialogStateOutOfTheConfigFolder();
        const QString dir = QFileDialog::getExistingDirectory(owner, FromText(prompt),
                                                              ExistingFolderOrHome(DesktopFolder()),
                                                              QFileDialog::ShowDirsOnly);
        return QFile::encodeName(dir).toStdString();
    }

    OpenFileAnswer OpenFile(QWidget* owner, const OpenFileRequest& r) override {
        KeepDialogStateOutOfTheConfigFolder();
        QFileDialog dialog(owner, FromText(r.title), ExistingFolderOrHome(r.initialDir));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList filters = SetNameFilters(dialog, r.filters);
        if (!filters.isEmpty()) {
            const int index =
                r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex : 1;
            dialog.selectNameFilter(filters[index - 1]);
        }
        if (!r.initialFileName.empty()) {
            dialog.selectFile(QFile::decodeName(r.initialFileName.c_str()));
        }
        OpenFileAnswer answer;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return answer;
        }
        answer.chosen = true;
        answer.path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
        // With the details hidden, Qt names the filter in use by its description.
        const QString used = dialog.selectedNameFilter();
        for (size_t i = 0; i < r.filters.size(); ++i) {
            const int n = static_cast<int>(i);
            if (used == filters[n] || used == FromText(r.filters[i].first).trimmed()) {
                answer.filterIndex = n + 1;
                break;
            }
        }
        return answer;
    }

    SaveFileAnswer SaveFile(QWidget* owner, const SaveFileRequest& r) override {
        KeepDialogStateOutOfTheConfigFolder();
        QFileDialog dialog(owner, FromText(r.title), ExistingFolderOrHome(r.initialDir));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        SetNameFilters(dialog, r.filters);
        if (!r.defaultSuffix.empty()) {
            dialog.setDefaultSuffix(FromText(r.defaultSuffix));
        }
        // A name typed without an extension gets the one of the file type
        // chosen ("*.svg" gives "svg"), not the one the dialog opened with.
        // The dialog emits no filterSelected when the type is chosen, so its
        // chooser is watched (Qt's own dialog; a native one has none and
        // keeps the first suffix).
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            types != nullptr && !r.defaultSuffix.empty()) {
            QObject::connect(types, &QComboBox::currentIndexChanged, &dialog, [&dialog, &r](int i) {
                if (i < 0 || static_cast<size_t>(i) >= r.filters.size()) {
                    return;
                }
                const std::string& pattern = r.filters[static_cast<size_t>(i)].second;
                if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                    pattern.find_first_of("*?; ", 2) == std::string::npos) {
                    dialog.setDefaultSuffix(FromText(pattern.substr(2)));
                }
            });
        }
        if (!r.initialFileName.empty()) {
            dialog.selectFile(FromPathText(r.initialFileName));
        }
        SaveFileAnswer answer;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return answer;
        }
        answer.chosen = true;
        answer.path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
        return answer;
    }
};

QtDialogs gQtDialogs;
UserDialogs* gDialogs = &gQtDialogs;

}  // namespace

SaveFileAnswer UserDialogs::SaveFile(QWidget* /*owner*/, const SaveFileRequest& /*request*/) {
    return {};
}

UserDialogs& Dialogs() {
    return *gDialogs;
}

void SetDialogs(UserDialogs* dialogs) {
    gDialogs = dialogs != nullptr ? dialogs : &gQtDialogs;
}

MsgAnswer ShowMessage(QWidget* owner, const std::string& text, const std::string& title,
                      MsgButtons buttons, MsgIcon icon, MsgDefault defaultButton) {
    return Dialogs().Message(owner, MessageRequest{text, title, buttons, icon, defaultButton});
}

}  // namespace platform
