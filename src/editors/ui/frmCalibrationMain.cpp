// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/frmCalibrationMain.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include "caldata/Models.h"
#include "common/Text.h"
#include "editors/KitImport.h"
#include "editors/SerialSearch.h"
#include "editors/ui/OpenEditor.h"
#include "editors/ui/cFileDialog.h"
#include "history/CalHistory.h"
#include "history/ui/frmHistory.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/ui/Text.h"
#include "store/FileIOCommon.h"
#include "store/Globals.h"
#include "store/LastFolders.h"
#include "store/SaveGuard.h"
#include "store/ui/Messages.h"
#include "widgets/HelpKey.h"
#include "widgets/Mnemonics.h"
#include "widgets/NameItems.h"
#include "widgets/NewButton.h"
#include "widgets/SelectOnTabFocus.h"

namespace {

// The kind of a listed model folder; nullptr for a model the program does not
// know.
const caldata::ModelInfo* ModelOf(const std::string& model) {
    return caldata::FindModel(model);
}

// A null model counts as no kit, so the result of ModelOf can be passed in unchecked.
bool IsKit(const caldata::ModelInfo* model) {
    return model != nullptr && model->kind == caldata::ModelKind::Kit;
}

// The listing index a serial list entry stands for.
constexpr int kListingIndexRole = Qt::UserRole;

const char* const kNothingSelected = "No calibration data is selected.";
const char* const kCannotDelete = "Can't delete cal data";
// The option flag the kit import's file dialog gets: no read-only check box.
constexpr std::int32_t kHideReadOnly = 4;
constexpr std::int32_t kDesktopFolder = 0;

// Makes the model's folder when it is missing. False (the user has been told)
// when it cannot be made.
bool EnsureModelFolder(QWidget* owner, const std::string& folder, bool& made) {
    // Set before the first return, so that on success the caller can tell a new folder, which the
    // model list does not show yet, from one that was already there.
    made = false;
    if (FolderExists(folder)) {
        return true;
    }
    if (platform::Result r = platform::MakeFolder(folder); !r) {
        messages::Warn(owner, r.message);
        return false;
    }
    made = true;
    return true;
}

}  // namespace

frmCalibrationMain::frmCalibrationMain(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCalibrationMain"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QString::fromLatin1("Calibration Data Menu - ") +
                   QString::fromLatin1(kAppTitle));

    Label1_ = new QLabel(QStringLiteral("Current  Modules Lists"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1_->font();
    heading.setBold(true);
    Label1_->setFont(heading);

    LstInstrment_ = new QListWidget(this);
    LstInstrment_->setObjectName(QStringLiteral("LstInstrment"));
    LstInstrment_->setSortingEnabled(false);
    LstInstrment_->setMinimumSize(140, 260);
    Label1_->setBuddy(LstInstrment_);
    LstInstrment_->setAccessibleName(QStringLiteral("Models"));
    // The search box above the serial numbers: it shows the files whose
    // serial number, calibration number or comment holds the text typed.
    lblSearch_ = new QLabel(QStringLiteral("Search"), this);
    lblSearch_->setObjectName(QStringLiteral("lblSearch"));
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->setPlaceholderText(QStringLiteral("serial, calibration number or comment"));
    txtSearch_->setClearButtonEnabled(true);
    lblSearch_->setBuddy(txtSearch_);
    lstSerialNumber_ = new QListWidget(this);
    lstSerialNumber_->setObjectName(QStringLiteral("lstSerialNumber"));
    lstSerialNumber_->setAccessibleName(QStringLiteral("Serial numbers"));
    lstSerialNumber_->setSortingEnabled(false);
    lstSerialNumber_->setMinimumSize(200, 260);
    new SelectOnTabFocus(lstSerialNumber_);

    btnAdd_ = NewButton(this, "btnAdd", "Add");
    btnEdit_ = NewButton(this, "btnEdit", "Edit");
    btnDelete_ = NewButton(this, "btnDelete", "Delete");
    btnHistory_ = NewButton(this, "btnHistory", "History...");
    btnReturn_ = NewButton(this, "btnReturn", "Return to Main");

    // The "Add" menu has no menu bar of its own: it only pops up.
    mnuAdd_ = new QMenu(QStringLiteral("Add"), this);
    mnuAdd_->setObjectName(QStringLiteral("mnuAdd"));
    for (const caldata::ModelInfo& model : caldata::AllModels()) {
        const std::string m(model.number);
        QAction* entry = mnuAdd_->addAction(QString::fromLatin1(m.c_str()));
        entry->setObjectName(QString::fromLatin1("mnu") + QString::fromLatin1(m.c_str()));
        const bool kit = model.kind == caldata::ModelKind::Kit;
        connect(entry, &QAction::triggered, this, [this, m, kit] {
            mnuAdd_->hide();
            if (kit) {
                ImportKit(m);
            } else {
                NewData(m);
            }
        });
    }

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch_);
    search->addWidget(txtSearch_, 1);
    auto* serials = new QVBoxLayout;
    serials->addLayout(search);
    serials->addWidget(lstSerialNumber_, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(LstInstrment_, 2);
    lists->addLayout(serials, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd_);
    buttons->addWidget(btnEdit_);
    buttons->addWidget(btnDelete_);
    buttons->addWidget(btnHistory_);
    buttons->addStretch(1);
    buttons->addWidget(btnReturn_);
    // Files of the model that could not be listed are not passed over in
    // silence; the tip names each with the reason.
    lblUnlisted_ = new QLabel(this);
    lblUnlisted_->setObjectName(QStringLiteral("lblUnlisted"));
    lblUnlisted_->setWordWrap(true);
    lblUnlisted_->setVisible(false);
    auto* left = new QVBoxLayout;
    left->addWidget(Label1_);
    left->addLayout(lists, 1);
    left->addWidget(lblUnlisted_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // A model is chosen when its entry becomes selected, by mouse, keys or
    // the window itself. Clicking the model already chosen lists its files
    // again (the way to see files an editor has just written).
    const auto chooseModel = [this] {
        if (!ModelText().empty()) {
            UpdateEditCaption();
            RefreshSerialList();
        }
    };
    connect(LstInstrment_, &QListWidget::itemSelectionChanged, this, chooseModel);
    connect(LstInstrment_, &QListWidget::itemClicked, this, chooseModel);
    LstInstrment_->installEventFilter(this);
    connect(btnAdd_, &QPushButton::clicked, this, &frmCalibrationMain::ShowAddMenu);
    connect(btnEdit_, &QPushButton::clicked, this, &frmCalibrationMain::EditSelected);
    connect(btnDelete_, &QPushButton::clicked, this, &frmCalibrationMain::DeleteSelected);
    connect(btnHistory_, &QPushButton::clicked, this, &frmCalibrationMain::ShowHistory);
    connect(btnReturn_, &QPushButton::clicked, this, &QDialog::reject);

    // Keys: Enter or a double-click on a serial number opens it (as Edit),
    // Delete asks to delete it; Ctrl+F goes to the search box, and Down or
    // Enter there on to the serial numbers.
    connect(txtSearch_, &QLineEdit::textChanged, this, &frmCalibrationMain::FillSerialList);
    connect(lstSerialNumber_, &QListWidget::itemDoubleClicked, this,
            &frmCalibrationMain::EditSelected);
    lstSerialNumber_->installEventFilter(this);
    txtSearch_->installEventFilter(this);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        txtSearch_->setFocus(Qt::ShortcutFocusReason);
        txtSearch_->selectAll();
    });
    setTabOrder(LstInstrment_, txtSearch_);
    setTabOrder(txtSearch_, lstSerialNumber_);

    // No model is selected at first, and the serial list is empty.
    RefreshModelList();
    AddHelpKey(this, "Calibration data menu");
    AssignMnemonics(this);
}

bool frmCalibrationMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LstInstrment_ && event->type() == QEvent::FocusIn) {
        UpdateEditCaption();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (watched == lstSerialNumber_ && plain) {
            if (enter) {
                EditSelected();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                DeleteSelected();
                return true;
            }
        }
        if (watched == txtSearch_ && (enter || key->key() == Qt::Key_Down) &&
            lstSerialNumber_->count() > 0) {
            lstSerialNumber_->setFocus(Qt::TabFocusReason);
            if (lstSerialNumber_->selectedItems().isEmpty()) {
                lstSerialNumber_->setCurrentRow(0);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// The selected entry of a single-selection list, or nullptr.
const QListWidgetItem* SelectedItem(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

}  // namespace

std::string frmCalibrationMain::ModelText() const {
    const QListWidgetItem* item = SelectedItem(LstInstrment_);
    return ItemName(item);
}

std::string frmCalibrationMain::SerialText() const {
    const QListWidgetItem* item = SelectedItem(lstSerialNumber_);
    return item != nullptr ? platform::ToFileText(item->text()) : std::string();
}

void frmCalibrationMain::RefreshModelList() {
    const QSignalBlocker quiet(LstInstrment_);
    LstInstrment_->clear();
    std::vector<std::string> names;
    ListSubFolders(gCalibrationDir, names);
    for (const std::string& name : names) {
        if (name != "*") {
            AddNameItem(LstInstrment_, name);
        }
    }
}

void frmCalibrationMain::RefreshSerialList() {
    lstSerialNumber_->clear();
    const std::string model = ModelText();
    // No model selected: nothing to list (the calibration data directory
    // itself holds no calibration files).
    std::vector<UnlistedFile> unlisted;
    listing_ = model.empty() ? std::vector<CalListEntry>()
                             : ListCalFiles(ModelFolderPath(gCalibrationDir, model), &unlisted);
    QStringList why;
    for (const UnlistedFile& file : unlisted) {
        why << platform::FromPath(UnlistedText(file));
    }
    lblUnlisted_->setText(unlisted.empty()
                              ? QString()
                              : QString::number(unlisted.size()) +
                                    (unlisted.size() == 1
                                         ? QStringLiteral(" file could not be listed.")
                                         : QStringLiteral(" files could not be listed.")));
    lblUnlisted_->setToolTip(why.join(QLatin1Char('\n')));
    lblUnlisted_->setVisible(!unlisted.empty());
    FillSerialList();
}

void frmCalibrationMain::FillSerialList() {
    const QListWidgetItem* selected = SelectedItem(lstSerialNumber_);
    const int keep = selected != nullptr ? selected->data(kListingIndexRole).toInt() : -1;
    lstSerialNumber_->clear();
    const std::string typed = platform::ToFileText(txtSearch_->text());
    for (size_t i = 0; i < listing_.size(); ++i) {
        if (!MatchesSearch(listing_[i], typed)) {
            continue;
        }
        auto* item =
            new QListWidgetItem(platform::FromFileText(listing_[i].SerialNumber), lstSerialNumber_);
        item->setData(kListingIndexRole, static_cast<int>(i));
        if (static_cast<int>(i) == keep) {
            lstSerialNumber_->setCurrentItem(item);
        }
    }
}

bool frmCalibrationMain::SelectModel(const std::string& model) {
    for (int row = 0; row < LstInstrment_->count(); ++row) {
        if (ItemName(LstInstrment_->item(row)) == model) {
            LstInstrment_->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void frmCalibrationMain::UpdateEditCaption() {
    const bool kit = IsKit(ModelOf(ModelText()));
    btnEdit_->setText(kit ? QStringLiteral("&Update") : QStringLiteral("&Edit"));
}

void frmCalibrationMain::ShowAddMenu() {
    mnuAdd_->popup(QCursor::pos());
}

void frmCalibrationMain::NewData(const std::string& model) {
    bool made = false;
    if (!EnsureModelFolder(this, ModelFolderPath(gCalibrationDir, model), made)) {
        return;
    }
    if (made) {
        RefreshModelList();
    }
    OpenCalDataEditor(this, model, nullptr);
    RefreshModelList();
    SelectModel(model);
    RefreshSerialList();
}

void frmCalibrationMain::ImportKit(const std::string& kitModel) {
    const std::string folder = ModelFolderPath(gCalibrationDir, kitModel);
    bool made = false;
    if (!EnsureModelFolder(this, folder, made)) {
        return;
    }
    if (made) {
        RefreshModelList();
    }
    {
        cFileDialog dialog;
        dialog.hInstance(0);
        dialog.OwnerWnd(this);
        dialog.Filter(kitimport::kFilter);
        dialog.Flags(kHideReadOnly);
        dialog.Caption(kitimport::DialogCaption(kitModel));
        // The folder of the last kit file chosen, in this run or before;
        // the desktop the first time.
        if (const std::string last = LastFolder(FolderUse::KitImport); !last.empty()) {
            dialog.InitialDir(last);
        } else {
            dialog.SetInitialDirToSpecialFolder(kDesktopFolder);
        }
        const bool picked = dialog.ShowOpen();
        const std::string chosen = dialog.FileName();
        if (picked && !chosen.empty()) {
            RememberFolderOf(FolderUse::KitImport, chosen);
        }
        if (!chosen.empty() && ConfirmKitReplace(chosen, folder)) {
            if (platform::Result r = kitimport::ImportKitFile(chosen, folder); !r) {
                messages::Warn(this, r.message);
            }
        }
    }
    RefreshModelList();
    SelectModel(kitModel);
    RefreshSerialList();
}

bool frmCalibrationMain::ConfirmKitReplace(const std::string& chosen, const std::string& folder) {
    std::string name;
    std::string serial;
    // A file the import refuses is reported by the import itself.
    if (!kitimport::TargetName(chosen, name, &serial)) {
        return true;
    }
    // The same kit's file is updated without asking; another kit's only when
    // the user says so.
    const std::optional<std::string> other = store::OtherSerialIn(folder, name, serial);
    return !other ||
           messages::AskYesNo(
               this, store::OtherSerialQuestion(platform::JoinPath(folder, name), *other, serial));
}

int frmCalibrationMain::SelectedIndex() {
    const QListWidgetItem* item = SelectedItem(lstSerialNumber_);
    const int index = item != nullptr ? item->data(kListingIndexRole).toInt() : -1;
    if (ModelText().empty() || SerialText().empty() || index < 0 ||
        static_cast<size_t>(index) >= listing_.size()) {
        messages::Inform(this, kNothingSelected);
        return -1;
    }
    return index;
}

void frmCalibrationMain::EditSelected() {
    const int index = SelectedIndex();
    if (index < 0) {
        return;
    }
    const std::string model = ModelText();
    if (IsKit(ModelOf(model))) {
        ImportKit(model);
    } else if (HasCalDataEditor(model)) {
        // The entry the user sees in the list this window keeps.
        OpenCalDataEditor(this, model, &listing_[static_cast<size_t>(index)]);
    }
}

void frmCalibrationMain::ShowHistory() {
    // The selected serial number's file; without one, the model's first file
    // with a history, deleted ones too (the window chooses among them).
    const std::string model = ModelText();
    std::string fileName;
    const QListWidgetItem* item = SelectedItem(lstSerialNumber_);
    const int row = item != nullptr ? lstSerialNumber_->row(item) : -1;
    if (row >= 0 && static_cast<size_t>(row) < listing_.size()) {
        const std::string& path = listing_[static_cast<size_t>(row)].Path;
        fileName = path.substr(path.find_last_of('/') + 1);
    }
    HistoryHooks hooks;
    hooks.openVersion = OpenCalDataVersion;
    frmHistory window(this, gCalibrationDir, model, fileName, false, std::move(hooks));
    window.exec();
    if (window.Restored()) {
        RefreshModelList();
        SelectModel(ToUpperAscii(window.File().folder));
        RefreshSerialList();
    }
}

void frmCalibrationMain::DeleteSelected() {
    const int index = SelectedIndex();
    if (index < 0) {
        return;
    }
    const std::string question =
        "Are you sure you want to delete " + ModelText() + "(" + SerialText() + ")?";
    if (!messages::AskYesNo(this, question)) {
        return;
    }
    // The file's last version is kept in the history, so a file deleted by
    // mistake comes back even when the trash has been emptied.
    const std::string path = listing_[static_cast<size_t>(index)].Path;
    if (!history::RemoveKeeping({history::CalFileRefOf(path)},
                                [&] { return platform::MoveToTrash(path); })) {
        messages::Inform(this, kCannotDelete);
        return;
    }
    RefreshModelList();
    if (LstInstrment_->count() > 0) {
        LstInstrment_->setCurrentRow(0);
    }
    RefreshSerialList();
}
