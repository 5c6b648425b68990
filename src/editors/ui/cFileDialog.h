// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The open-file dialog as an object with properties: the caller sets the
// title, the filter list, the start folder and the owner window, shows the
// dialog and reads the chosen file name back.
//
//   cFileDialog dialog;
//   dialog.OwnerWnd(this);
//   dialog.Filter("Calibration Data(*.dat)|*.dat|All files(*.*)|*.*");
//   dialog.Caption("Choose a file");
//   dialog.SetInitialDirToSpecialFolder(0);  // the desktop
//   dialog.ShowOpen();
//   if (!dialog.FileName().empty()) { ... }   // empty when cancelled
//
// The dialog itself is the program's user-dialogs interface, so tests script
// the user's choice.

#include <cstdint>
#include <string>

class QWidget;

class cFileDialog {
public:
    // The file name buffer has room for this many characters.
    static constexpr int kMaxFileName = 512;

    // The dialog's title.
    void Caption(const std::string& stCaption) { caption_ = stCaption; }

    // Write: the name the dialog starts with. Read: the chosen file's full path
    // after a dialog, cut at a NUL and trimmed of blanks; empty when nothing
    // was ever written or chosen.
    void FileName(const std::string& stFileName);
    std::string FileName() const;

    // Descriptions and patterns alternating, separated by "|":
    // "Calibration Data(*.dat)|*.dat|All files(*.*)|*.*". Reads back as written.
    std::string Filter() const { return filter_; }
    void Filter(const std::string& stFilter) { filter_ = stFilter; }

    // The preselected filter, counted from 1; after a dialog the one in use.
    void FilterIndex(std::int32_t lIndex) { filterIndex_ = lIndex; }
    std::int32_t FilterIndex() const { return filterIndex_; }

    // The system dialog's option flags, kept as given (4 = no read-only box;
    // the dialog shown here has no such box).
    void Flags(std::int32_t lFlags) { flags_ = lFlags; }
    std::int32_t Flags() const { return flags_; }

    // The module instance handed to a system dialog. Kept for callers that set
    // it; the dialog shown here does not need one.
    void hInstance(std::intptr_t handle) { instance_ = handle; }
    std::intptr_t hInstance() const { return instance_; }

    // The folder the dialog opens in.
    void InitialDir(const std::string& stDir) { initialDir_ = stDir; }
    std::string InitialDir() const { return initialDir_; }

    // The window the dialog is modal to.
    void OwnerWnd(QWidget* hWnd) { owner_ = hWnd; }
    QWidget* OwnerWnd() const { return owner_; }

    // Shows the open-file dialog; true when the user chose a file. On cancel
    // FileName reads as before.
    bool ShowOpen();
    // There is no save dialog in this program: nothing is shown and the
    // result is false (no caller uses it).
    bool ShowSave();

    // Sets InitialDir to the folder of a special folder number of the Windows
    // shell; only 0, the desktop, is known: the desktop folder as the user's
    // folder settings name it, or the home folder when that folder does not
    // exist. False (InitialDir unchanged) for any other number.
    bool SetInitialDirToSpecialFolder(std::int32_t iSpecialFolder);

private:
    std::string caption_;
    std::string fileBuffer_;
    std::string filter_;
    std::int32_t filterIndex_ = 1;
    std::int32_t flags_ = 0;
    std::intptr_t instance_ = 0;
    std::string initialDir_;
    QWidget* owner_ = nullptr;
};
