// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/frmCalDataInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "caldata/Models.h"
#include "editors/PointEntry.h"
#include "editors/ui/CalHeaderPanel.h"
#include "editors/ui/CellEditor.h"
#include "editors/ui/EditorSize.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/TableTools.h"
#include "editors/ui/frmInputAT50H.h"
#include "platform/ui/Text.h"
#include "store/ui/Messages.h"
#include "widgets/GridColumnShares.h"
#include "widgets/HelpKey.h"
#include "widgets/Mnemonics.h"
#include "widgets/NewButton.h"
#include "widgets/frmInput.h"

using pointentry::Placement;
using pointentry::TableKind;

namespace {

// The grid's size on the form, in twips.
constexpr int kGridWidth = 6000;
constexpr int kGridHeight = 3900;

// Adds the row where `place` says; the grid row it got, or 0 when none.
int PlaceRow(QWidget* owner, TableGrid& grid, const Placement& place, const std::string& row) {
    // Row 0 is the heading, so 0 is free to mean that nothing was added. An insert gets the row
    // number `place` names; an append gets the last one: a grid of 5 rows has 6 afterwards, and
    // the new point is in row 5.
    switch (place.where) {
        case Placement::Where::Duplicate:
            messages::Inform(owner, pointentry::kDuplicatePointMessage);
            return 0;
        case Placement::Where::Insert:
            grid.AddItem(row, place.row);
            return place.row;
        case Placement::Where::Append:
            grid.AddItem(row);
            return grid.Rows() - 1;
    }
    return 0;
}

}  // namespace

// Builds the widgets and wires them up while there is no table yet; Fill brings the data in later.
// The callbacks set here therefore look at caldata_ and context_ each time they run instead of
// keeping a copy.
frmCalDataInput::frmCalDataInput(QWidget* parent)
    : CalEditorBase(parent, RememberedEditorSize(EditorWindow::SingleTable),
                    editors::LoadOrder::FileOnly) {
    setObjectName(QStringLiteral("frmCalDataInput"));

    header_ = new CalHeaderPanel(this);
    lblCalData_ = new QLabel(QStringLiteral("Calibration Data"), this);
    lblCalData_->setObjectName(QStringLiteral("lblCalData"));
    grid_ = new TableGrid(this);
    // At least the form's grid size; a larger window gives the grid the room.
    grid_->setMinimumSize(TwipsToPixels(kGridWidth), TwipsToPixels(kGridHeight));
    grid_->resize(grid_->minimumSize());
    new GridColumnShares(grid_, grid_->View());
    txtCell_ = new QLineEdit(QStringLiteral("Input Cells"), this);
    txtCell_->setObjectName(QStringLiteral("txtCell"));
    btnAddPoint_ = NewButton(this, "btnAddPoint", "Add Calibration Point");
    btnDeletePoint_ = NewButton(this, "btnDeletePoint", "Delete Calibration Point");
    btnOk_ = NewButton(this, "btnOk", "OK");
    btnCancel_ = NewButton(this, "btnCancel", "Cancel");

    cellEditor_ = new CellEditor(grid_, txtCell_, this);
    // The tools work on the grid, the cell editor and the header, so these three must exist first.
    // The empty hooks keep the defaults for a single page: the current page is 0 and showing a
    // page does nothing.
    tools_ = new TableTools(this, grid_, cellEditor_, header_, {});

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAddPoint_);
    buttons->addWidget(btnDeletePoint_);
    buttons->addWidget(tools_->UndoPanel());
    buttons->addStretch(1);
    buttons->addWidget(tools_->PlotToggle());
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    // The index is looked up after OK and Cancel are in the column, so the history buttons land
    // between the plot's check box and OK.
    AddHistoryButtons(buttons, buttons->indexOf(tools_->PlotToggle()) + 1);

    // The grid and its curve side by side; the checks and the value at a
    // frequency under them.
    auto* table = new QHBoxLayout;
    table->addWidget(grid_, 1);
    table->addWidget(tools_->PlotPanel(), 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(header_, 0, 0, 1, 2);
    layout->addWidget(lblCalData_, 1, 0);
    layout->addLayout(table, 2, 0);
    // The buttons span rows 2 to 4, beside the table, the checks and the value panel, so these
    // panels take no height from the button column.
    layout->addLayout(buttons, 2, 1, 3, 1);
    layout->addWidget(tools_->ChecksPanel(), 3, 0);
    layout->addWidget(tools_->ValuePanel(), 4, 0);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    RestoreSize();

    // Tab after the grid: the plot's controls, the checks, "Value at", then
    // the buttons.
    std::vector<QWidget*> order = {grid_};
    // The braced list keeps its three vectors alive for the whole loop, so `part` can be a
    // reference.
    for (const auto& part :
         {tools_->PlotControls(), tools_->CheckControls(), tools_->ValueControls()}) {
        order.insert(order.end(), part.begin(), part.end());
    }
    order.push_back(btnAddPoint_);
    order.push_back(btnDeletePoint_);
    const std::vector<QWidget*> undo = tools_->UndoControls();
    order.insert(order.end(), undo.begin(), undo.end());
    const std::vector<QWidget*> history = HistoryButtons();
    order.insert(order.end(), history.begin(), history.end());
    order.push_back(btnOk_);
    order.push_back(btnCancel_);
    // setTabOrder links just two widgets at a time, so the chain is made pair by pair from front
    // to back: grid to first control, first to second, and so on up to Cancel. A control missing
    // from `order` gets no place in this chain.
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Load step: two columns, half the grid's width each less a margin.
    grid_->SetCols(2);
    // For a Width() of 6000 the columns get 2815 and 2840, which leaves 345 over.
    grid_->SetColWidth(0, grid_->Width() / 2 - 185);
    grid_->SetColWidth(1, grid_->Width() / 2 - 160);

    // The column is asked for at each edit because the model is not known while the form is being
    // built.
    cellEditor_->canEdit = [this](const CellRef& at) { return at.col >= FirstEditableColumn(); };
    // The unit the data object gives back is not used here: no chooser.
    cellEditor_->editText = [this](const CellRef& at, const std::string& shown, std::string& unit) {
        return caldata_ ? caldata_->GetCalibrationDataFormat(0, static_cast<std::int16_t>(at.col),
                                                             0, shown, unit)
                        : shown;
    };
    // With no unit chooser the unit argument is ignored and "None" is passed instead. Without a
    // data object the entered text goes back unchanged.
    cellEditor_->storeText = [this](const CellRef& at, const std::string& entered,
                                    const std::string&) {
        return caldata_ ? caldata_->SetCalibrationDataFormat(0, static_cast<std::int16_t>(at.col),
                                                             0, entered, "None")
                        : entered;
    };

    connect(header_, &CalHeaderPanel::TitleChanged, this, &QWidget::setWindowTitle);
    connect(btnAddPoint_, &QPushButton::clicked, this, &frmCalDataInput::AddPoint);
    connect(btnDeletePoint_, &QPushButton::clicked, this, &frmCalDataInput::DeletePoint);
    connect(btnOk_, &QPushButton::clicked, this, &frmCalDataInput::AcceptOk);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    AddHelpKey(this, "Single-table editor");
    AssignMnemonics(this);
}

frmCalDataInput::~frmCalDataInput() = default;

bool frmCalDataInput::Edits(const caldata::ModelInfo& model) const {
    return caldata::IsSingleTable(model);
}

// The header and the grid are filled before the tools are attached, because Attach expects a
// loaded data object and a grid that already shows the page. Attaching earlier would let the
// filling itself look like a change of the table.
void frmCalDataInput::Fill() {
    const bool existing = context_.Existing();
    if (existing) {
        header_->LockSerial();
    }
    const std::string model(context_.model->number);
    setWindowTitle(EditorTitle(platform::FromFileText(model),
                               platform::FromFileText(caldata_->SerialNumber())));
    header_->ShowFields(model, caldata_->SerialNumber(), *caldata_);
    caldata_->GetCalData(0, *grid_);
    // More than one row means there is at least one point below the heading; an empty table keeps
    // its current cell as it is.
    if (grid_->Rows() > 1) {
        grid_->SetCurrentCell(1, 0);
    }
    // The first field the user can change.
    (existing ? header_->txtCalNo : header_->txtSerial)->setFocus();
    tools_->Attach(caldata_.get(), &context_);
}

int frmCalDataInput::FirstEditableColumn() const {
    return context_.model != nullptr ? context_.model->firstEditableColumn : 1;
}

// Text still being typed is committed first, while its cell is still where the user left it; a new
// row inserted above would move that cell down. A model that is neither an attenuator nor a power
// sensor gets no point.
void frmCalDataInput::AddPoint() {
    cellEditor_->Commit();
    if (!caldata_) {
        return;
    }
    const caldata::ModelInfo* model = context_.model;
    if (model->kind == caldata::ModelKind::Attenuator) {
        AddAttenuatorPoint(*model);
    } else if (model->kind == caldata::ModelKind::PowerSensor) {
        AddSensorPoint(*model);
    }
}

void frmCalDataInput::AddSensorPoint(const caldata::ModelInfo& model) {
    std::string entered;
    // The block ends the dialog's life once its texts are copied out, so it is gone before a
    // duplicate message can appear or the grid changes. The result of exec() is not used:
    // SensorValueToAdd decides whether there is a value to add.
    std::string unit;
    {
        frmInput dialog(this);
        dialog.setWindowTitle(QStringLiteral("Input calibration point..."));
        dialog.lblCaption->setText(QStringLiteral("Input calibration Point"));
        dialog.cmbUnit->setCurrentText(platform::FromFileText(std::string(model.frequencyUnit)));
        dialog.exec();
        entered = platform::ToFileText(dialog.txtText->text());
        unit = platform::ToFileText(dialog.cmbUnit->currentText());
    }
    const TableKind kind = pointentry::KindOfModel(model.number);
    double value = 0;
    if (!pointentry::SensorValueToAdd(kind, entered, unit, value)) {
        return;
    }
    ShowNewPoint(PlaceRow(this, *grid_, pointentry::PlaceSensorPoint(*grid_, value),
                          pointentry::SensorRow(kind, value)));
}

// Names a point for the undo history from the grid's own text, so the row must still be there. An
// attenuator row with "10" and "1000" in its first two columns gives "10 dB, 1000 Hz"; other
// models give the first column and the model's frequency unit.
QString frmCalDataInput::PointName(int row) const {
    const QString first = platform::FromFileText(grid_->TextMatrix(row, 0)).trimmed();
    if (context_.model->kind == caldata::ModelKind::Attenuator) {
        return first + QStringLiteral(" dB, ") +
               platform::FromFileText(grid_->TextMatrix(row, 1)).trimmed() + QStringLiteral(" Hz");
    }
    return first + QLatin1Char(' ') +
           platform::FromFileText(std::string(context_.model->frequencyUnit));
}

void frmCalDataInput::AddAttenuatorPoint(const caldata::ModelInfo& model) {
    std::string setting;
    std::string freq;
    {
        frmInputAT50H dialog(this);
        dialog.setWindowTitle(QStringLiteral("Select calibration point..."));
        dialog.lblCaption->setText(
            QStringLiteral("Select calibration point and calibration frequency"));
        dialog.cmbSetting->setCurrentText(QStringLiteral("0"));
        dialog.cmbFreq->setCurrentText(platform::FromFileText(std::string(model.presetFrequency)));
        dialog.exec();
        setting = platform::ToFileText(dialog.cmbSetting->currentText());
        freq = platform::ToFileText(dialog.cmbFreq->currentText());
    }
    const std::int16_t iSetting = pointentry::RoundToInt16(NumericValue(setting));
    const double frequency = NumericValue(freq);
    // The dialog is already destroyed here; its outcome is read from a global, which outlives it.
    // The numbers converted above are simply dropped on a cancel, and the grid has not been
    // touched.
    if (gPointDialogResult == "CANCEL") {
        return;
    }
    ShowNewPoint(PlaceRow(this, *grid_,
                          pointentry::PlaceAttenuatorPoint(*grid_, iSetting, frequency),
                          pointentry::AttenuatorRow(iSetting, frequency)));
}

// Takes the row number from PlaceRow. With 0, after a duplicate, the selection stays and no undo
// step is made. TableEdited comes last, when the row is in the grid and can be named.
void frmCalDataInput::ShowNewPoint(int row) {
    if (row < 1) {
        return;
    }
    // Selected on its value column and in view, so the user sees it and can
    // type the value at once.
    grid_->SetCurrentCell(row, FirstEditableColumn());
    grid_->ScrollToCurrent();
    grid_->setFocus();
    tools_->TableEdited(QStringLiteral("Add the point ") + PointName(row));
}

void frmCalDataInput::DeletePoint() {
    cellEditor_->Commit();
    const int row = grid_->CurrentRow();
    // Row 0 is the heading and can't be deleted.
    if (row == 0 || context_.model == nullptr) {
        return;
    }
    const std::string question =
        pointentry::DeleteQuestion(pointentry::KindOfModel(context_.model->number), *grid_, row);
    if (messages::AskYesNo(this, question)) {
        // The name is read before the row goes: once row 3 is removed, row 3 holds the next point
        // or nothing, and the undo step would carry the wrong name.
        const QString name = PointName(row);
        grid_->RemoveRow(row);
        tools_->TableEdited(QStringLiteral("Delete the point ") + name);
    }
}

// The counterpart of GetCalData in Fill: the edits live in the grid until this writes them back to
// page 0 of the data object.
void frmCalDataInput::StoreTable() {
    caldata_->SetCalData(0, *grid_);
}

void frmCalDataInput::AcceptOk() {
    // The storing is handed over as a step, not done here, so RunOk decides when, and whether, it
    // runs.
    RunOk([this] { StoreTable(); });
}
