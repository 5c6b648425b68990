// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt dialogs behind platform::Dialogs(): the message box (buttons, icon,
// default button, title and text, and the answer each way of closing it
// gives) and the folder picker.
#include "platform/ui/UserDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/ScopedHome.h"
#include "support/TempDir.h"

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using SB = QMessageBox::StandardButton;

// Drives the real Qt dialogs without a user and checks what they show and what they return. Each
// dialog call blocks, so a zero-delay timer is queued first; it fires inside the dialog's own
// event loop, finds the active modal widget, records its state and closes it. Message box tests go
// through ShowAndAct and a table of button sets, and the recorded state comes back in this struct.
// Picker tests use a fixture with a temporary home, and the save tests queue their timers
// themselves. The timer must be queued before the dialog call, or nothing would close the dialog.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<SB> buttons;  // as the box holds them
    SB defaultButton = SB::NoButton;
};

// Shows the box and, once it is up, records what it shows and lets `act`
// close it.
MsgAnswer ShowAndAct(const platform::MessageRequest& request, Seen& seen,
                     const std::function<void(QMessageBox*)>& act) {
    // Shows after the call that the callback reached a box, so an answer that came back without
    // one shown does not pass unnoticed.
    bool acted = false;
    // The lambda captures locals by reference. That works because Message below does not return
    // until the box has closed, and the timer fires while it is waiting.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            // standardButton maps the widget back to its enum value, so tests compare roles rather
            // than button labels, which vary with language and style.
            seen.buttons.push_back(box->standardButton(b));
        }
        if (box->defaultButton() != nullptr) {
            seen.defaultButton = box->standardButton(box->defaultButton());
        }
        acted = true;
        act(box);
    });
    // Blocks in a nested event loop until `act` has closed the box from the timer.
    const MsgAnswer answer = platform::Dialogs().Message(nullptr, request);
    EXPECT_TRUE(acted);
    return answer;
}

struct ButtonCase {
    MsgButtons set;
    std::vector<SB> buttons;         // in order
    std::vector<MsgAnswer> answers;  // of each button, in the same order
    MsgAnswer escape;                // Escape key or close box
};

// The escape answer is Cancel where the set has that button. The sets without it have their own:
// Ok for the single button, Abort for AbortRetryIgnore and No for YesNo. `buttons` and `answers`
// are read with the same index, so they must stay equal in length and order.
const ButtonCase kButtonCases[] = {
    {MsgButtons::Ok, {SB::Ok}, {MsgAnswer::Ok}, MsgAnswer::Ok},
    {MsgButtons::OkCancel,
     {SB::Ok, SB::Cancel},
     {MsgAnswer::Ok, MsgAnswer::Cancel},
     MsgAnswer::Cancel},
    {MsgButtons::AbortRetryIgnore,
     {SB::Abort, SB::Retry, SB::Ignore},
     {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore},
     MsgAnswer::Abort},
    {MsgButtons::YesNoCancel,
     {SB::Yes, SB::No, SB::Cancel},
     {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel},
     MsgAnswer::Cancel},
    {MsgButtons::YesNo, {SB::Yes, SB::No}, {MsgAnswer::Yes, MsgAnswer::No}, MsgAnswer::No},
    {MsgButtons::RetryCancel,
     {SB::Retry, SB::Cancel},
     {MsgAnswer::Retry, MsgAnswer::Cancel},
     MsgAnswer::Cancel},
};

// Takes its argument by value, so the caller's vector keeps its order.
std::vector<SB> Sorted(std::vector<SB> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(QtMessageBox, EveryButtonSetShowsItsButtonsAndAnswersByTheButtonPressed) {
    for (const ButtonCase& c : kButtonCases) {
        // Each button needs a box of its own, since a click closes it: YesNoCancel is shown three
        // times, and pressing index 1 must answer No.
        for (size_t pressed = 0; pressed < c.buttons.size(); ++pressed) {
            SCOPED_TRACE(::testing::Message()
                         << "set " << static_cast<int>(c.set) << ", button " << pressed);
            Seen seen;
            const MsgAnswer answer =
                ShowAndAct({"text", "title", c.set, MsgIcon::None}, seen,
                           [&](QMessageBox* box) { box->button(c.buttons[pressed])->click(); });
            EXPECT_EQ(answer, c.answers[pressed]);
            // The platform's button box decides the order on screen.
            EXPECT_EQ(Sorted(seen.buttons), Sorted(c.buttons));
        }
    }
}

TEST(QtMessageBox, EscapeAndTheCloseBoxGiveTheCancellingAnswer) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(static_cast<int>(c.set));
        // Both calls below append to the same `seen`, so its button list ends up holding the set
        // twice. Only the answers are compared here.
        Seen seen;
        EXPECT_EQ(ShowAndAct({"text", "title", c.set, MsgIcon::None}, seen,
                             [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
                  c.escape);
        EXPECT_EQ(ShowAndAct({"text", "title", c.set, MsgIcon::None}, seen,
                             [](QMessageBox* box) { box->close(); }),
                  c.escape);
    }
}

TEST(QtMessageBox, DefaultButtonIsTheOneAtTheGivenPosition) {
    // Indexed by button position, so it needs as many entries as the largest set in the table has
    // buttons, which is three. For YesNo, index 1 asks for Second and expects the No button.
    const MsgDefault positions[] = {MsgDefault::First, MsgDefault::Second, MsgDefault::Third};
    for (const ButtonCase& c : kButtonCases) {
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(::testing::Message()
                         << "set " << static_cast<int>(c.set) << ", default " << i);
            Seen seen;
            // Enter presses the default button.
            const MsgAnswer answer =
                ShowAndAct({"text", "title", c.set, MsgIcon::None, positions[i]}, seen,
                           [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
            // The recorded default and the answer to Enter are checked separately: a button could
            // be marked as default while the key press went to another.
            EXPECT_EQ(seen.defaultButton, c.buttons[i]);
            EXPECT_EQ(answer, c.answers[i]);
        }
    }
}

TEST(QtMessageBox, ShowsTitleTextAndIcon) {
    // The names agree except for Exclamation, which Qt calls Warning.
    const std::pair<MsgIcon, QMessageBox::Icon> icons[] = {
        {MsgIcon::None, QMessageBox::NoIcon},
        {MsgIcon::Critical, QMessageBox::Critical},
        {MsgIcon::Question, QMessageBox::Question},
        {MsgIcon::Exclamation, QMessageBox::Warning},
        {MsgIcon::Information, QMessageBox::Information},
    };
    for (const auto& [icon, qtIcon] : icons) {
        Seen seen;
        // The byte 0xB5 alone is not valid UTF-8. It is expected to be read as Latin-1 and shown
        // as the micro sign U+00B5, with the CR LF in the text unchanged.
        ShowAndAct({"First line.\r\nSecond line: \xb5W", "Norvale Vantrel", MsgButtons::Ok, icon},
                   seen, [](QMessageBox* box) { box->button(SB::Ok)->click(); });
        EXPECT_EQ(seen.icon, qtIcon) << static_cast<int>(icon);
        EXPECT_EQ(seen.title, QStringLiteral("Norvale Vantrel"));
        EXPECT_EQ(seen.text, QString::fromUtf8("First line.\r\nSecond line: \u00b5W"));
    }
}

TEST(QtMessageBox, PathsInTheHostEncodingShowAsTyped) {
    // A path in a message is UTF-8 on disk; 8-bit file texts stay Latin-1.
    Seen seen;
    // The bytes C3 B6 are valid UTF-8 for U+00F6. Read as Latin-1 they would show as two
    // characters, U+00C3 and U+00B6, and the path would not match what the user typed.
    ShowAndAct({"Cannot write /home/j\xc3\xb6rg/cal/SN1: No space left on device",
                "Norvale Vantrel", MsgButtons::Ok, MsgIcon::Critical},
               seen, [](QMessageBox* box) { box->button(SB::Ok)->click(); });
    EXPECT_EQ(seen.text,
              QString::fromUtf8("Cannot write /home/j\u00f6rg/cal/SN1: No space left on device"));
}

}  // namespace

// The folder picker, with the home folder moved into a temporary folder.
class QtFolderPicker : public ::testing::Test {
protected:
    // Opens the picker; `act` gets the dialog once it is up.
    std::string Pick(const std::function<void(QFileDialog*)>& act) {
        bool acted = false;
        // Queued ahead of BrowseForFolder for the same reason as in ShowAndAct: the call returns
        // only after `act` has closed the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no folder picker";
                return;
            }
            acted = true;
            act(dialog);
        });
        const std::string chosen =
            platform::Dialogs().BrowseForFolder(nullptr, "Browse for station data directory.");
        EXPECT_TRUE(acted);
        return chosen;
    }

    // Must be declared before home_, which is built from its path. Members are destroyed in
    // reverse order, so the home override ends while the folder still exists.
    testsupport::TempDir dir_;
    testsupport::ScopedHome home_{dir_.path()};
};

TEST_F(QtFolderPicker, StartsAtTheDesktopOrTheHomeFolderAndCancelGivesNothing) {
    QString title;
    QString start;
    // A marker text: if the name field is not found, it stays and the checks for an empty name
    // fail instead of passing by accident.
    QString name = QStringLiteral("not looked at");
    // Used for all three visits below. Each one overwrites title, start and name, so the checks
    // must follow their own Pick call.
    auto cancel = [&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        start = dialog->directory().absolutePath();
        // The field is found by its Qt object name, which ties the test to a dialog built from
        // widgets; a native one would have no such child.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name = edit->text();
        }
        dialog->reject();
    };
    EXPECT_EQ(Pick(cancel), "");
    EXPECT_EQ(title, QStringLiteral("Browse for station data directory."));
    // Without a desktop folder the picker opens the home folder, with no name
    // filled in (Enter would otherwise look for a "Desktop" that is not there).
    EXPECT_EQ(start, QString::fromStdString(dir_.path()));
    EXPECT_EQ(name, QString());

    // Created only now, so the same home first lacks a desktop folder and then has one.
    dir_.MakeFolder("Desktop");
    EXPECT_EQ(Pick(cancel), "");
    EXPECT_EQ(start, QString::fromStdString(dir_ / "Desktop"));
    EXPECT_EQ(name, QString());

    // The desktop is the folder the user's folder settings name.
    dir_.MakeFolder("Schreibtisch");
    // Both desktop folders exist at this point, so the start folder shows that the setting wins
    // over the default name "Desktop". The $HOME in the value has to be expanded to the temporary
    // home.
    dir_.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(Pick(cancel), "");
    EXPECT_EQ(start, QString::fromStdString(dir_ / "Schreibtisch"));
}

// The program keeps one settings file: the picker's own state (history, last
// folder, layout) goes nowhere near the user's configuration folder.
TEST_F(QtFolderPicker, KeepsItsStateOutOfTheConfigurationFolder) {
    dir_.MakeFolder("Desktop/stations");
    Pick([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(dir_ / "Desktop/stations"));
        // accept is protected in QFileDialog, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_FALSE(testsupport::Exists(dir_ / ".config/QtProject.conf"));
    // Asks QSettings where Qt's own user settings would now be stored. The path must lie outside
    // the whole temporary home, not just outside .config.
    const QString stateFile =
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_FALSE(stateFile.startsWith(QString::fromStdString(dir_ / ".config")));
    EXPECT_FALSE(stateFile.startsWith(QDir::homePath()));
}

TEST_F(QtFolderPicker, GivesTheChosenFolder) {
    dir_.MakeFolder("Desktop/stations");
    const std::string chosen = Pick([&](QFileDialog* dialog) {
        // Moves away from the start folder, so the result shows that the folder reached in the
        // dialog is returned and not the one it opened with.
        dialog->setDirectory(QString::fromStdString(dir_ / "Desktop/stations"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(chosen, dir_ / "Desktop/stations");
}

// The save-file dialog: its title, start folder and proposed name; Cancel gives
// nothing, a name typed without an extension gets the suffix.
TEST_F(QtFolderPicker, SaveDialogProposesANameAndAddsTheSuffix) {
    dir_.MakeFolder("out");
    platform::SaveFileRequest request;
    request.title = "Export CSV";
    request.filters = {{"CSV files (*.csv)", "*.csv"}};
    request.initialDir = dir_ / "out";
    request.initialFileName = "calibration-due.csv";
    request.defaultSuffix = "csv";
    QString title;
    QString start;
    QString name;
    // Runs the dialog once and refreshes title, start and name. The timer's lambda refers to
    // `act`, which stays alive because SaveFile blocks until the dialog is closed.
    const auto save = [&](const std::function<void(QFileDialog*)>& act) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no save dialog";
                return;
            }
            title = dialog->windowTitle();
            start = dialog->directory().absolutePath();
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name = edit->text();
            }
            act(dialog);
        });
        return platform::Dialogs().SaveFile(nullptr, request);
    };
    // Cancelling is reported through `chosen`, although a name was already proposed in the field.
    platform::SaveFileAnswer answer = save([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(answer.chosen);
    EXPECT_EQ(title, QStringLiteral("Export CSV"));
    EXPECT_EQ(start, QString::fromStdString(dir_ / "out"));
    EXPECT_EQ(name, QStringLiteral("calibration-due.csv"));

    answer = save([](QFileDialog* dialog) {
        // Replaces the proposed name completely. "due" has no extension, so the default suffix
        // makes it "due.csv" in the start folder.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("due");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_TRUE(answer.chosen);
    EXPECT_EQ(answer.path, dir_ / "out/due.csv");
}

// A name typed without an extension gets the suffix of the file type chosen
// in the dialog, not the one it opened with: the SVG type gives "curve.svg".
TEST_F(QtFolderPicker, SaveDialogAddsTheSuffixOfTheChosenFileType) {
    platform::SaveFileRequest request;
    request.title = "Export plot";
    request.filters = {{"PNG image (*.png)", "*.png"}, {"SVG drawing (*.svg)", "*.svg"}};
    request.initialDir = dir_.path();
    request.initialFileName = "PW20A.png";
    request.defaultSuffix = "png";
    // `downs` is the number of Down key presses in the file type list: 0 keeps PNG, the first
    // entry, and 1 moves to SVG.
    const auto save = [&](int downs) {
        QTimer::singleShot(0, [downs] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no save dialog";
                return;
            }
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < downs; ++i) {
                QTest::keyClick(types, Qt::Key_Down);
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("curve");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        return platform::Dialogs().SaveFile(nullptr, request);
    };
    EXPECT_EQ(save(1).path, dir_ / "curve.svg");
    // Run after the SVG visit, so it also shows that the earlier choice does not carry over: a new
    // dialog starts at PNG again.
    EXPECT_EQ(save(0).path, dir_ / "curve.png");
    // Back from SVG to PNG in one visit.
    request.initialFileName = "PW20A.svg";
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // Down selects SVG and Up returns to PNG. The suffix has to follow both changes, since one
        // that followed only the first would give "again.svg".
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Up);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("again");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(platform::Dialogs().SaveFile(nullptr, request).path, dir_ / "again.png");
}
