// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What both calibration editors give the table they edit, besides the grid:
//
//   the curve plot of the page shown (beside or below the grid, hideable,
//   "Export plot..." as PNG or SVG), following every change at once;
//   the table checks as a list under the grid, updated as the table changes
//   (clicking a finding selects its cell; they never block OK), with the
//   interpolation limit for the power sensors and attenuators;
//   the undo history (QUndoStack): cell edits, added and deleted points,
//   pastes, page serials, the CS300C option and the header boxes; Ctrl+Z,
//   Ctrl+Shift+Z and Ctrl+Y, and buttons whose menus show what will be undone
//   and redone;
//   copy and paste of tab-separated blocks (Ctrl+C, Ctrl+V on the grid);
//   for the single table, "Value at": the value a meter takes at a frequency.
//
// The editor makes the tools, places the panels they offer, tells them when
// it has shown a page (PageShown) and when it has changed the grid itself
// (TableEdited), and gives the hooks of its pages. The tools hold no table of
// their own: the grid and the data object are the table.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caldata/TableCheck.h"

namespace caldata {
struct CurveData;
}

class CalHeaderPanel;
class CellEditor;
class CurvePlot;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QUndoStack;
class QWidget;
class TableGrid;
class cifCaldata;

namespace caldata {
struct ModelInfo;
}
namespace editors {
struct EditorContext;
}

class TableTools : public QObject {
    Q_OBJECT

public:
    // The editor's pages, for the tabbed editor; the single table leaves
    // them as they are (one page, 0).
    struct Hooks {
        // The page the grid shows.
        std::function<int()> currentPage = [] { return 0; };
        // Brings the page into the grid (selects its tab); the editor then
        // calls PageShown.
        std::function<void(int page)> showPage = [](int) {};
        // The page serial box: its text, and a text put into it.
        std::function<std::string()> shownPageSerial;
        std::function<void(const std::string&)> setShownPageSerial;
        // Switches the CS300C's option page on or off as its check box does.
        std::function<void(bool on)> setOption;
    };

    TableTools(QWidget* window, TableGrid* grid, CellEditor* cells, CalHeaderPanel* header,
               Hooks hooks);
    ~TableTools() override;

    // Once the data object is loaded and the grid shows the first page.
    void Attach(cifCaldata* data, const editors::EditorContext* context);
    // The window is closing down and its data object goes: nothing more is
    // recorded or drawn. The window calls it while its children still live.
    void Detach();

    // The editor has filled the grid with a page from the data object (no
    // change of the table).
    void PageShown();
    // The editor has changed the grid (a point added or deleted): one undo
    // step named `what`, when anything changed.
    void TableEdited(const QString& what);
    // The page serial box may have been edited: one undo step when its text
    // differs from what was recorded for the page.
    void PageSerialEdited();
    // The CS300C option was switched by the user.
    void OptionSwitched(bool on);

    // Plot, checks and value again from the grid (after any change).
    void Refresh();

    // A version shown read-only: no paste and no undo or redo.
    void SetReadOnly(bool readOnly);

    // The panels to lay out.
    QWidget* PlotPanel() const { return plotPanel_; }
    QWidget* ChecksPanel() const { return checksPanel_; }
    // Only the single-table editor shows it.
    QWidget* ValuePanel() const { return valuePanel_; }
    // Undo and Redo buttons in a row.
    QWidget* UndoPanel() const { return undoPanel_; }
    // "Show plot": shows and hides the plot panel (kept for the next editor).
    QCheckBox* PlotToggle() const { return chkPlot_; }

    // The focusable controls of each panel, in visual order, for the
    // editor's Tab order.
    std::vector<QWidget*> PlotControls() const;
    std::vector<QWidget*> CheckControls() const;
    std::vector<QWidget*> ValueControls() const;
    std::vector<QWidget*> UndoControls() const;

    CurvePlot* Plot() const { return plot_; }
    QUndoStack* UndoStack() const { return undo_; }
    QListWidget* Checks() const { return lstChecks_; }

    // The grid's selected block as tab-separated text on the clipboard.
    void Copy();
    // The clipboard's block into the grid from the current cell on.
    void Paste();
    // The same with a given text (the clipboard's when Paste runs).
    void PasteText(const std::string& text);
    void Undo();
    void Redo();

    // The interpolation limit in force (percentage points or dB).
    double InterpolationLimit() const;
    void SetInterpolationLimit(double limit);

protected:
    // Ctrl+Z in a text box with nothing of its own to undo (and a redo key
    // with nothing to redo) reaches the table's history.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TableCommand;
    class HeaderCommand;
    class SerialCommand;
    class OptionCommand;

    struct Snapshot {
        int rows = 0;
        int cols = 0;
        std::vector<std::string> cells;  // rows 1 .. rows - 1, row by row
        bool operator==(const Snapshot&) const = default;
    };
    struct HeaderState {
        std::vector<QString> texts;  // the boxes, in a fixed order
        bool operator==(const HeaderState&) const = default;
    };

    Snapshot Take() const;
    void Put(const Snapshot& snapshot);
    void ApplyTable(int page, const Snapshot& snapshot, const Snapshot& other);
    HeaderState TakeHeader() const;
    void PutHeader(const HeaderState& state);
    void HeaderMaybeEdited();
    void ScheduleHeaderCheck();
    // Makes a step of what is still being typed or edited.
    void Flush();
    void ApplySerial(int page, const std::string& serial);
    void ApplyOption(bool on);
    void Push(std::unique_ptr<class QUndoCommand> command);

    void BuildPlotPanel();
    void BuildChecksPanel();
    void BuildValuePanel();
    void BuildUndoPanel();
    void RefreshPlot();
    void RefreshChecks();
    void RefreshValue();
    void RefreshSettings();
    void CheckClicked(QListWidgetItem* item);
    void SelectCell(int page, int row, int col);
    void ExportPlot();
    void FillHistoryMenu(bool undo);

    QWidget* window_;
    TableGrid* grid_;
    CellEditor* cells_;
    CalHeaderPanel* header_;
    Hooks hooks_;
    cifCaldata* data_ = nullptr;
    const editors::EditorContext* context_ = nullptr;
    const caldata::ModelInfo* model_ = nullptr;
    std::unique_ptr<cifCaldata> previous_;
    // The previous calibration's curve as last drawn, and what it was built for.
    std::unique_ptr<caldata::CurveData> previousCurve_;
    int previousCurvePage_ = -1;
    double previousCurveLimit_ = 0;
    std::string previousCurveName_;

    QUndoStack* undo_ = nullptr;
    // The table and header as last recorded.
    Snapshot shown_;
    int shownPage_ = 0;
    HeaderState header_state_;
    std::vector<std::string> serials_;
    // While an undo or redo puts things back: no steps are recorded.
    bool applying_ = false;
    bool flushing_ = false;
    bool headerTimer_ = false;

    QWidget* plotPanel_ = nullptr;
    QWidget* checksPanel_ = nullptr;
    QWidget* valuePanel_ = nullptr;
    QWidget* undoPanel_ = nullptr;
    CurvePlot* plot_ = nullptr;
    QCheckBox* chkPlot_ = nullptr;
    QCheckBox* chkLog_ = nullptr;
    QPushButton* btnExport_ = nullptr;
    QListWidget* lstChecks_ = nullptr;
    QLabel* lblLimit_ = nullptr;
    QDoubleSpinBox* spnLimit_ = nullptr;
    QLineEdit* txtValueAt_ = nullptr;
    QComboBox* cmbSetting_ = nullptr;
    QLabel* lblValue_ = nullptr;
    QToolButton* btnUndo_ = nullptr;
    QToolButton* btnRedo_ = nullptr;
    QAction* actUndo_ = nullptr;
    QAction* actRedo_ = nullptr;
    QAction* actCopy_ = nullptr;
    QAction* actPaste_ = nullptr;
};
