// SPDX-License-Identifier: GPL-3.0-or-later

#include "station/ui/frmStationModelList.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <utility>

#include "common/Dates.h"
#include "common/Text.h"
#include "history/HistoryStore.h"
#include "history/ui/frmHistory.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserDialogs.h"
#include "station/StationFolders.h"
#include "station/ui/frmStationGetInstr.h"
#include "store/FieldRules.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"
#include "widgets/DateFields.h"
#include "widgets/HelpKey.h"
#include "widgets/Mnemonics.h"
#include "widgets/NameItems.h"
#include "widgets/NewButton.h"
#include "widgets/Twips.h"
#include "widgets/UpDownSpinner.h"

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;

const char* const kNoModel = "No Model";

// The indexes of the text-box array, top to bottom, and the label of each row.
constexpr std::array<const char*, 12> kLabels = {
    "MODEL NUMBER", "SERIAL NUMBER", "ADDRESS TYPE", "ADDRESS", "STATION", "OPTIONS",
    "AVAILABILITY", "CAL DUE DATE",  "ASSET",        "TRACE",   "COMMENT", "CAL DATA"};
// The numbers 1 and 7 have no text box, and a number is not a row: the day box is Data(8) in row
// 7, the comment box Data(11) in row 10. Boxes and labels therefore cannot be paired by one
// number.
constexpr std::array<int, 11> kDataIndexes = {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12};

// The two Text functions are for record contents. File and folder names go through FromPath and
// ToPath instead; where a file name becomes a model number, LoadRecordFile converts from one form
// to the other through a QString.
QString Text(const std::string& s) {
    return platform::FromFileText(s);
}

std::string Text(const QString& s) {
    return platform::ToFileText(s);
}

std::string Number(std::int16_t n) {
    return std::to_string(n);
}

// Asked before a save replaces a record file that appeared after the station's
// instruments were listed here.
std::string AppearedSinceListingQuestion(const std::string& target) {
    return "The file " + target +
           " has been made by someone else since this station's instruments were listed "
           "here.\r\nReplace it with the data of this window?";
}

// Asked before a save replaces another record of the station than the one
// shown.
std::string OtherRecordQuestion(const std::string& target) {
    return "The file " + target +
           " is another instrument record of this station.\r\nReplace it with the data of this "
           "window?";
}

}  // namespace

frmStationModelList::frmStationModelList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStationModelList"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    for (int index : kDataIndexes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtData(%1)").arg(index));
        // A field is kept whole, however long (a box cuts at 32,767
        // characters unless told otherwise).
        box->setMaxLength(std::numeric_limits<int>::max());
        txtData_[index] = box;
        connect(box, &QLineEdit::textChanged, this, &frmStationModelList::FieldChanged);
    }
    Data(0)->setReadOnly(true);
    for (size_t i = 0; i < kLabels.size(); ++i) {
        auto* label = new QLabel(QString::fromLatin1(kLabels[i]), this);
        label->setObjectName(QStringLiteral("Label(%1)").arg(i));
        Label_.push_back(label);
    }

    cmbSerial_ = new QComboBox(this);
    cmbSerial_->setObjectName(QStringLiteral("cmbSerial"));
    cmbSerial_->setEditable(true);
    cmbSerial_->setInsertPolicy(QComboBox::NoInsert);
    cmbSerial_->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    cmbAddressType_ = new QComboBox(this);
    cmbAddressType_->setObjectName(QStringLiteral("cmbAddressType"));
    cmbCalMonth_ = new QComboBox(this);
    cmbCalMonth_->setObjectName(QStringLiteral("cmbCalMonth"));
    UpDown3_ = new UpDownSpinner(Data(8), 1, 31, this);
    UpDown3_->setObjectName(QStringLiteral("UpDown3"));
    UpDown1_ = new UpDownSpinner(Data(6), 1900, 2037, this);
    UpDown1_->setObjectName(QStringLiteral("UpDown1"));

    lbStation_ = new QLabel(this);
    lbStation_->setObjectName(QStringLiteral("lbStation"));
    Label2_ = new QLabel(QStringLiteral("Current Station Instrments"), this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    LstInstrment_ = new QListWidget(this);
    LstInstrment_->setObjectName(QStringLiteral("LstInstrment"));
    LstInstrment_->setAccessibleName(Label2_->text());
    LstInstrment_->setSortingEnabled(false);
    LstInstrment_->setMinimumSize(TwipsToPixels(2200), TwipsToPixels(3600));

    btnAdd_ = NewButton(this, "btnAdd", "Add Instrment");
    btnDelete_ = NewButton(this, "btnDelete", "Delete Instrment");
    btnClear_ = NewButton(this, "btnClear", "Clear Instrment List");
    btnSave_ = NewButton(this, "btnSave", "Save Instrment Data");
    btnVersions_ = NewButton(this, "btnVersions", "Versions...");
    btnReturn_ = NewButton(this, "btnReturn", "Return");

    // The record fields, one labelled row each; the due date row holds the
    // day box with its spinner, the month list and the year box with its
    // spinner.
    auto* fields = new QGridLayout;
    // Each label has its box as buddy: its mnemonic reaches the box and a
    // screen reader names the box by it.
    const auto addRow = [&](int row, QWidget* field) {
        fields->addWidget(Label_[static_cast<size_t>(row)], row, 0);
        fields->addWidget(field, row, 1);
        Label_[static_cast<size_t>(row)]->setBuddy(field);
    };
    addRow(0, Data(0));
    addRow(1, cmbSerial_);
    addRow(2, cmbAddressType_);
    addRow(3, Data(2));
    addRow(4, Data(3));
    addRow(5, Data(4));
    addRow(6, Data(5));
    auto* date = new QWidget(this);
    auto* dateRow = new QHBoxLayout(date);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(2);
    Data(8)->setMaximumWidth(TwipsToPixels(600));
    Data(6)->setMaximumWidth(TwipsToPixels(800));
    dateRow->addWidget(Data(8));
    dateRow->addWidget(UpDown3_);
    dateRow->addWidget(cmbCalMonth_);
    dateRow->addWidget(Data(6));
    dateRow->addWidget(UpDown1_);
    dateRow->addStretch(1);
    addRow(7, date);
    Label_[7]->setBuddy(Data(8));
    Data(8)->setAccessibleName(QStringLiteral("CAL DUE DATE day"));
    cmbCalMonth_->setAccessibleName(QStringLiteral("CAL DUE DATE month"));
    Data(6)->setAccessibleName(QStringLiteral("CAL DUE DATE year"));
    addRow(8, Data(9));
    addRow(9, Data(10));
    addRow(10, Data(11));
    addRow(11, Data(12));
    fields->setColumnMinimumWidth(1, TwipsToPixels(3600));

    auto* left = new QVBoxLayout;
    left->addWidget(Label2_);
    left->addWidget(LstInstrment_, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAdd_, btnDelete_, btnClear_, btnSave_, btnVersions_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(btnReturn_);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(fields, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbStation_);
    layout->addLayout(body, 1);

    connect(cmbSerial_, &QComboBox::activated, this, &frmStationModelList::SerialChosen);
    connect(cmbAddressType_, &QComboBox::currentIndexChanged, this,
            &frmStationModelList::FieldChanged);
    connect(cmbCalMonth_, &QComboBox::currentIndexChanged, this,
            &frmStationModelList::FieldChanged);
    // A click shows the clicked record, also the one already shown; moving
    // through the list with the keys shows each record too. A click on
    // another entry selects it at the press, which shows it, once.
    connect(LstInstrment_, &QListWidget::itemSelectionChanged, this, [this] {
        if (LstInstrment_->hasFocus()) {
            InstrumentClicked();
            ++shownBySelection_;
        }
    });
    connect(LstInstrment_, &QListWidget::itemClicked, this, [this] {
        if (shownBySelection_ == shownBeforePress_) {
            InstrumentClicked();
        }
    });
    LstInstrment_->viewport()->installEventFilter(this);
    connect(btnAdd_, &QPushButton::clicked, this, &frmStationModelList::AddInstrument);
    connect(btnDelete_, &QPushButton::clicked, this, &frmStationModelList::DeleteInstrument);
    connect(btnClear_, &QPushButton::clicked, this, &frmStationModelList::ClearInstrumentList);
    connect(btnSave_, &QPushButton::clicked, this, [this] { SaveRecord(); });
    connect(btnVersions_, &QPushButton::clicked, this, &frmStationModelList::ShowVersions);
    connect(btnReturn_, &QPushButton::clicked, this, &frmStationModelList::ReturnClicked);

    // Month list: an empty entry first, then the twelve months. Address
    // types in their order; nothing is chosen before a record is shown.
    FillMonthChooser(cmbCalMonth_, true);
    for (const char* type : kAddressTypes) {
        cmbAddressType_->addItem(QString::fromLatin1(type));
    }
    cmbAddressType_->setCurrentIndex(-1);
    UpDown3_->SetPosition(1);
    UpDown1_->SetPosition(2000);
    Data(8)->setText(QStringLiteral("Day"));
    Data(6)->setText(QStringLiteral("Year"));
    btnSave_->setEnabled(false);

    // Tab follows the window: the list, the fields top to bottom (the due
    // date as day, month, year), then the buttons.
    const std::vector<QWidget*> order = {
        LstInstrment_, Data(0), cmbSerial_,   cmbAddressType_, Data(2),  Data(3),   Data(4),
        Data(5),       Data(8), cmbCalMonth_, Data(6),         Data(9),  Data(10),  Data(11),
        Data(12),      btnAdd_, btnDelete_,   btnClear_,       btnSave_, btnReturn_};
    for (size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    AddHelpKey(this, "Station list and station instrument editor");
    AssignMnemonics(this);
}

bool frmStationModelList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LstInstrment_->viewport() && event->type() == QEvent::MouseButtonPress) {
        shownBeforePress_ = shownBySelection_;
    }
    return QDialog::eventFilter(watched, event);
}

// The constructor runs before the caller can set stStationName, so loading waits for the first
// show. loaded_ keeps a later show event, as after minimising, from reading everything again.
void frmStationModelList::showEvent(QShowEvent* event) {
    if (!loaded_) {
        Load();
    }
    QDialog::showEvent(event);
}

void frmStationModelList::Load() {
    loaded_ = true;
    setWindowTitle(platform::FromName(stStationName) +
                   QString::fromLatin1(" - Station Data Edit - ") + QString::fromLatin1(kAppTitle));
    lbStation_->setText(QStringLiteral("StationName :  ") + platform::FromName(stStationName));
    StationFolder_ = StationFolderPath(gStationDir, stStationName);
    RefreshInstrumentList();
    TrackChanges_ = false;
    btnSave_->setEnabled(false);
    // The first thing to do is choosing an instrument, or adding one.
    if (LstInstrment_->isEnabled()) {
        LstInstrment_->setFocus();
    } else {
        btnAdd_->setFocus();
    }
}

void frmStationModelList::RefreshInstrumentList() {
    const QSignalBlocker quiet(LstInstrment_);
    LstInstrment_->clear();
    const std::vector<std::string> files = ListInstrumentFiles(StationFolder_);
    for (const std::string& name : files) {
        AddNameItem(LstInstrment_, name);
    }
    if (files.empty()) {
        LstInstrment_->addItem(QString::fromLatin1(kNoModel));
        LstInstrment_->setEnabled(false);
    } else {
        LstInstrment_->setEnabled(true);
    }
}

std::vector<std::string> frmStationModelList::ListedInstruments() const {
    std::vector<std::string> names;
    if (!LstInstrment_->isEnabled()) {
        return names;  // only the placeholder is shown
    }
    // Each record file by its own bytes, as the stations' software finds it.
    for (int row = 0; row < LstInstrment_->count(); ++row) {
        names.push_back(ItemName(LstInstrment_->item(row)));
    }
    return names;
}

void frmStationModelList::FillSerialList(const std::string& model) {
    // The serial numbers come from the model's calibration folder, not from the station. An empty
    // listing gives an empty chooser, and LoadRecordFile can still show the record's own serial
    // number as edit text.
    FillSerialListFrom(ListCalFiles(ModelFolderPath(gCalibrationDir, model)));
}

// Item k of the chooser and serialListing_[k] must describe the same calibration file. Filling
// both here from one vector keeps them in step, so neither should be changed elsewhere on its own.
void frmStationModelList::FillSerialListFrom(std::vector<CalListEntry> listing) {
    serialListing_ = std::move(listing);
    const QSignalBlocker quiet(cmbSerial_);
    cmbSerial_->clear();
    for (const CalListEntry& entry : serialListing_) {
        cmbSerial_->addItem(Text(entry.SerialNumber));
    }
}

// Copies model number, comment, option and due date of calibration file k into the fields. Nothing
// is copied while the month chooser shows its empty entry or when k is outside the listing, such
// as -1 for no choice.
void frmStationModelList::SerialChosen(int k) {
    if (!cmbCalMonth_->currentText().isEmpty() && k >= 0 &&
        static_cast<size_t>(k) < serialListing_.size()) {
        const CalListEntry& entry = serialListing_[static_cast<size_t>(k)];
        Data(0)->setText(Text(CleanModelNumber(entry.ModelNumber)));
        Data(11)->setText(Text(entry.Comment));
        Data(4)->setText(Text(entry.Option));
        // One zero part makes the whole date count as unset: year 2024, month 0, day 15 is shown
        // as 1 JAN 2000, while 2024, 3, 15 keeps its own values.
        if (entry.DueYear == 0 || entry.DueMonth == 0 || entry.DueDay == 0) {
            Data(6)->setText(QStringLiteral("2000"));
            SelectMonth("JAN");
            Data(8)->setText(QStringLiteral("1"));
        } else {
            Data(6)->setText(Text(Number(entry.DueYear)));
            SelectMonth(GetMonthName(entry.DueMonth));
            Data(8)->setText(Text(Number(entry.DueDay)));
        }
    }
    // The text boxes do not signal when they are given the text they already hold, so a different
    // serial number with otherwise equal data has to enable Save here.
    if (TrackChanges_) {
        btnSave_->setEnabled(true);
    }
}

// Shared by the text boxes, the address type and the month. It also runs when code writes a field,
// so only the flag tells an edit from a load.
void frmStationModelList::FieldChanged() {
    if (TrackChanges_) {
        btnSave_->setEnabled(true);
    }
}

void frmStationModelList::SelectMonth(const std::string& month) {
    // A word that is no month name shows the empty entry (a save then asks
    // for a valid date).
    SetMonthText(cmbCalMonth_, month);
}

void frmStationModelList::SelectAddressType(const std::string& type) {
    // A type of a hand-edited record that the list does not offer is shown
    // as an entry of its own, so saving the record keeps it.
    const int standard = static_cast<int>(std::size(kAddressTypes));
    // The standard types take positions 0 to standard - 1. Removing whatever follows drops the
    // entry of an earlier record, so there is at most one extra entry, and it sits at position
    // standard.
    while (cmbAddressType_->count() > standard) {
        cmbAddressType_->removeItem(standard);
    }
    int index = cmbAddressType_->findText(Text(type), Qt::MatchExactly);
    if (index < 0) {
        cmbAddressType_->addItem(Text(type));
        index = standard;
    }
    cmbAddressType_->setCurrentIndex(index);
}

void frmStationModelList::InstrumentClicked() {
    const QList<QListWidgetItem*> selected = LstInstrment_->selectedItems();
    if (selected.isEmpty() || !LstInstrment_->isEnabled()) {
        return;
    }
    TrackChanges_ = false;
    if (LoadRecordFile(ItemName(selected.front()))) {
        TrackChanges_ = true;
    }
}

bool frmStationModelList::LoadRecordFile(const std::string& fileName) {
    const std::string path = platform::JoinPath(StationFolder_, fileName);
    // Stamped before it is read, so a write in between shows as a change.
    store::LoadedFile stamped = store::RememberLoad(path);
    std::string bytes;
    const platform::Result read = platform::ReadFileBytes(path, bytes);
    if (!read) {
        // Nothing of the record shown before stays on screen to be saved
        // under this name.
        ForgetShownRecord();
        ClearFields();
        btnSave_->setEnabled(false);
        messages::Warn(this, "The station record could not be read.", read);
        return false;
    }
    shownRecord_ = std::move(stamped);
    shownFile_ = fileName;
    // The fields show what this file holds and nothing else: a field it has
    // no line for is empty (an empty file has none at all), so a later save
    // writes no value of the record shown before into this one.
    InstrumentRecord record = EmptyRecord();
    RecordLabelsSeen seen;
    ReadInstrumentRecord(bytes, record, &seen);
    // A record is named by its model number: without the line, the file's
    // name is the model (as shown: a save refuses a character the record
    // cannot hold).
    ShowRecord(record, seen.modelNumber ? Text(record.ModelNumber) : platform::FromName(fileName));
    btnSave_->setEnabled(false);
    return true;
}

void frmStationModelList::ShowRecord(const InstrumentRecord& record, const QString& model) {
    Data(0)->setText(model);
    FillSerialList(Text(model));
    cmbSerial_->setEditText(Text(record.SerialNumber));
    SelectAddressType(record.AddressType);
    Data(2)->setText(Text(record.Address));
    Data(3)->setText(Text(record.Station));
    Data(4)->setText(Text(record.Options));
    Data(5)->setText(Text(record.Availability));
    Data(6)->setText(Text(record.DueYear));
    SelectMonth(record.DueMonth);
    Data(8)->setText(Text(record.DueDay));
    Data(9)->setText(Text(record.Asset));
    Data(10)->setText(Text(record.Trace));
    Data(11)->setText(Text(record.Comment));
    Data(12)->setText(Text(record.CalData));
}

void frmStationModelList::ClearFields() {
    for (const auto& [index, box] : txtData_) {
        box->setText(QString());
    }
    SelectAddressType("NONE");
    cmbSerial_->setEditText(QString());
    SelectMonth("JAN");
}

// Takes the fields as they stand, without any check. Before the result is written to a file,
// Latin1Refusal has to pass, because the conversion to file text cannot keep every character.
InstrumentRecord frmStationModelList::FieldsRecord() const {
    InstrumentRecord r;
    r.ModelNumber = Text(Data(0)->text());
    r.SerialNumber = Text(cmbSerial_->currentText());
    r.AddressType = Text(cmbAddressType_->currentText());
    r.Address = Text(Data(2)->text());
    r.Station = Text(Data(3)->text());
    r.Options = Text(Data(4)->text());
    r.Availability = Text(Data(5)->text());
    r.DueDay = Text(Data(8)->text());
    r.DueMonth = Text(cmbCalMonth_->currentText());
    r.DueYear = Text(Data(6)->text());
    r.Asset = Text(Data(9)->text());
    r.Trace = Text(Data(10)->text());
    r.Comment = Text(Data(11)->text());
    r.CalData = Text(Data(12)->text());
    return r;
}

std::string frmStationModelList::Latin1Refusal() const {
    const std::vector<std::pair<size_t, QString>> fields = {
        {0, Data(0)->text()},   {1, cmbSerial_->currentText()}, {2, cmbAddressType_->currentText()},
        {3, Data(2)->text()},   {4, Data(3)->text()},           {5, Data(4)->text()},
        {6, Data(5)->text()},   {7, Data(8)->text()},           {7, cmbCalMonth_->currentText()},
        {7, Data(6)->text()},   {8, Data(9)->text()},           {9, Data(10)->text()},
        {10, Data(11)->text()}, {11, Data(12)->text()}};
    for (const auto& [label, text] : fields) {
        // A line break (a paste brings one) would split the record's line and
        // the rest would be read as a line of its own.
        std::string refusal =
            store::Latin1Refusal(kLabels[label], text.toStdString(), "station records");
        if (refusal.empty()) {
            refusal = store::ControlCharacterRefusal(kLabels[label], text.toStdString(),
                                                     "station record");
        }
        if (!refusal.empty()) {
            return refusal;
        }
    }
    return "";
}

std::string frmStationModelList::TargetFileName(const std::string& model) const {
    return IsRecordFileOf(shownFile_, model) ? shownFile_ : RecordFileName(model);
}

void frmStationModelList::ForgetShownRecord() {
    shownRecord_ = {};
    shownFile_.clear();
}

bool frmStationModelList::MayReplace(const std::string& fileName) {
    const std::string target = platform::JoinPath(StationFolder_, fileName);
    if (store::ChangedSinceLoad(shownRecord_, target)) {
        return messages::AskYesNo(this, shownRecord_.stamp.exists
                                            ? store::ChangedSinceLoadQuestion(target)
                                            : AppearedSinceListingQuestion(target));
    }
    // The model number names another record of the station than the one
    // the fields came from (a record file whose first line names another
    // model, a serial choice of a file whose header does).
    if (fileName != shownFile_ && platform::IsFile(target)) {
        return messages::AskYesNo(this, OtherRecordQuestion(target));
    }
    return true;
}

bool frmStationModelList::SaveRecord() {
    // The record file is 8-bit text: a character it cannot hold would be
    // written as "?".
    if (const std::string refusal = Latin1Refusal(); !refusal.empty()) {
        messages::Warn(this, refusal);
        return false;
    }
    const InstrumentRecord record = FieldsRecord();
    const std::string model = RecordModelNumber(record.ModelNumber);
    std::string fileName;
    if (HasValidDueDate(record) && IsRecordFileName(model)) {
        fileName = TargetFileName(model);
        if (!MayReplace(fileName)) {
            btnSave_->setEnabled(true);  // the record is still unsaved
            return false;
        }
    }
    const RecordSaveResult saved = SaveInstrumentRecord(StationFolder_, record, fileName);
    switch (saved.outcome) {
        case RecordSaveOutcome::InvalidDate:
            messages::Warn(this, "Error: Invailed Input Date");
            return false;
        case RecordSaveOutcome::CannotSave:
            // The first line as the stations' users know it, then why.
            messages::Warn(this, messages::Lines({"Error: Cannot save ", saved.reason}));
            btnSave_->setEnabled(true);
            return false;
        case RecordSaveOutcome::Saved:
            break;
    }
    // What is on disk now is this window's record.
    shownRecord_ = store::RememberLoad(platform::JoinPath(StationFolder_, fileName));
    shownFile_ = fileName;
    btnSave_->setEnabled(false);
    return true;
}

void frmStationModelList::AddInstrument() {
    std::vector<std::string> models;
    ListSubFolders(gCalibrationDir, models);
    if (std::all_of(models.begin(), models.end(), [](const std::string& m) { return m == "*"; })) {
        messages::Inform(this,
                         messages::Lines({"There is no equipment calibration data.",
                                          "It's not possible to add it."}),
                         "No data is availval.");
        return;
    }
    CalListEntry entry;
    std::vector<CalListEntry> listing;
    int selected = kCancelledChoice;
    {
        frmStationGetInstr pick(this);
        pick.exec();
        selected = pick.iSelItem;
        if (pick.SelectedEntry() == nullptr) {
            return;
        }
        entry = *pick.SelectedEntry();
        listing = pick.Listing();
    }
    // The listed instruments are compared with the model number as it will
    // be recorded, so "QX PW20A" is found to be the PW20A already there.
    const std::string model = CleanModelNumber(entry.ModelNumber);
    const QString shown = Text(model);
    if (LstInstrment_->isEnabled()) {
        for (int row = 0; row < LstInstrment_->count(); ++row) {
            if (IsRecordFileOf(ItemName(LstInstrment_->item(row)), model)) {
                messages::Inform(this, "This instrment is already exist.");
                return;
            }
        }
    } else {
        LstInstrment_->clear();
        LstInstrment_->setEnabled(true);
    }
    {
        const QSignalBlocker quiet(LstInstrment_);
        AddNameItem(LstInstrment_, RecordFileName(model));
        LstInstrment_->setCurrentRow(LstInstrment_->count() - 1);
    }
    Data(0)->setText(shown);
    Data(4)->setText(Text(entry.Option));
    Data(6)->setText(Text(Number(entry.DueYear)));
    SelectMonth(GetMonthName(entry.DueMonth));
    Data(8)->setText(Text(Number(entry.DueDay)));
    Data(11)->setText(Text(entry.Comment));
    // The serial chooser lists the folder the entry was picked from, so the
    // chosen position is that entry.
    listing[static_cast<size_t>(selected)].ModelNumber = model;
    FillSerialListFrom(std::move(listing));
    // The instrument list did not show the model, so the window takes its
    // record file to be absent; one made meanwhile is not replaced unasked.
    ForgetShownRecord();
    if (IsRecordFileName(model)) {
        shownFile_ = RecordFileName(model);
        shownRecord_.path = platform::JoinPath(StationFolder_, shownFile_);
    }
    cmbSerial_->setCurrentIndex(selected);
    SerialChosen(selected);
    SaveRecord();
    TrackChanges_ = true;
}

void frmStationModelList::DeleteInstrument() {
    const std::string model = Text(Data(0)->text());
    if (model.empty() || model == kNoModel) {
        messages::Inform(this, "No model is selected.");
        return;
    }
    if (!messages::AskOkCancel(this, "Are you sure to want to delete \"" + model + "\"?",
                               MsgIcon::Exclamation)) {
        return;
    }
    if (const std::string recorded = RecordModelNumber(model); IsRecordFileName(recorded)) {
        // The record's last version is kept in the history first.
        const std::string name = TargetFileName(recorded);
        const std::string path = platform::JoinPath(StationFolder_, name);
        if (const platform::Result r =
                history::RemoveKeeping({history::RefInSubfolder(StationFolder_, name)},
                                       [&] { return platform::MoveToTrash(path); });
            !r && platform::IsFile(path)) {
            messages::Warn(this, "\"" + model + "\" could not be deleted.", r);
            return;
        }
    }
    RefreshInstrumentList();
    TrackChanges_ = false;
    ForgetShownRecord();
    ClearFields();
}

void frmStationModelList::ClearInstrumentList() {
    if (!messages::AskYesNo(this,
                            messages::Lines({"This action is current station instrment data be "
                                             "all lost.",
                                             "Do you wish to continue?"}),
                            "Station Data Delete")) {
        return;
    }
    const platform::Result cleared = ClearStationFolder(StationFolder_);
    RefreshInstrumentList();
    TrackChanges_ = false;
    ForgetShownRecord();
    btnSave_->setEnabled(false);
    for (const auto& [index, box] : txtData_) {
        box->setText(QString());
    }
    if (!cleared) {
        messages::Warn(this, "Not all of the station data could be deleted.", cleared);
        return;
    }
    messages::Inform(this, "Current station data delete completed.");
}

void frmStationModelList::ShowVersions() {
    // The record shown, or the station's first record; the window offers the
    // station's other records and index, deleted ones too.
    std::vector<std::string> names = ListedInstruments();
    names.emplace_back(kIndexFileName);
    const std::string first = !shownFile_.empty() ? shownFile_ : names.front();
    HistoryHooks hooks;
    hooks.columns = {"Model number", "Serial number", "Due date"};
    hooks.describe = [](const std::string& bytes) {
        InstrumentRecord record;
        if (!ReadInstrumentRecord(bytes, record)) {
            return std::vector<std::string>{};
        }
        return std::vector<std::string>{record.ModelNumber, record.SerialNumber,
                                        DueDateText(record)};
    };
    if (!shownFile_.empty()) {
        hooks.loaded = shownRecord_;
    }
    frmHistory window(this, history::RefInSubfolder(StationFolder_, first), std::move(hooks),
                      names);
    window.exec();
    if (!window.Restored()) {
        return;
    }
    // The restored record is shown as it now is.
    RefreshInstrumentList();
    const std::string restored = window.File().name;
    if (restored != kIndexFileName && LoadRecordFile(restored)) {
        for (int row = 0; row < LstInstrment_->count(); ++row) {
            if (ItemName(LstInstrment_->item(row)) == restored) {
                const QSignalBlocker quiet(LstInstrment_);
                LstInstrment_->setCurrentRow(row);
            }
        }
        TrackChanges_ = true;
    }
}

// A failure only warns, so an unwritable index does not keep the window from closing.
void frmStationModelList::WriteIndex() {
    if (const platform::Result r = WriteInstrumentIndex(StationFolder_, ListedInstruments()); !r) {
        messages::Warn(this, "The station's index file could not be written.", r);
    }
}

void frmStationModelList::ReturnClicked() {
    // No is the preset, so with tracking off the window closes without a question and without a
    // save.
    MsgAnswer answer = MsgAnswer::No;
    if (TrackChanges_) {
        answer = messages::Ask(this, "Instruemnt Data was changed. Do you want to save it?",
                               MsgButtons::YesNoCancel, MsgIcon::Information, MsgDefault::First,
                               "Instrument data was changed.");
    }
    if (answer == MsgAnswer::Cancel) {
        return;
    }
    // A failed save keeps the window open with the edits the user wanted
    // kept.
    if (answer == MsgAnswer::Yes && !SaveRecord()) {
        return;
    }
    // Comes after the save and also runs when the user answers No, because adding or deleting
    // instruments may have changed the list in the meantime.
    WriteIndex();
    accept();
}
