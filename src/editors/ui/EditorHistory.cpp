// SPDX-License-Identifier: GPL-3.0-or-later

// The history of the file a calibration editor edits: "History...",
// "Compare with previous" before OK, and a kept version shown read-only in
// the same editor with its "Restore".

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "caldata/CalDataBase.h"
#include "caldata/Models.h"
#include "common/Text.h"
#include "editors/ui/CalEditorBase.h"
#include "editors/ui/CalHeaderPanel.h"
#include "editors/ui/CellEditor.h"
#include "editors/ui/OpenEditor.h"
#include "editors/ui/TableTools.h"
#include "history/CalHistory.h"
#include "history/ui/frmCompare.h"
#include "history/ui/frmHistory.h"
#include "platform/ui/Text.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"
#include "widgets/NewButton.h"

std::vector<QWidget*> CalEditorBase::HistoryButtons() const {
    return {btnHistory_, btnComparePrevious_, btnRestore_};
}

void CalEditorBase::AddHistoryButtons(QBoxLayout* buttons, int at) {
    btnHistory_ = NewButton(this, "btnHistory", "History...");
    btnComparePrevious_ = NewButton(this, "btnComparePrevious", "Compare with previous");
    btnRestore_ = NewButton(this, "btnRestore", "Restore");
    btnRestore_->hide();
    buttons->insertWidget(at, btnRestore_);
    buttons->insertWidget(at, btnComparePrevious_);
    buttons->insertWidget(at, btnHistory_);
    connect(btnHistory_, &QPushButton::clicked, this, &CalEditorBase::ShowHistory);
    connect(btnComparePrevious_, &QPushButton::clicked, this, &CalEditorBase::CompareWithPrevious);
    connect(btnRestore_, &QPushButton::clicked, this, [this] {
        if (restoreVersion_ && restoreVersion_(this)) {
            saved_ = true;
            accept();
        }
    });
}

bool CalEditorBase::PrepareVersion(const std::string& model, const std::string& bytes,
                                   const std::string& title,
                                   std::function<bool(QWidget*)> restore) {
    header_->InitDateControls();
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info == nullptr || !Edits(*info) || info->create == nullptr) {
        messages::Warn(this, "No calibration data editor for the model " + model);
        return false;
    }
    caldata_ = info->create();
    // The version is read as the editor reads its files: the tabbed editor
    // over the model's defaults.
    if (order_ == editors::LoadOrder::DefaultsThenFile) {
        static_cast<void>(caldata_->SetInitialDefaultData());
    }
    caldata_->LoadCalibrationDataFromBytes(bytes);
    context_ = editors::EditorContext();
    context_.model = info;
    context_.modelFolder = ModelFolderPath(gCalibrationDir, model);
    CalListEntry entry;
    ReadCalListHeader(bytes, entry);
    context_.entry = entry;  // the serial number is fixed, as for a listed file
    restoreVersion_ = std::move(restore);
    Fill();
    MakeReadOnly(title);
    return true;
}

void CalEditorBase::MakeReadOnly(const std::string& title) {
    readOnly_ = true;
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + platform::FromFileText(title) +
                   QStringLiteral(" (read only)"));
    // Nothing of the window changes the data: no cell edit, no header box,
    // no point added or deleted, no paste, no undo, no OK.
    cellEditor_->canEdit = [](const CellRef&) { return false; };
    for (QLineEdit* box : header_->findChildren<QLineEdit*>()) {
        box->setReadOnly(true);
    }
    for (QWidget* w : header_->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QLabel*>(w) == nullptr) {
            w->setEnabled(false);
        }
    }
    for (const char* name : {"btnAddPoint", "btnDeletePoint", "chkCheck"}) {
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) {
            w->setEnabled(false);
        }
    }
    if (auto* serial = findChild<QLineEdit*>(QStringLiteral("txtTabSerial"))) {
        serial->setReadOnly(true);
    }
    tools_->SetReadOnly(true);
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("btnOk"))) {
        ok->hide();
    }
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("btnCancel"))) {
        cancel->setText(QStringLiteral("Close"));
    }
    btnHistory_->hide();
    btnComparePrevious_->hide();
    btnRestore_->setVisible(static_cast<bool>(restoreVersion_));
}

std::string CalEditorBase::ShownBytes() {
    if (!caldata_) {
        return {};
    }
    cellEditor_->Commit();
    header_->StoreInto(*caldata_);
    StoreTable();
    const auto* base = dynamic_cast<const CalDataBase*>(caldata_.get());
    return base != nullptr ? base->FileContents() : std::string();
}

std::string CalEditorBase::SavePathShown() const {
    // An existing file is the file opened; new data is the serial number's
    // file (which may have a history: a serial whose file was deleted).
    if (context_.Existing() && !context_.Path().empty()) {
        return context_.Path();
    }
    return context_.SavePath(header_->Serial());
}

void CalEditorBase::ShowHistory() {
    if (!caldata_ || context_.model == nullptr) {
        return;
    }
    if (!context_.Existing() && TrimBlanks(header_->Serial()).empty()) {
        messages::Inform(this, "Enter the serial number first: its file's history is shown.");
        return;
    }
    const history::FileRef ref = history::CalFileRefOf(SavePathShown());
    HistoryHooks hooks;
    hooks.openVersion = OpenCalDataVersion;
    hooks.shownBytes = [this]() -> std::optional<std::string> { return ShownBytes(); };
    hooks.loaded = context_.loaded;
    frmHistory window(this, gCalibrationDir, std::string(context_.model->number), ref.name, true,
                      std::move(hooks));
    window.exec();
    if (window.Restored()) {
        // The file now holds the version restored; this window's data is
        // not what is on disk, so it closes as after a save.
        saved_ = true;
        accept();
    }
}

void CalEditorBase::CompareWithPrevious() {
    if (!caldata_ || context_.model == nullptr) {
        return;
    }
    const std::string shown = ShownBytes();
    std::optional<history::Version> which;
    const std::optional<std::string> previous =
        history::PreviousVersionBytes(history::CalFileRefOf(SavePathShown()), shown, &which);
    if (!previous) {
        messages::Inform(this,
                         "There is no earlier version of this calibration data to compare "
                         "with.");
        return;
    }
    const std::string earlierName =
        which ? "version " + std::to_string(which->number) + ", " + VersionWords(*which).substr(12)
              : std::string("the file as saved");
    frmCompare compare(this, std::string(context_.model->number), *previous, shown, earlierName,
                       "this window (not saved)");
    if (compare.Compared()) {
        compare.exec();
    }
}

void OpenCalDataVersion(QWidget* owner, const std::string& model, const std::string& bytes,
                        const std::string& title, const std::function<bool(QWidget*)>& restore) {
    std::unique_ptr<CalEditorBase> editor = MakeCalDataEditor(owner, model);
    if (editor->PrepareVersion(model, bytes, title, restore)) {
        editor->exec();
    }
}
