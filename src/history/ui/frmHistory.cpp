// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/ui/frmHistory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "caldata/Models.h"
#include "common/Text.h"
#include "history/CalHistory.h"
#include "history/ui/frmCompare.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/ui/Text.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"
#include "widgets/Mnemonics.h"
#include "widgets/NewButton.h"

namespace {

// "2024-05-01 12:00:01 UTC": one time for every computer of the lab.
std::string WhenShown(const history::Entry& e) {
    // The stored form has 20 characters, with the "T" at index 10 and the "Z" at the end:
    // "2024-05-01T12:34:56Z" becomes "2024-05-01 12:34:56 UTC". Text of another length is shown
    // unchanged.
    std::string when = e.when;
    if (when.size() == 20) {
        when[10] = ' ';
        when.pop_back();
        when += " UTC";
    }
    return when;
}

// Three zeros stand for a missing date and give an empty text, which Restore() uses to leave the
// date out of its question. A date that is only partly zero is still written: 2024, 5, 0 gives
// "2024-05-00".
std::string DateShown(std::int16_t y, std::int16_t m, std::int16_t d) {
    if (y == 0 && m == 0 && d == 0) {
        return "";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m),
                  static_cast<int>(d));
    return buffer;
}

const char* const kNoSelection = "Choose a version first.";
const char* const kBytesMissing = "The bytes of this version are missing from the history.";

}  // namespace

// Gives, for example, "the version replaced on 2024-05-01 12:34:56 UTC by alice@lab1 (save)".
// Refresh() cuts off the first 12 characters, "the version ", to build a row's title, so a change
// to the opening words must be made there too.
std::string VersionWords(const history::Version& version) {
    return "the version replaced on " + WhenShown(version.entry) + " by " + version.entry.who +
           "@" + version.entry.host + " (" + version.entry.action + ")";
}

// History of calibration files, with a box for the model and one for the file. FillFiles() reads
// the model box, so the models are filled first. With `fixed` the user cannot leave the given
// file.
frmHistory::frmHistory(QWidget* parent, std::string calibrationDir, const std::string& model,
                       const std::string& fileName, bool fixed, HistoryHooks hooks)
    : QDialog(parent), calibrationDir_(std::move(calibrationDir)), hooks_(std::move(hooks)) {
    Build(true);
    FillModels(model);
    FillFiles(fileName);
    cmbModel_->setEnabled(!fixed);
    cmbFile_->setEnabled(!fixed);
    // FillFiles() silences the file box while it refills it, so Refresh() has to be called here;
    // otherwise the table would go on showing a file of the model chosen before.
    connect(cmbModel_, &QComboBox::currentIndexChanged, this, [this] {
        FillFiles("");
        Refresh();
    });
    connect(cmbFile_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    Refresh();
}

// History of a single record, or of several in the same folder. `hooks_` must be set before
// Build(), which takes the extra column headings from it.
frmHistory::frmHistory(QWidget* parent, const history::FileRef& record, HistoryHooks hooks,
                       std::vector<std::string> choices)
    : QDialog(parent), ref_(record), hooks_(std::move(hooks)) {
    Build(false);
    FillRecords(std::move(choices));
    connect(cmbFile_, &QComboBox::currentIndexChanged, this, [this](int at) {
        // The box reports -1 when nothing is chosen. Root and folder are shared by the listed
        // records, so changing the name is enough to point ref_ at another one.
        if (at >= 0 && static_cast<size_t>(at) < files_.size()) {
            ref_.name = files_[static_cast<size_t>(at)];
        }
        Refresh();
    });
    Refresh();
}

// Lists the given record first, then `choices`, then the names that have a history, without
// repeats: record A, choices A and B, history B and C give A, B, C. The box and files_ share their
// index, so both must keep this order.
void frmHistory::FillRecords(std::vector<std::string> choices) {
    files_ = {ref_.name};
    for (std::string& name : choices) {
        if (std::find(files_.begin(), files_.end(), name) == files_.end()) {
            files_.push_back(std::move(name));
        }
    }
    for (const std::string& name : history::FilesWithHistory(ref_.root, ref_.folder)) {
        if (std::find(files_.begin(), files_.end(), name) == files_.end()) {
            files_.push_back(name);
        }
    }
    // QComboBox makes the first item added the current one. That item is ref_.name, so the box
    // agrees with ref_ without an index being set, and the blocker keeps the change from being
    // signalled.
    const QSignalBlocker quiet(cmbFile_);
    cmbFile_->clear();
    for (const std::string& name : files_) {
        // The copy lets the path of another name be checked while ref_ stays on the record being
        // shown.
        history::FileRef ref = ref_;
        ref.name = name;
        cmbFile_->addItem(platform::FromName(name) + (platform::PathExists(ref.Path())
                                                          ? QString()
                                                          : QStringLiteral(" (deleted)")));
    }
    // Build(false) hid the label and the box and named them for serial numbers, so here they are
    // renamed and shown.
    lblFile_->setText(QStringLiteral("&Record:"));
    lblFile_->show();
    cmbFile_->show();
}

// Creates the widgets for both uses of the window and leaves filling them to the constructors. The
// model box is made for records too: it stays hidden and empty there, but OpenSelected() still
// reads it through ModelShown().
void frmHistory::Build(bool calibration) {
    calibration_ = calibration;
    setObjectName(QStringLiteral("frmHistory"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("History - ") + QString::fromLatin1(kAppTitle));

    lblModel_ = new QLabel(QStringLiteral("&Model:"), this);
    cmbModel_ = new QComboBox(this);
    cmbModel_->setObjectName(QStringLiteral("cmbModel"));
    lblModel_->setBuddy(cmbModel_);
    lblFile_ = new QLabel(QStringLiteral("&Serial number:"), this);
    cmbFile_ = new QComboBox(this);
    cmbFile_->setObjectName(QStringLiteral("cmbFile"));
    lblFile_->setBuddy(cmbFile_);
    for (QWidget* w : std::initializer_list<QWidget*>{lblModel_, cmbModel_, lblFile_, cmbFile_}) {
        w->setVisible(calibration);
    }
    lblPath_ = new QLabel(this);
    lblPath_->setObjectName(QStringLiteral("lblPath"));
    lblPath_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The first three columns are the same for both uses. Those after them must match, in number
    // and order, what `describe` in Refresh() returns: three header fields for a calibration file,
    // or the hook's cells for a record.
    QStringList headings = {QStringLiteral("Replaced"), QStringLiteral("By"),
                            QStringLiteral("Action")};
    if (calibration) {
        headings << QStringLiteral("Cal. number") << QStringLiteral("Cal. date")
                 << QStringLiteral("Due date");
    } else {
        for (const std::string& c : hooks_.columns) {
            headings << QString::fromLatin1(c.c_str());
        }
    }
    tblVersions_ = new QTableWidget(0, static_cast<int>(headings.size()), this);
    tblVersions_->setObjectName(QStringLiteral("tblVersions"));
    tblVersions_->setAccessibleName(QStringLiteral("Versions"));
    tblVersions_->setHorizontalHeaderLabels(headings);
    tblVersions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblVersions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected because Compare takes two. Open and Restore check for
    // themselves that exactly one is selected.
    tblVersions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblVersions_->verticalHeader()->hide();
    tblVersions_->horizontalHeader()->setStretchLastSection(true);
    tblVersions_->setMinimumSize(640, 260);

    btnOpen_ = NewButton(this, "btnOpen", "&Open");
    // "&Model:" has the m.
    btnCompare_ = NewButton(this, "btnCompare", "Com&pare");
    // Compare works on calibration files, so the button is hidden for records.
    btnCompare_->setVisible(calibration);
    btnRestore_ = NewButton(this, "btnRestore", "&Restore");
    btnClose_ = NewButton(this, "btnClose", "Close");

    auto* choose = new QHBoxLayout;
    choose->addWidget(lblModel_);
    choose->addWidget(cmbModel_);
    choose->addSpacing(12);
    choose->addWidget(lblFile_);
    choose->addWidget(cmbFile_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOpen_);
    buttons->addWidget(btnCompare_);
    buttons->addWidget(btnRestore_);
    buttons->addStretch(1);
    buttons->addWidget(btnClose_);
    auto* layout = new QGridLayout(this);
    layout->addLayout(choose, 0, 0, 1, 2);
    layout->addWidget(lblPath_, 1, 0, 1, 2);
    layout->addWidget(tblVersions_, 2, 0);
    layout->addLayout(buttons, 2, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);

    connect(btnOpen_, &QPushButton::clicked, this, &frmHistory::OpenSelected);
    connect(btnCompare_, &QPushButton::clicked, this, &frmHistory::CompareSelected);
    connect(btnRestore_, &QPushButton::clicked, this, &frmHistory::RestoreSelected);
    // Close rejects the dialog. It is accepted after a successful restore, so the result tells the
    // caller whether a version was put back.
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(tblVersions_, &QTableWidget::cellDoubleClicked, this, &frmHistory::OpenSelected);
    AssignMnemonics(this);
}

// Offers the models that have a folder, then those that have just a history, such as one whose
// folder is gone, and last the model asked for, even if it has neither.
void frmHistory::FillModels(const std::string& model) {
    std::vector<std::string> models;
    auto add = [&](const std::string& name) {
        // Names are compared in upper case, so "abc1" and "ABC1" give one item, "ABC1". An empty
        // name and "*" are not models and are left out.
        const std::string upper = ToUpperAscii(name);
        if (!upper.empty() && upper != "*" &&
            std::find(models.begin(), models.end(), upper) == models.end()) {
            models.push_back(upper);
        }
    };
    std::vector<std::string> listed;
    ListSubFolders(calibrationDir_, listed);
    for (const std::string& name : listed) {
        add(name);
    }
    for (const std::string& name : history::FoldersWithHistory(calibrationDir_)) {
        add(name);
    }
    add(model);
    // Keeps the box quiet until the function returns; the caller fills the files and refreshes
    // afterwards.
    const QSignalBlocker quiet(cmbModel_);
    cmbModel_->clear();
    for (const std::string& m : models) {
        cmbModel_->addItem(platform::FromName(m));
    }
    // A model that is not in the list selects the first item. When the list is empty, index 0 does
    // not exist and the box stays at -1 with an empty text.
    const auto at = std::find(models.begin(), models.end(), ToUpperAscii(model));
    cmbModel_->setCurrentIndex(at == models.end() ? 0 : static_cast<int>(at - models.begin()));
}

std::string frmHistory::ModelShown() const {
    return platform::ToPath(cmbModel_->currentText());
}

// Fills files_ with names and the box with serial numbers, in the same order: each name pushed
// must have its text pushed too, as Refresh() uses the box's index to look up files_.
void frmHistory::FillFiles(const std::string& fileName) {
    const std::string model = ModelShown();
    files_.clear();
    QStringList shown;
    for (const CalListEntry& e : ListCalFiles(ModelFolderPath(calibrationDir_, model))) {
        // Takes what follows the last slash: "a/b/c.dat" gives "c.dat". A path without a slash is
        // kept whole, because npos + 1 wraps to 0.
        const std::string name = e.Path.substr(e.Path.find_last_of('/') + 1);
        files_.push_back(name);
        shown << platform::FromFileText(e.SerialNumber.empty() ? name : e.SerialNumber);
    }
    for (const history::CalFileWithHistory& f :
         history::CalFilesWithHistory(calibrationDir_, model)) {
        // A file that exists was already added from the folder listing; this pass adds the rest,
        // mainly deleted files that can still be restored.
        if (std::find(files_.begin(), files_.end(), f.fileName) != files_.end()) {
            continue;
        }
        files_.push_back(f.fileName);
        QString text = f.serialNumber.empty() ? platform::FromName(f.fileName)
                                              : platform::FromFileText(f.serialNumber);
        if (!f.exists) {
            text += QStringLiteral(" (deleted)");
        }
        shown << text;
    }
    // A file asked for by name is offered even if it is neither on disk nor in the history, so
    // that the window opens on it and not on some other file.
    if (!fileName.empty() && std::find(files_.begin(), files_.end(), fileName) == files_.end()) {
        files_.push_back(fileName);
        shown << platform::FromName(fileName);
    }
    const QSignalBlocker quiet(cmbFile_);
    cmbFile_->clear();
    cmbFile_->addItems(shown);
    // An empty `fileName`, as passed when the model changes, is not found and selects the first
    // file. With no files the index stays at -1, which Refresh() handles.
    const auto at = std::find(files_.begin(), files_.end(), fileName);
    cmbFile_->setCurrentIndex(at == files_.end() ? 0 : static_cast<int>(at - files_.begin()));
}

// Reads the chosen file and its versions again and rebuilds rows_ and the table together. Row i of
// the table is rows_[i], and the button handlers rely on that, so the table must not be sorted or
// filtered on its own.
void frmHistory::Refresh() {
    rows_.clear();
    tblVersions_->setRowCount(0);
    if (calibration_) {
        const int file = cmbFile_->currentIndex();
        // The sign is tested before the cast, since -1 as a size_t would be a huge number. Without
        // a file ref_ is emptied, and as there are no rows there is nothing to open or restore.
        if (file < 0 || static_cast<size_t>(file) >= files_.size()) {
            lblPath_->setText(QStringLiteral("No calibration file of this model has a history."));
            ref_ = history::FileRef{};
            return;
        }
        ref_ =
            history::CalFileRef(calibrationDir_, ModelShown(), files_[static_cast<size_t>(file)]);
    }
    const std::string path = ref_.Path();
    // The stamp is taken before the bytes are read. If another program writes the file in between,
    // Restore() sees it as changed and asks; taken after the read, that change would go unnoticed.
    read_ = store::RememberLoad(path);
    lblPath_->setText(platform::FromPath(path));

    std::vector<std::vector<std::string>> cells;
    // Gives the cells that follow the first three columns, from the bytes of one version. Records
    // without a `describe` hook get none.
    auto describe = [&](const std::string& bytes) {
        if (!calibration_) {
            return hooks_.describe ? hooks_.describe(bytes) : std::vector<std::string>{};
        }
        CalListEntry header;
        ReadCalListHeader(bytes, header);
        return std::vector<std::string>{header.CalibrationNumber,
                                        DateShown(header.CalYear, header.CalMonth, header.CalDay),
                                        DateShown(header.DueYear, header.DueMonth, header.DueDay)};
    };
    std::string current;
    // A deleted file has no row of its own, and the table then starts with the newest kept
    // version.
    if (platform::IsFile(path) && platform::ReadFileBytes(path, current)) {
        Row row;
        row.current = true;
        row.bytes = current;
        row.title = "the file as it is now";
        // The two empty texts fill "By" and "Action", so that the described cells start at the
        // fourth column, as they do for the versions.
        std::vector<std::string> line = {"(the file now)", "", ""};
        for (std::string& c : describe(current)) {
            line.push_back(std::move(c));
        }
        cells.push_back(std::move(line));
        rows_.push_back(std::move(row));
    }
    std::vector<history::Version> versions;
    // After the warning the function goes on, so the file as it is now can still be opened.
    if (const platform::Result r = history::ListVersions(ref_, versions); !r) {
        messages::Warn(this, "The history of " + path + " could not be read.", r);
    }
    for (history::Version& v : versions) {
        Row row;
        std::vector<std::string> line = {WhenShown(v.entry), v.entry.who + "@" + v.entry.host,
                                         v.entry.action};
        // The bytes are loaded into the row here, so Open, Compare and Restore work on what was
        // listed and do not read the history again.
        if (v.bytesKept && history::ReadVersionBytes(ref_, v.hash, row.bytes)) {
            for (std::string& c : describe(row.bytes)) {
                line.push_back(std::move(c));
            }
        } else {
            // Bytes that are recorded as kept but cannot be read count as missing from here on.
            // Open, Compare and Restore then need to test this one flag.
            v.bytesKept = false;
            line.push_back("(bytes missing)");
        }
        // Gives "version 3, replaced on 2024-05-01 12:34:56 UTC by alice@lab1 (save)". It must
        // come before `v` is moved into the row on the next line.
        row.title = "version " + std::to_string(v.number) + ", " + VersionWords(v).substr(12);
        row.version = std::move(v);
        cells.push_back(std::move(line));
        rows_.push_back(std::move(row));
    }
    tblVersions_->setRowCount(static_cast<int>(cells.size()));
    for (size_t r = 0; r < cells.size(); ++r) {
        // A `describe` hook may return more cells than there are headings; the extra ones are
        // dropped. Missing ones leave their cells empty.
        for (size_t c = 0; c < cells[r].size() && static_cast<int>(c) < tblVersions_->columnCount();
             ++c) {
            tblVersions_->setItem(static_cast<int>(r), static_cast<int>(c),
                                  new QTableWidgetItem(platform::FromFileText(cells[r][c])));
        }
    }
    tblVersions_->resizeColumnsToContents();
    if (!rows_.empty()) {
        // Selects the newest kept version: row 1 when the file itself is in row 0, otherwise row
        // 0. If the file is the one row there is, it is selected.
        tblVersions_->selectRow(rows_.front().current && rows_.size() > 1 ? 1 : 0);
    }
}

std::vector<int> frmHistory::SelectedRows() const {
    std::vector<int> out;
    for (const QModelIndex& index : tblVersions_->selectionModel()->selectedRows()) {
        out.push_back(index.row());
    }
    // The selection model does not promise the order of the table. CompareSelected() needs
    // ascending rows to tell the newer version from the older.
    std::sort(out.begin(), out.end());
    return out;
}

void frmHistory::OpenSelected() {
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1) {
        messages::Inform(this, kNoSelection);
        return;
    }
    const Row& row = rows_[static_cast<size_t>(selected.front())];
    if (!row.current && !row.version.bytesKept) {
        messages::Inform(this, kBytesMissing);
        return;
    }
    // The file as it is now gets an empty function, since there is nothing to restore. For a
    // version the function keeps the row number and looks the row up when it is called; `owner` is
    // the window that its questions belong to.
    const std::function<bool(QWidget*)> restore =
        row.current ? std::function<bool(QWidget*)>() : [this, selected](QWidget* owner) {
            return Restore(owner, rows_[static_cast<size_t>(selected.front())]);
        };
    // A kit's data file has no editor: its text is shown.
    const caldata::ModelInfo* model = caldata::FindModel(ModelShown());
    // A model that is not known has no editor either, so its file is shown as text.
    const bool editable = model != nullptr && model->kind != caldata::ModelKind::Kit;
    if (calibration_ && hooks_.openVersion && editable) {
        hooks_.openVersion(this, ModelShown(), row.bytes, row.title, restore);
        // The opened window may have called `restore`, which sets restored_. The list is then out
        // of date, so this window closes too.
        if (restored_) {
            accept();
        }
        return;
    }
    // Records, kits and unknown models end up here, as does a calibration file when no hook can
    // open it: the bytes are shown read-only, without a way to restore from this view.
    QDialog view(this);
    view.setObjectName(QStringLiteral("frmVersionText"));
    view.setWindowTitle(platform::FromFileText(ref_.Shown() + " - " + row.title));
    auto* text = new QPlainTextEdit(&view);
    text->setObjectName(QStringLiteral("txtVersion"));
    text->setReadOnly(true);
    text->setPlainText(platform::FromFileText(row.bytes));
    text->setMinimumSize(560, 320);
    auto* close = NewButton(&view, "btnClose", "Close");
    auto* layout = new QVBoxLayout(&view);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, &view, &QDialog::accept);
    view.exec();
}

void frmHistory::CompareSelected() {
    const std::vector<int> selected = SelectedRows();
    const Row* earlier = nullptr;
    const Row* later = nullptr;
    std::string shown;
    std::string laterName;
    // Rows come in ascending order, so the second is further down and older: with rows 1 and 3
    // selected, row 3 is the earlier side and row 1 the later.
    if (selected.size() == 2) {
        // The list runs newest first.
        earlier = &rows_[static_cast<size_t>(selected[1])];
        later = &rows_[static_cast<size_t>(selected[0])];
    } else if (selected.size() == 1) {
        earlier = &rows_[static_cast<size_t>(selected[0])];
        // With one row, the unsaved contents of the calling window go before the file on disk.
        // They have no Row, so `later` stays null and a filled `laterName` says that `shown` holds
        // the later side.
        if (std::optional<std::string> window =
                hooks_.shownBytes ? hooks_.shownBytes() : std::nullopt) {
            shown = std::move(*window);
            laterName = "this window (not saved)";
        } else if (!rows_.empty() && rows_.front().current && !earlier->current) {
            // Without window contents the version is compared with the file on disk, which is in
            // row 0 if it exists. If that row is itself the one selected, no later side is found
            // and the message below appears.
            later = &rows_.front();
        }
    }
    if (earlier == nullptr || (later == nullptr && laterName.empty())) {
        messages::Inform(this,
                         "Choose two versions to compare, or one to compare with the file as it "
                         "is now.");
        return;
    }
    // `later` is null when the window's contents are used; those are at hand and need no check.
    for (const Row* r : {earlier, later}) {
        if (r != nullptr && !r->current && !r->version.bytesKept) {
            messages::Inform(this, kBytesMissing);
            return;
        }
    }
    frmCompare compare(this, ModelShown(), earlier->bytes, later != nullptr ? later->bytes : shown,
                       earlier->title, later != nullptr ? later->title : laterName);
    // The comparison has already run in the constructor, and on failure the user was warned there,
    // so the window is simply not opened.
    if (compare.Compared()) {
        compare.exec();
    }
}

void frmHistory::RestoreSelected() {
    const std::vector<int> selected = SelectedRows();
    // The file as it is now has no version to go back to, so selecting it counts as no choice.
    if (selected.size() != 1 || rows_[static_cast<size_t>(selected.front())].current) {
        messages::Inform(this, "Choose the version to restore.");
        return;
    }
    if (Restore(this, rows_[static_cast<size_t>(selected.front())])) {
        accept();
    }
}

// Puts the bytes of `row` back as the data file after asking the user, and returns true once they
// are written. It is reached from the Restore button and from a window opened on a version, so
// messages go to `owner`. Refusing a question returns false with nothing changed.
bool frmHistory::Restore(QWidget* owner, const Row& row) {
    if (!row.version.bytesKept) {
        messages::Inform(owner, kBytesMissing);
        return false;
    }
    std::string what = VersionWords(row.version);
    // The header of the kept bytes adds what the user knows the calibration by, for example ",
    // calibration number 17, calibrated 2024-05-01". Parts that are empty are left out.
    if (calibration_) {
        CalListEntry header;
        ReadCalListHeader(row.bytes, header);
        if (!header.CalibrationNumber.empty()) {
            what += ", calibration number " + header.CalibrationNumber;
        }
        const std::string date = DateShown(header.CalYear, header.CalMonth, header.CalDay);
        if (!date.empty()) {
            what += ", calibrated " + date;
        }
    }
    const std::string path = ref_.Path();
    // A deleted file has nothing to keep: it is made again.
    const std::string after = platform::PathExists(path)
                                  ? "The file as it is now is kept in the history."
                                  : "The file was deleted; it is made again from this version.";
    if (!messages::AskYesNo(owner, "Restore " + what + " of " + path + "?\r\n" + after)) {
        return false;
    }
    // The opening window's stamp is for its own file.
    const store::LoadedFile loaded =
        hooks_.loaded && hooks_.loaded->path == path ? *hooks_.loaded : read_;
    // The second question comes up when the file was written since it was loaded. Answering yes
    // goes on, and the bytes then on disk are the ones kept in the history.
    if (store::ChangedSinceLoad(loaded, path) &&
        !messages::AskYesNo(owner, store::ChangedSinceLoadQuestion(path))) {
        return false;
    }
    // A model folder that went with its last file is made again.
    const std::string folder = platform::JoinPath(ref_.root, ref_.folder);
    // Has to happen before the replacement, which writes into this folder. It applies to
    // calibration files; a file at the top of the data dir has no folder to make.
    if (calibration_ && !ref_.folder.empty() && !platform::IsFolder(folder)) {
        if (const platform::Result made = platform::MakeFolder(folder); !made) {
            messages::Fail(owner, "The version could not be restored.", made);
            return false;
        }
    }
    // The replaced bytes become a version of their own with the action "restore", so a restore can
    // be undone in the same way. If the file already holds these bytes, no new version is made.
    if (const platform::Result r =
            history::ReplaceKeeping(ref_, row.bytes, history::Action::Restore);
        !r) {
        messages::Fail(owner, "The version could not be restored.", r);
        return false;
    }
    // OpenSelected() reads this after the opened window returns, since the result of the callback
    // goes to that window and not to it.
    restored_ = true;
    return true;
}
