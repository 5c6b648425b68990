// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialog object: its fields, what it asks the open-file dialog and
// what it reads back.

#include "editors/ui/cFileDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "platform/SystemInfo.h"
#include "support/ScopedHome.h"
#include "support/TempDir.h"
#include "support/ui_ScriptedDialogs.h"

using namespace std::string_literals;

namespace {

using Filters = std::vector<std::pair<std::string, std::string>>;

// Records the owner window as well, which the scripted dialogs do not keep.
class OwnerRecorder final : public platform::UserDialogs {
public:
    // Installs itself as the program's dialogs for its lifetime. The destructor sets null and does
    // not restore an earlier object, so it is not meant to be nested with the scripted dialogs.
    OwnerRecorder() { platform::SetDialogs(this); }
    ~OwnerRecorder() override { platform::SetDialogs(nullptr); }
    platform::MsgAnswer Message(QWidget*, const platform::MessageRequest&) override {
        return platform::MsgAnswer::Ok;
    }
    std::string BrowseForFolder(QWidget*, const std::string&) override { return ""; }
    platform::OpenFileAnswer OpenFile(QWidget* owner, const platform::OpenFileRequest&) override {
        owners.push_back(owner);
        // A default answer counts as cancelled, so ShowOpen returns false after the owner has been
        // recorded.
        return {};
    }
    std::vector<QWidget*> owners;
};

// The file dialog up on the screen; a failure (with whatever window is up
// closed, so the test goes on) when there is none.
QFileDialog* ShownFileDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    // The cast also accepts null, so no window at all and a window of another kind both end in the
    // branch below.
    auto* shown = qobject_cast<QFileDialog*>(modal);
    if (shown == nullptr) {
        ADD_FAILURE() << "no file dialog is shown";
        if (modal != nullptr) {
            // The open window keeps ShowOpen in its event loop; without closing it the test would
            // hang instead of failing.
            modal->close();
        }
    }
    return shown;
}

TEST(cFileDialog, ANewObjectPreselectsTheFirstFilter) {
    const cFileDialog dialog;
    // The filter index counts from 1, so 1 is the first filter and not the second.
    EXPECT_EQ(dialog.FilterIndex(), 1);
    EXPECT_EQ(dialog.FileName(), "");
}

TEST(cFileDialog, FileNameReadsBackWithoutPaddingAndCutAtNul) {
    cFileDialog dialog;
    dialog.FileName("  padded  ");
    EXPECT_EQ(dialog.FileName(), "padded");
    // The s suffix makes a string of eight characters with the NUL inside. A plain literal would
    // end at the NUL and the cut would not be tested.
    dialog.FileName("cut\0rest"s);
    EXPECT_EQ(dialog.FileName(), "cut");
}

TEST(cFileDialog, ShowOpenAsksWithTheFieldsAndReadsTheChoiceBack) {
    testsupport::ScriptedDialogs dialogs;
    cFileDialog dialog;
    dialog.Caption("Choice KT500A Calibration Data File from Folder");
    dialog.Filter("Calibration Data(*.dat)|*.dat|All files(*.*)|*.*");
    dialog.Flags(4);
    dialog.InitialDir("/start");

    // The answer stands for a user who picked a file and switched to the second filter; the dialog
    // object has to take over both.
    dialogs.AnswerOpenFile(platform::OpenFileAnswer{true, "/start/my kit.dat", 2});
    EXPECT_TRUE(dialog.ShowOpen());
    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    // Refers to the recorded first request, so it is read before the second ShowOpen adds another
    // one to the list.
    const platform::OpenFileRequest& asked = dialogs.fileRequests()[0];
    EXPECT_EQ(asked.title, "Choice KT500A Calibration Data File from Folder");
    EXPECT_EQ(asked.filters,
              (Filters{{"Calibration Data(*.dat)", "*.dat"}, {"All files(*.*)", "*.*"}}));
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.initialDir, "/start");
    EXPECT_EQ(asked.initialFileName, "");
    EXPECT_EQ(dialog.FileName(), "/start/my kit.dat");
    // The index now comes from the answer and replaces the 1 the request was made with.
    EXPECT_EQ(dialog.FilterIndex(), 2);

    // Cancel leaves the name as it was; the next dialog starts with it.
    dialogs.AnswerOpenFile("");
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName(), "/start/my kit.dat");
    EXPECT_EQ(dialogs.fileRequests()[1].initialFileName, "/start/my kit.dat");
    // The filter chosen last time is offered again, just like the name.
    EXPECT_EQ(dialogs.fileRequests()[1].filterIndex, 2);
}

TEST(cFileDialog, CancelOnANewObjectGivesAnEmptyName) {
    testsupport::ScriptedDialogs dialogs;
    cFileDialog dialog;
    dialogs.AnswerOpenFile("");
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FilterIndex(), 1);
}

TEST(cFileDialog, FilterListForms) {
    // The list alternates description and pattern, separated by "|". Several patterns joined by
    // ";" stay one string. An empty text gives no filters at all.
    const std::pair<std::string, Filters> cases[] = {
        {"", {}},
        {"Text|*.txt", {{"Text", "*.txt"}}},
        {"Text|*.txt|Odd", {{"Text", "*.txt"}}},  // a description without a pattern
        {"Data|*.dat;*.cal|All|*", {{"Data", "*.dat;*.cal"}, {"All", "*"}}},
    };
    for (const auto& [filter, expected] : cases) {
        SCOPED_TRACE(filter);
        // Created anew in each round, so the count of requests starts from zero for every form.
        testsupport::ScriptedDialogs dialogs;
        cFileDialog dialog;
        dialog.Filter(filter);
        dialogs.AnswerOpenFile("");
        dialog.ShowOpen();
        ASSERT_EQ(dialogs.fileRequests().size(), 1u);
        EXPECT_EQ(dialogs.fileRequests()[0].filters, expected);
    }
}

TEST(cFileDialog, OwnerWindowIsHandedToTheDialog) {
    // Has to exist before ShowOpen, which asks whichever dialogs are installed at that moment.
    OwnerRecorder recorder;
    QWidget owner;
    cFileDialog dialog;
    dialog.OwnerWnd(&owner);
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(recorder.owners, std::vector<QWidget*>{&owner});
}

// The program's own file dialog (Qt's), answered by a step that runs once it
// is up.
TEST(cFileDialog, TheRealDialogOffersTheDescriptionsAsGivenAndEveryFileUnderAllFiles) {
    testsupport::TempDir dir;
    dir.Write("desk/kit.dat", "x");
    // A name without a dot. Taken literally, the pattern "*.*" would not match it, so it shows
    // whether "All files" really lists every file.
    dir.Write("desk/KIT00001", "x");
    QWidget owner;
    cFileDialog dialog;
    dialog.OwnerWnd(&owner);
    dialog.Caption("Choice KT500B Calibration Data File from Folder");
    dialog.Filter("Calibration Data(*.dat)|*.dat|All files(*.*)|*.*");
    dialog.InitialDir(dir / "desk");

    // The step below fills these through references. That works because ShowOpen returns only
    // after the dialog is closed, while they are still in scope.
    std::vector<std::string> offered;
    int preselected = -1;
    std::string title;
    std::string folder;
    QWidget* parent = nullptr;
    QStringList listedUnderAllFiles;
    // Queued before ShowOpen, which blocks; the timer fires in the dialog's event loop once it is
    // up.
    QTimer::singleShot(0, [&] {
        QFileDialog* shown = ShownFileDialog();
        if (shown == nullptr) {
            return;
        }
        title = shown->windowTitle().toStdString();
        folder = QDir(shown->directory()).absolutePath().toStdString();
        parent = shown->parentWidget();
        // Qt's own widget dialog gives its filter box this object name; a native dialog of the
        // platform would have no such child.
        auto* types = shown->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i) {
            offered.push_back(types->itemText(i).toStdString());
        }
        preselected = types->currentIndex();
        shown->selectNameFilter(shown->nameFilters().at(1));
        // The patterns the dialog's file list matches with.
        auto* files = shown->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        // Applies the dialog's patterns to the folder directly, so the result does not depend on
        // when the file list has finished loading. Sorting is case-sensitive, which puts
        // "KIT00001" before "kit.dat".
        listedUnderAllFiles =
            QDir(shown->directory()).entryList(files->nameFilters(), QDir::Files, QDir::Name);
        shown->selectFile(QString::fromStdString(dir / "desk/KIT00001"));
        // accept is protected in QFileDialog, so it is called through QDialog's; being virtual, it
        // still runs the file dialog's version.
        QMetaObject::invokeMethod(shown, &QDialog::accept);
    });
    EXPECT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(title, "Choice KT500B Calibration Data File from Folder");
    EXPECT_EQ(folder, QDir(QString::fromStdString(dir / "desk")).absolutePath().toStdString());
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(offered, (std::vector<std::string>{"Calibration Data(*.dat)", "All files(*.*)"}));
    // The combo box counts from 0, so filter index 1 is entry 0 here. In the same way the second
    // filter selected above comes back as 2.
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(listedUnderAllFiles, (QStringList{"KIT00001", "kit.dat"}));
    EXPECT_EQ(dialog.FileName(), dir / "desk/KIT00001");
    EXPECT_EQ(dialog.FilterIndex(), 2);
}

TEST(cFileDialog, CancellingTheRealDialogLeavesTheNameEmpty) {
    cFileDialog dialog;
    dialog.Filter("Calibration Data(*.dat)|*.dat|All files(*.*)|*.*");
    // No scripted dialogs are installed in this test, so ShowOpen brings up the real one and needs
    // this step to close it.
    QTimer::singleShot(0, [] {
        QFileDialog* shown = ShownFileDialog();
        if (shown == nullptr) {
            return;
        }
        shown->reject();
    });
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FilterIndex(), 1);
}

TEST(cFileDialog, SpecialFolderZeroIsTheDesktopOrElseTheHomeFolder) {
    testsupport::TempDir home;
    // Declared after the temporary folder, so the home setting is put back before the folder is
    // removed.
    testsupport::ScopedHome moved(home.path());
    cFileDialog dialog;
    dialog.InitialDir("/before");
    // A number other than the supported one is refused, and the folder set before stays.
    EXPECT_FALSE(dialog.SetInitialDirToSpecialFolder(5));
    EXPECT_EQ(dialog.InitialDir(), "/before");
    // No desktop folder: the home folder.
    EXPECT_TRUE(dialog.SetInitialDirToSpecialFolder(0));
    EXPECT_EQ(dialog.InitialDir(), home.path());
    home.MakeFolder("Desktop");
    // The folder is looked up at each call, so a desktop created in the meantime is found without
    // a new object.
    EXPECT_TRUE(dialog.SetInitialDirToSpecialFolder(0));
    EXPECT_EQ(dialog.InitialDir(), home / "Desktop");
}

// The kit import's dialog on an account without a desktop folder opens in the
// home folder with no file name filled in.
TEST(cFileDialog, TheRealDialogWithoutADesktopOpensAtHomeWithNoNameFilledIn) {
    testsupport::TempDir home;
    testsupport::ScopedHome moved(home.path());
    cFileDialog dialog;
    dialog.Filter("Calibration Data(*.dat)|*.dat|All files(*.*)|*.*");
    dialog.SetInitialDirToSpecialFolder(0);
    std::string folder;
    // Starts with a text that cannot be the result. If the name box were not found, the comparison
    // with an empty name would fail instead of passing unnoticed.
    std::string name = "not looked at";
    QTimer::singleShot(0, [&] {
        QFileDialog* shown = ShownFileDialog();
        if (shown == nullptr) {
            return;
        }
        folder = QDir(shown->directory()).absolutePath().toStdString();
        if (auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name = edit->text().toStdString();
        }
        shown->reject();
    });
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(folder, home.path());
    EXPECT_EQ(name, "");
    // Qt can store a file dialog's state in this settings file. Opening the dialog must leave none
    // in the user's home folder.
    EXPECT_FALSE(testsupport::Exists(home / ".config/QtProject.conf"));
}

TEST(cFileDialog, ShowSaveShowsNothing) {
    testsupport::ScriptedDialogs dialogs;
    cFileDialog dialog;
    // Returns false as a cancelled dialog would, without asking the installed dialogs for
    // anything.
    EXPECT_FALSE(dialog.ShowSave());
    EXPECT_TRUE(dialogs.fileRequests().empty());
}

}  // namespace
