// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/CalEditorBase.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include "caldata/Models.h"
#include "editors/ui/CalHeaderPanel.h"
#include "editors/ui/EditorOk.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/TableTools.h"
#include "store/Globals.h"
#include "store/ui/Messages.h"
#include "widgets/Mnemonics.h"

// The size is held by reference and written back in done(), so the caller's variable must outlive
// the editor.
CalEditorBase::CalEditorBase(QWidget* parent, QSize& rememberedSize, editors::LoadOrder order)
    : QDialog(parent), rememberedSize_(rememberedSize), order_(order) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Ctrl+S and Ctrl+Enter are OK, wherever the focus is (an edit in a cell
    // is stored first, as OK does).
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Save), QKeySequence(Qt::CTRL | Qt::Key_Return),
          QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // The button is looked up when the keys are pressed, since it does not exist yet while
            // this base constructor runs. Clicking it sends the keys through the same handler as
            // the mouse, and a disabled OK leaves them without effect.
            if (auto* ok = findChild<QPushButton*>(QStringLiteral("btnOk"));
                ok != nullptr && ok->isEnabled()) {
                ok->click();
            }
        });
    }
}

CalEditorBase::~CalEditorBase() {
    // The data object goes before the window's children do.
    if (tools_ != nullptr) {
        // caldata_ is destroyed right after this body, but Qt deletes child widgets only later, in
        // the QWidget destructor. Detaching here happens while both still exist.
        tools_->Detach();
    }
}

bool CalEditorBase::Prepare(const std::string& model, const CalListEntry* entry) {
    header_->InitDateControls();
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info == nullptr || !Edits(*info)) {
        messages::Warn(this, "No calibration data editor for the model " + model);
        return false;
    }
    editors::OpenedCalData opened = editors::OpenCalData(model, entry, gCalibrationDir, order_);
    // A message does not by itself end the opening: when data came along with it, the user is
    // warned and the window is still filled. Only missing data refuses.
    if (!opened.what.empty()) {
        messages::Warn(this, opened.what, opened.reason);
    }
    if (!opened.data) {
        return false;
    }
    // Both members are set before Fill, which takes no arguments and reads them from the object.
    caldata_ = std::move(opened.data);
    context_ = std::move(opened.context);
    Fill();
    // The texts the model gives (the CS300C's option box) get theirs too.
    AssignMnemonics(this);
    return true;
}

void CalEditorBase::Open(const std::string& model, const CalListEntry* entry) {
    if (Prepare(model, entry)) {
        exec();
    }
}

void CalEditorBase::SetupDat(int iInstrCount, const std::string& stModelNumber) {
    SetupDat(iInstrCount, stModelNumber, gCalList);
}

void CalEditorBase::SetupDat(int iInstrCount, const std::string& stModelNumber,
                             const std::vector<CalListEntry>& listing) {
    if (PrepareDat(iInstrCount, stModelNumber, listing)) {
        exec();
    }
}

bool CalEditorBase::PrepareDat(int iInstrCount, const std::string& stModelNumber) {
    return PrepareDat(iInstrCount, stModelNumber, gCalList);
}

bool CalEditorBase::PrepareDat(int iInstrCount, const std::string& stModelNumber,
                               const std::vector<CalListEntry>& listing) {
    // Tested before the range check, so the marker for new data is never used as an index.
    if (iInstrCount == kNewCalData) {
        return Prepare(stModelNumber, nullptr);
    }
    // With three entries, indexes 0 to 2 pass and 3 is refused. Prepare is not reached on this
    // path, so the date controls are set up here, and a model without an editor gets the same
    // message Prepare would give.
    if (iInstrCount < 0 || static_cast<size_t>(iInstrCount) >= listing.size()) {
        header_->InitDateControls();
        const caldata::ModelInfo* info = caldata::FindModel(stModelNumber);
        messages::Warn(this, info == nullptr || !Edits(*info)
                                 ? "No calibration data editor for the model " + stModelNumber
                                 : std::string("The calibration data to open is not in the list"));
        return false;
    }
    return Prepare(stModelNumber, &listing[static_cast<size_t>(iInstrCount)]);
}

void CalEditorBase::RestoreSize() {
    // A default QSize is invalid, so until a size has been remembered the window keeps its own.
    if (rememberedSize_.isValid()) {
        resize(rememberedSize_);
    }
}

void CalEditorBase::RunOk(const std::function<void()>& storeTable) {
    if (!caldata_) {
        return;
    }
    // When the OK step returns false the window stays open with its data. saved_ is set before
    // accept(), so whoever continues after the close already sees Saved() as true.
    if (RunEditorOk(this, *cellEditor_, *header_, *caldata_, context_, storeTable)) {
        saved_ = true;
        accept();
    }
}

void CalEditorBase::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape; accepting the event here keeps it from the base class and
    // from the parent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Delete in the table (not in a cell being edited) deletes the point of
    // the current row, after the question Delete Calibration Point asks.
    if (event->key() == Qt::Key_Delete &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && grid_ != nullptr &&
        grid_->View()->hasFocus()) {
        if (auto* remove = findChild<QPushButton*>(QStringLiteral("btnDeletePoint"));
            remove != nullptr && remove->isVisibleTo(this) && remove->isEnabled()) {
            remove->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CalEditorBase::done(int result) {
    // accept() and reject() both end in done(), so the size is taken here, before the base class
    // hides the window.
    rememberedSize_ = size();
    QDialog::done(result);
}
