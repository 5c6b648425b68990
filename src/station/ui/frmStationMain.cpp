// SPDX-License-Identifier: GPL-3.0-or-later

#include "station/ui/frmStationMain.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/Dates.h"
#include "common/Text.h"
#include "platform/ui/Text.h"
#include "station/StationFolders.h"
#include "station/ui/frmStationModelList.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"
#include "widgets/HelpKey.h"
#include "widgets/Mnemonics.h"
#include "widgets/NameItems.h"
#include "widgets/NewButton.h"
#include "widgets/frmInput.h"

namespace {

using platform::MsgIcon;

// Shown as the single row when the directory holds no station. The text alone doesn't mark the
// placeholder; see IsPlaceholder().
const char* const kNoStations = "No Stations";

}  // namespace

frmStationMain::frmStationMain(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStationMain"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Station Data Edit - ") + QString::fromLatin1(kAppTitle));

    Label1_ = new QLabel(QStringLiteral("Station Name"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    lstStation_ = new QListWidget(this);
    lstStation_->setObjectName(QStringLiteral("lstStation"));
    lstStation_->setAccessibleName(Label1_->text());
    Label1_->setBuddy(lstStation_);
    // Rows keep the order ListStations() gave them, and WriteStationIndex() hands them on in that
    // same order.
    lstStation_->setSortingEnabled(false);
    lstStation_->setMinimumSize(220, 260);
    btnAdd_ = NewButton(this, "btnAdd", "Add");
    btnEdit_ = NewButton(this, "btnEdit", "Edit");
    btnDelete_ = NewButton(this, "btnDelete", "Delete");
    btnReturn_ = NewButton(this, "btnReturn", "Return to Main");

    auto* left = new QVBoxLayout;
    left->addWidget(Label1_);
    left->addWidget(lstStation_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd_);
    buttons->addWidget(btnEdit_);
    buttons->addWidget(btnDelete_);
    buttons->addStretch(1);
    buttons->addWidget(btnReturn_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(btnAdd_, &QPushButton::clicked, this, &frmStationMain::AddStation);
    connect(btnEdit_, &QPushButton::clicked, this, &frmStationMain::EditStation);
    connect(btnDelete_, &QPushButton::clicked, this, &frmStationMain::DeleteStation);
    connect(btnReturn_, &QPushButton::clicked, this, &frmStationMain::ReturnClicked);

    // Reads gStationDir, so the station directory has to be set before this dialog is constructed.
    RefreshStationList();
    AddHelpKey(this, "Station list and station instrument editor");
    AssignMnemonics(this);
}

// Gives the name stored with the item through ItemName(), which Edit and Delete use to address the
// folder. An empty string means no selection, and both treat it that way.
std::string frmStationMain::SelectedText() const {
    const QList<QListWidgetItem*> selected = lstStation_->selectedItems();
    return selected.isEmpty() ? std::string() : ItemName(selected.front());
}

bool frmStationMain::IsPlaceholder(const std::string& name) const {
    // A station folder may itself be called "No Stations"; the placeholder
    // is the entry of the disabled list.
    return name == kNoStations && !lstStation_->isEnabled();
}

void frmStationMain::RefreshStationList() {
    // Clearing and refilling would otherwise emit selection signals for rows that are only being
    // rebuilt.
    const QSignalBlocker quiet(lstStation_);
    // The selection goes with the old rows, so after each refresh Edit and Delete need a new
    // choice by the user.
    lstStation_->clear();
    const std::vector<std::string> stations = ListStations(gStationDir);
    for (const std::string& name : stations) {
        AddNameItem(lstStation_, name);
    }
    if (stations.empty()) {
        lstStation_->addItem(QString::fromLatin1(kNoStations));
        // Disabling does two jobs: the row can't be picked, and IsPlaceholder() recognises it by
        // this state.
        lstStation_->setEnabled(false);
    } else {
        // An earlier refresh may have disabled the list; without this, the first station added to
        // an empty directory could not be selected.
        lstStation_->setEnabled(true);
    }
}

// Takes the names from the rows on screen, not from a new directory listing. With only the
// placeholder shown, the index is written from an empty list of names.
void frmStationMain::WriteStationIndex() {
    std::vector<std::string> names;
    for (int row = 0; row < lstStation_->count(); ++row) {
        // The folder's own bytes, as the stations' software finds it.
        std::string name = ItemName(lstStation_->item(row));
        if (!IsPlaceholder(name)) {
            names.push_back(std::move(name));
        }
    }
    // The leading :: picks the free function; the unqualified name would find this member, which
    // takes no arguments. A failure is only reported, so the caller carries on.
    if (const platform::Result r = ::WriteStationIndex(gStationDir, names); !r) {
        messages::Warn(this, "The station index file could not be written.", r);
    }
}

void frmStationMain::AddStation() {
    std::string typed;
    {
        frmInput input(this);
        input.setWindowTitle(QStringLiteral("Add Station directory"));
        input.lblCaption->setText(QStringLiteral("Input station name"));
        input.txtText->clear();
        input.cmbUnit->hide();
        input.exec();
        // The result of exec() is not examined: whatever text the box holds afterwards decides
        // what happens.
        typed = platform::ToPath(input.txtText->text());
    }
    // Trimming serves this test only. A name such as " A " goes on to MakeStation() with its
    // blanks.
    if (TrimBlanks(typed).empty()) {
        messages::Inform(this, "Station name is no input.");
        return;
    }
    // Converted back from the path form, so the comparison uses the text a row would display. It
    // is exact: "Lab" does not match "LAB" here.
    const QString asTyped = platform::FromPath(typed);
    bool exists = false;
    for (int row = 0; row < lstStation_->count(); ++row) {
        if (lstStation_->item(row)->text() == asTyped) {
            exists = true;
            break;
        }
    }
    if (exists) {
        messages::Inform(this, "This station name was already exist.");
    } else if (!MakeStation(gStationDir, typed)) {
        // Also a name that cannot be one folder of the station data
        // directory (separators, "." or "..", "INDEX"): nothing is made.
        messages::Inform(this, "Can't make a new station");
    }
    // Runs after a refusal too, so the list again matches the directory.
    RefreshStationList();
}

void frmStationMain::EditStation() {
    const std::string name = SelectedText();
    if (name.empty() || IsPlaceholder(name)) {
        messages::Inform(this, "No station is selected.");
        return;
    }
    {
        frmStationModelList editor(this);
        // Must be set before exec(): the editor loads on its first show and builds its folder path
        // and title from this name.
        editor.stStationName = name;
        editor.exec();
    }
    RefreshStationList();
}

void frmStationMain::DeleteStation() {
    const std::string name = SelectedText();
    if (name.empty() || IsPlaceholder(name)) {
        messages::Inform(this, "No stations is selected.");
        return;
    }
    if (!messages::AskOkCancel(this,
                               "Are you sure you want to delete \"" + name + "\" station data?",
                               MsgIcon::Exclamation)) {
        return;
    }
    // A refused move shows nothing; the list shows what remains.
    static_cast<void>(::DeleteStation(gStationDir, name));
    RefreshStationList();
}

// The only place that writes the index. Closing the dialog with Escape or the title bar goes
// through reject() and leaves the index file untouched.
void frmStationMain::ReturnClicked() {
    // Done before accept(), so a warning still appears over the open dialog; the dialog closes
    // even if the write failed.
    WriteStationIndex();
    accept();
}
