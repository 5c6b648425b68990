// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/frmCalDataTabInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

#include "caldata/Models.h"
#include "editors/ui/CalHeaderPanel.h"
#include "editors/ui/CellEditor.h"
#include "editors/ui/EditorSize.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/TableTools.h"
#include "platform/ui/Text.h"
#include "store/FieldRules.h"
#include "store/ui/Messages.h"
#include "widgets/Contrast.h"
#include "widgets/GridColumnShares.h"
#include "widgets/HelpKey.h"
#include "widgets/Mnemonics.h"
#include "widgets/NewButton.h"

namespace {

// The grid's size on the form, in twips.
constexpr int kGridWidth = 14400;
constexpr int kGridHeight = 4200;
constexpr int kRowHeightMin = 315;
constexpr int kLoadColumns = 5;

// The CS300C's option page and the page serials by which its data object
// switches that page off ("*") and on again ("/").
constexpr std::int16_t kOptionPage = 3;
const char* const kOptionOff = "*";
const char* const kOptionOn = "/";

const char* const kOptionCaption = "Opt 001 (Add 10uF)";
const char* const kProtocolSerial =
    "A page serial number cannot be \"*\" or \"/\". The 10 uF capacitor is switched on and off "
    "with \"Opt 001 (Add 10uF)\".";

// The tab strip: every page name whole. When the tabs do not fit the strip,
// it scrolls (arrow buttons at its end, Ctrl+Page Down and Ctrl+Page Up from
// the keyboard) instead of cutting the names ("HF Calibration at 10ohm" and
// "HF Calibration at 100ohm" would both read "HF Cal... ohm").
class PageTabBar final : public QTabBar {
public:
    explicit PageTabBar(QWidget* parent) : QTabBar(parent) {
        setExpanding(false);
        setUsesScrollButtons(true);
        setElideMode(Qt::ElideNone);
        // Tab passes the scroll buttons: the arrow keys on the strip and
        // Ctrl+Page Down/Up reach every page.
        for (QToolButton* button : findChildren<QToolButton*>()) {
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
};

std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

frmCalDataTabInput::frmCalDataTabInput(QWidget* parent)
    : CalEditorBase(parent, RememberedEditorSize(EditorWindow::Tabbed),
                    editors::LoadOrder::DefaultsThenFile) {
    setObjectName(QStringLiteral("frmCalDataTabInput"));

    // Created in the order Tab visits them: top to bottom, left to right.
    header_ = new CalHeaderPanel(this);
    chkCheck_ = new QCheckBox(this);
    chkCheck_->setObjectName(QStringLiteral("chkCheck"));
    lblTabSerial_ = new QLineEdit(QStringLiteral("Serial Number"), this);
    lblTabSerial_->setObjectName(QStringLiteral("lblTabSerial"));
    lblTabSerial_->setReadOnly(true);
    lblTabSerial_->setFrame(false);
    lblTabSerial_->setFocusPolicy(Qt::NoFocus);
    // It reads as a label: the window's colour behind it, under any palette.
    FollowPalette(lblTabSerial_, [](QPalette& own, const QPalette& inherited) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            own.setColor(group, QPalette::Base, inherited.color(group, QPalette::Window));
        }
    });
    lblTabSerial_->setAccessibleName(lblTabSerial_->text());
    lblTabSerial_->setFixedWidth(
        lblTabSerial_->fontMetrics().horizontalAdvance(lblTabSerial_->text()) + 12);
    txtTabSerial_ = new QLineEdit(this);
    txtTabSerial_->setObjectName(QStringLiteral("txtTabSerial"));
    txtTabSerial_->setAccessibleName(QStringLiteral("Serial number of the page"));
    txtTabSerial_->setFixedWidth(TwipsToPixels(1800));
    // A file may hold a longer serial than Qt's default limit of 32767
    // characters; the box must hold it whole, or OK saves it cut.
    txtTabSerial_->setMaxLength(std::numeric_limits<int>::max());
    tTab_ = new PageTabBar(this);
    tTab_->setObjectName(QStringLiteral("tTab"));
    grid_ = new TableGrid(this);
    // At least the form's grid size; a larger window gives the grid the room,
    // and the tab strip spans it.
    grid_->setMinimumSize(TwipsToPixels(kGridWidth), TwipsToPixels(kGridHeight));
    grid_->resize(grid_->minimumSize());
    tTab_->setMinimumWidth(grid_->minimumWidth());
    new GridColumnShares(grid_, grid_->View());
    txtCell_ = new QLineEdit(QStringLiteral("Input Cells"), this);
    txtCell_->setObjectName(QStringLiteral("txtCell"));
    txtCellCmb_ = new QComboBox(this);
    txtCellCmb_->setObjectName(QStringLiteral("txtCellCmb"));
    txtCellCmb_->setAccessibleName(QStringLiteral("Unit of the cell"));
    txtCellCmb_->setEditable(false);
    btnOk_ = NewButton(this, "btnOk", "OK");
    btnCancel_ = NewButton(this, "btnCancel", "Cancel");

    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(chkCheck_);
    pageRow->addStretch(1);
    pageRow->addWidget(lblTabSerial_);
    pageRow->addWidget(txtTabSerial_);

    cellEditor_ = new CellEditor(grid_, txtCell_, this);
    TableTools::Hooks hooks;
    hooks.currentPage = [this] { return static_cast<int>(currentPage_); };
    hooks.showPage = [this](int page) { tTab_->setCurrentIndex(page); };
    hooks.shownPageSerial = [this] { return platform::ToFileText(txtTabSerial_->text()); };
    hooks.setShownPageSerial = [this](const std::string& serial) {
        txtTabSerial_->setText(platform::FromFileText(serial));
    };
    hooks.setOption = [this](bool on) {
        chkCheck_->setChecked(on);
        OptionClicked();
    };
    tools_ = new TableTools(this, grid_, cellEditor_, header_, std::move(hooks));

    auto* pages = new QVBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(tTab_);
    pages->addWidget(grid_, 1);

    // Under the grid: the checks of every page beside the plot of this one,
    // the list as high as the plot.
    tools_->Checks()->setMinimumHeight(tools_->Checks()->height());
    tools_->Checks()->setMaximumHeight(QWIDGETSIZE_MAX);
    auto* tools = new QHBoxLayout;
    tools->addWidget(tools_->ChecksPanel(), 1);
    tools->addWidget(tools_->PlotPanel(), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tools_->UndoPanel());
    buttons->addWidget(tools_->PlotToggle());
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    AddHistoryButtons(buttons, buttons->indexOf(tools_->PlotToggle()) + 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addSpacing(6);
    layout->addLayout(pageRow);
    layout->addLayout(pages, 1);
    layout->addLayout(tools);
    layout->addLayout(buttons);
    RestoreSize();

    // Tab after the grid: the checks, the plot's controls, then the buttons.
    std::vector<QWidget*> order = {grid_};
    for (const auto& part : {tools_->CheckControls(), tools_->PlotControls(),
                             tools_->UndoControls(), HistoryButtons()}) {
        order.insert(order.end(), part.begin(), part.end());
    }
    order.push_back(btnOk_);
    order.push_back(btnCancel_);
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Load step: five columns of a fifth, a fifth, a sixth, a fifth and a
    // sixth of the grid's width (the resistor set sets its own when it fills
    // the grid); rows at least 315 twips high; the option box hidden.
    grid_->SetCols(kLoadColumns);
    const int width = grid_->Width();
    const int widths[kLoadColumns] = {width / 5, width / 5, width / 6, width / 5, width / 6};
    for (int col = 0; col < kLoadColumns; ++col) {
        grid_->SetColWidth(col, widths[col]);
    }
    grid_->SetRowHeightMin(kRowHeightMin);
    chkCheck_->hide();

    cellEditor_->SetUnitChooser(txtCellCmb_);
    txtCellCmb_->installEventFilter(this);
    cellEditor_->currentPage = [this] { return static_cast<int>(currentPage_); };
    cellEditor_->canEdit = [](const CellRef& at) { return at.col >= 1; };
    cellEditor_->editText = [this](const CellRef& at, const std::string& shown, std::string& unit) {
        std::string edit = caldata_->GetCalibrationDataFormat(Int16(at.page), Int16(at.col),
                                                              Int16(at.row), shown, unit);
        editStart_ = {at.page, at.row, at.col, shown, edit, unit};
        return edit;
    };
    cellEditor_->unitsOf = [this](const CellRef& at) {
        std::vector<std::string> units;
        if (context_.model != nullptr &&
            caldata::HasUnitChooser(*context_.model, at.page, at.col)) {
            caldata_->GetCalibrationUnit(Int16(at.page), Int16(at.col), units);
        }
        return units;
    };
    cellEditor_->storeText = [this](const CellRef& at, const std::string& entered,
                                    const std::string& unit) {
        const EditStart start = std::exchange(editStart_, EditStart{});
        // Nothing changed: the cell keeps its text. For the cells the model
        // formats that is what the model would give back; a cell it has no
        // format for (a row a hand-edited file added) would otherwise be
        // emptied.
        const bool sameCell = start.page == at.page && start.row == at.row && start.col == at.col;
        const bool chooser =
            context_.model != nullptr && caldata::HasUnitChooser(*context_.model, at.page, at.col);
        if (sameCell && entered == start.edit && (!chooser || unit == start.unit)) {
            return start.shown;
        }
        return caldata_->SetCalibrationDataFormat(Int16(at.page), Int16(at.col), Int16(at.row),
                                                  entered, unit);
    };

    connect(header_, &CalHeaderPanel::TitleChanged, this, &QWidget::setWindowTitle);
    // A running edit is committed before the tab strip changes its selection
    // (a click) and again once it has (TabChanged), into the page it belongs to.
    connect(tTab_, &QTabBar::tabBarClicked, cellEditor_, &CellEditor::Commit);
    connect(tTab_, &QTabBar::currentChanged, this, &frmCalDataTabInput::TabChanged);
    connect(chkCheck_, &QCheckBox::clicked, this, &frmCalDataTabInput::OptionClicked);
    connect(btnOk_, &QPushButton::clicked, this, &frmCalDataTabInput::AcceptOk);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+Page Down and Ctrl+Page Up go to the next and the previous page.
    for (const auto& keyStep : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        const int step = keyStep.second;
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | keyStep.first), this);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            const int count = tTab_->count();
            if (count > 1) {
                tTab_->setCurrentIndex((tTab_->currentIndex() + step + count) % count);
            }
        });
    }
    AddHelpKey(this, "Tabbed editor");
    AssignMnemonics(this);
}

frmCalDataTabInput::~frmCalDataTabInput() = default;

bool frmCalDataTabInput::Edits(const caldata::ModelInfo& model) const {
    return model.kind == caldata::ModelKind::TabbedSet;
}

void frmCalDataTabInput::Fill() {
    const bool existing = context_.Existing();
    if (existing) {
        header_->LockSerial();
    }
    // The first field the user can change.
    (existing ? header_->txtCalNo : header_->txtSerial)->setFocus();

    lblTabSerial_->setVisible(context_.model->showsPageSerial);
    txtTabSerial_->setVisible(context_.model->showsPageSerial);
    if (context_.model->hasPageOption) {
        chkCheck_->setText(QString::fromLatin1(kOptionCaption));
        chkCheck_->show();
    }

    const std::string model(context_.model->number);
    setWindowTitle(EditorTitle(platform::FromFileText(model),
                               platform::FromFileText(caldata_->SerialNumber())));
    header_->ShowFields(model, caldata_->SerialNumber(), *caldata_);

    const std::int16_t pages = caldata_->GetCalPageCount();
    {
        // Filling the tab strip is no tab change.
        const QSignalBlocker quiet(tTab_);
        while (tTab_->count() > 0) {
            tTab_->removeTab(0);
        }
        for (std::int16_t k = 0; k < pages; ++k) {
            AddPageTab(k);
        }
        tTab_->setCurrentIndex(0);
    }
    chkCheck_->setChecked(context_.model->hasPageOption && pages == 4);

    currentPage_ = 0;
    caldata_->GetCalData(currentPage_, *grid_);
    txtTabSerial_->setText(platform::FromFileText(caldata_->GetCalPageSerial(currentPage_)));
    if (grid_->Rows() > 1) {
        grid_->SetCurrentCell(1, 0);
    }
    tools_->Attach(caldata_.get(), &context_);
}

void frmCalDataTabInput::AddPageTab(std::int16_t page) {
    const QString name = platform::FromFileText(caldata_->GetCalPageName(page));
    tTab_->setTabToolTip(tTab_->addTab(name), name);
}

void frmCalDataTabInput::TabChanged() {
    cellEditor_->Commit();
    // A page serial the page may not take keeps the user on the page, the
    // text typed still there and selected for correction.
    if (caldata_ && tTab_->currentIndex() != currentPage_) {
        if (const std::string refusal = PageSerialRefusal(); !refusal.empty()) {
            {
                const QSignalBlocker quiet(tTab_);
                tTab_->setCurrentIndex(currentPage_);
            }
            RefusePageSerial(refusal);
            return;
        }
    }
    ShowSelectedPage();
}

void frmCalDataTabInput::ShowSelectedPage() {
    if (!caldata_) {
        return;
    }
    StoreCurrentPage();
    currentPage_ = Int16(std::max(0, tTab_->currentIndex()));
    caldata_->GetCalData(currentPage_, *grid_);
    txtTabSerial_->setText(platform::FromFileText(caldata_->GetCalPageSerial(currentPage_)));
    if (grid_->Rows() > 1) {
        grid_->SetCurrentCell(1, 0);
    }
    tools_->PageShown();
}

void frmCalDataTabInput::StoreCurrentPage() {
    caldata_->SetCalData(currentPage_, *grid_);
    // The resistor set has no page serials; its hidden box hands back what it
    // was given.
    if (PageSerialAccepted()) {
        tools_->PageSerialEdited();
        caldata_->SetCalPageSerial(currentPage_, platform::ToFileText(txtTabSerial_->text()));
    }
}

std::string frmCalDataTabInput::PageSerialRefusal() const {
    // The files hold 8-bit text: a character outside Latin-1 would reach the
    // page line as "?".
    const std::string field = "Serial Number of " + caldata_->GetCalPageName(currentPage_);
    std::string refusal = store::Latin1Refusal(field, txtTabSerial_->text().toStdString());
    // A page serial as the file gave it (a tab written by hand after the
    // colon) is kept as it was: storing it back changes nothing.
    const bool asStored =
        platform::ToFileText(txtTabSerial_->text()) == caldata_->GetCalPageSerial(currentPage_);
    if (refusal.empty() && !asStored) {
        refusal = store::ControlCharacterRefusal(field, txtTabSerial_->text().toStdString());
    }
    if (refusal.empty()) {
        const std::string typed = platform::ToFileText(txtTabSerial_->text());
        if (typed == kOptionOff || typed == kOptionOn) {
            refusal = kProtocolSerial;
        }
    }
    return refusal;
}

bool frmCalDataTabInput::PageSerialAccepted() {
    const std::string refusal = PageSerialRefusal();
    if (refusal.empty()) {
        return true;
    }
    txtTabSerial_->setText(platform::FromFileText(caldata_->GetCalPageSerial(currentPage_)));
    messages::Inform(this, refusal);
    return false;
}

void frmCalDataTabInput::RefusePageSerial(const std::string& refusal) {
    messages::Inform(this, refusal);
    txtTabSerial_->setFocus(Qt::OtherFocusReason);
    txtTabSerial_->selectAll();
}

void frmCalDataTabInput::OptionClicked() {
    if (!caldata_ || context_.model == nullptr || !context_.model->hasPageOption) {
        return;
    }
    cellEditor_->Commit();
    if (chkCheck_->isChecked()) {
        // The option page comes back with the serial number and rows it had.
        caldata_->SetCalPageSerial(kOptionPage, kOptionOn);
        if (tTab_->count() == kOptionPage) {
            const QSignalBlocker quiet(tTab_);
            AddPageTab(kOptionPage);
        }
        tools_->OptionSwitched(true);
        return;
    }
    if (tTab_->count() == kOptionPage + 1) {
        {
            const QSignalBlocker quiet(tTab_);
            tTab_->removeTab(kOptionPage);
        }
        // Stores the page in the grid (the option page too, when its tab was
        // the one selected) and shows the page of the tab selected now.
        ShowSelectedPage();
    }
    caldata_->SetCalPageSerial(kOptionPage, kOptionOff);
    tools_->OptionSwitched(false);
}

void frmCalDataTabInput::AcceptOk() {
    if (!caldata_) {
        return;
    }
    cellEditor_->Commit();
    if (context_.model->showsPageSerial) {
        if (const std::string refusal = PageSerialRefusal(); !refusal.empty()) {
            RefusePageSerial(refusal);
            return;
        }
    }
    RunOk([this] { StoreTable(); });
}

void frmCalDataTabInput::StoreTable() {
    caldata_->SetCalData(currentPage_, *grid_);
    if (context_.model->showsPageSerial) {
        caldata_->SetCalPageSerial(currentPage_, platform::ToFileText(txtTabSerial_->text()));
    }
}

bool frmCalDataTabInput::eventFilter(QObject* watched, QEvent* event) {
    // Reached with Tab from the edit box, the unit chooser ends the edit as
    // the box does: Enter stores it, Escape abandons it.
    if (watched == txtCellCmb_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape: {
                QKeyEvent same(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(txtCell_, &same);
                return true;
            }
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
