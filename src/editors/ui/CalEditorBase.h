// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the two calibration editors share: opening (the data object and the
// editor's context, made once and handed to every later step), the OK step,
// Escape that does not close, and the window size the next editor of the
// same kind opens with.
//
//   frmCalDataInput form;                          // or frmCalDataTabInput
//   form.Open("PW20A", &entry);                    // a listed file, modal
//   form.SetupDat(kNewCalData, "PW20A");           // new data, modal
//   form.PrepareDat(index, "PW20A", listing);      // filled, not shown
//
// The rest of the program opens an editor through OpenCalDataEditor
// (OpenEditor.h), which picks the editor the model table names.

#include <QDialog>
#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "editors/CalDataOpen.h"
#include "store/CalStore.h"

class QBoxLayout;
class QKeyEvent;
class QPushButton;
class CalHeaderPanel;
class CellEditor;
class TableGrid;
class TableTools;

namespace caldata {
struct ModelInfo;
}

class CalEditorBase : public QDialog {
    Q_OBJECT

public:
    ~CalEditorBase() override;

    // Fills the window for `entry` (a file of the model's listing) or for new
    // data (nullptr) of `model`. False when the data cannot be opened (the
    // user has been told); the window is then not to be shown.
    bool Prepare(const std::string& model, const CalListEntry* entry);
    // Prepare, then the modal show; returns once the window has closed.
    void Open(const std::string& model, const CalListEntry* entry);

    // The same by index: kNewCalData (CalStore.h) for new data, otherwise an
    // index into gCalList or into `listing`.
    void SetupDat(int iInstrCount, const std::string& stModelNumber);
    void SetupDat(int iInstrCount, const std::string& stModelNumber,
                  const std::vector<CalListEntry>& listing);
    bool PrepareDat(int iInstrCount, const std::string& stModelNumber);
    bool PrepareDat(int iInstrCount, const std::string& stModelNumber,
                    const std::vector<CalListEntry>& listing);

    // The data object of the open window (nullptr before it is prepared).
    cifCaldata* CalData() const { return caldata_.get(); }
    // Model, entry, folder and what was loaded, as fixed at opening.
    const editors::EditorContext& Context() const { return context_; }
    TableGrid* Grid() const { return grid_; }
    // The plot, checks, undo history and clipboard of the table.
    TableTools* Tools() const { return tools_; }
    CalHeaderPanel* Header() const { return header_; }
    // True once OK has saved the data (or a restore has written a version).
    bool Saved() const { return saved_; }

    // Fills the window with `bytes`, a kept version of a file of `model`,
    // shown read-only: nothing can be changed, OK is gone, and "Restore"
    // calls `restore` (true when it restored; the window then closes).
    // `title` names the version.
    bool PrepareVersion(const std::string& model, const std::string& bytes,
                        const std::string& title, std::function<bool(QWidget*)> restore);
    // True for a version shown read-only.
    bool ReadOnly() const { return readOnly_; }
    // The file the window's data would make now: the header boxes and the
    // table stored into the data object (nothing is saved).
    std::string ShownBytes();
    // "History...": the versions of the file this window edits.
    void ShowHistory();
    // "Compare with previous": this window's data against the previous
    // version of its file (the file as saved, or the newest kept version
    // that differs).
    void CompareWithPrevious();

protected:
    // `rememberedSize`: the size the editors of this kind share while the
    // program runs (kept when one closes, given to the next).
    CalEditorBase(QWidget* parent, QSize& rememberedSize, editors::LoadOrder order);

    // Whether this editor edits the model.
    virtual bool Edits(const caldata::ModelInfo& model) const = 0;
    // Fills the controls from caldata_ and context_, which are set.
    virtual void Fill() = 0;
    // Hands the grid (and whatever else of the page shown) to the data object.
    virtual void StoreTable() = 0;

    // Adds "History..." and "Compare with previous", and for a version shown
    // read-only "Restore", to the editor's buttons at `at`.
    void AddHistoryButtons(QBoxLayout* buttons, int at);
    // Those buttons, in the order Tab visits them.
    std::vector<QWidget*> HistoryButtons() const;

    // Resizes to the size the last editor of this kind was left at.
    void RestoreSize();
    // The OK step: commit, check, store the header and (through `storeTable`)
    // the table, ask before a replace the user should know of, save; the
    // window closes once saved.
    void RunOk(const std::function<void()>& storeTable);

    // Escape does not close the editor; only Cancel and the close box do.
    void keyPressEvent(QKeyEvent* event) override;
    // Closing by any way remembers the window's size for the next editor.
    void done(int result) override;

    std::unique_ptr<cifCaldata> caldata_;
    editors::EditorContext context_;
    // Made by the editor (in the order Tab visits its controls).
    CalHeaderPanel* header_ = nullptr;
    TableGrid* grid_ = nullptr;
    CellEditor* cellEditor_ = nullptr;
    TableTools* tools_ = nullptr;

private:
    // Locks every control that changes the data and shows `title`.
    void MakeReadOnly(const std::string& title);
    // The history reference of the file this window saves to.
    std::string SavePathShown() const;

    QSize& rememberedSize_;
    editors::LoadOrder order_;
    bool saved_ = false;
    bool readOnly_ = false;
    std::function<bool(QWidget*)> restoreVersion_;
    QPushButton* btnHistory_ = nullptr;
    QPushButton* btnComparePrevious_ = nullptr;
    QPushButton* btnRestore_ = nullptr;
};
