// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The versions of a calibration file (also of one that was deleted) or of a
// station record, newest first: when each was replaced, by whom and by which
// action, and what it held (calibration number, calibration and due date; a
// record's serial number and due date). The file as it is now heads the list.
//
// "Open" shows a version read-only (a calibration file in its own editor,
// through the opener's hook), "Compare" compares two versions, or a version
// with what the opening window shows, point by point, and "Restore" writes
// a version back after a question naming it, as a save of its own: the
// replaced file is kept too, and the file is not replaced unasked when
// someone has written it since it was read.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "store/SaveGuard.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// What the window that opens the history adds.
struct HistoryHooks {
    // Shows a calibration file version read-only; `restore` restores it
    // (true when it did, and the viewer then closes). Without it, "Open"
    // shows the version's text.
    std::function<void(QWidget* owner, const std::string& model, const std::string& bytes,
                       const std::string& title, const std::function<bool(QWidget*)>& restore)>
        openVersion;
    // What the opening window shows now (an editor's data, not saved):
    // compared with a version when one is chosen. Nothing: the file itself.
    std::function<std::optional<std::string>()> shownBytes;
    // The file as the opening window read it, for the lost-update check of
    // a restore; nothing: as this window read it.
    std::optional<store::LoadedFile> loaded;
    // A station record's columns and what a version holds of them (the
    // calibration files' are built in).
    std::vector<std::string> columns;
    std::function<std::vector<std::string>(const std::string& bytes)> describe;
};

class frmHistory : public QDialog {
    Q_OBJECT

public:
    // A calibration file of `model` in `calibrationDir`: `fileName` chosen
    // first ("" for the first of the model); with `fixed` the model and file
    // cannot be changed (an editor's own file).
    frmHistory(QWidget* parent, std::string calibrationDir, const std::string& model,
               const std::string& fileName, bool fixed, HistoryHooks hooks);
    // A station record (or a station's index file); `choices` are the other
    // files of the station that can be chosen (those with a history are
    // added, deleted ones too).
    frmHistory(QWidget* parent, const history::FileRef& record, HistoryHooks hooks,
               std::vector<std::string> choices = {});

    // True once a version has been restored (the window has then closed).
    bool Restored() const { return restored_; }

    QTableWidget* Versions() const { return tblVersions_; }
    const history::FileRef& File() const { return ref_; }

    // The versions shown as rows: the current file (when there is one) and
    // the kept versions, newest first.
    struct Row {
        bool current = false;
        history::Version version;  // kept versions
        std::string bytes;
        std::string title;  // "version 3, replaced 2024-05-01 14:03:05 by alice@lab"
    };
    const std::vector<Row>& Rows() const { return rows_; }

private:
    void Build(bool calibration);
    void FillModels(const std::string& model);
    void FillFiles(const std::string& fileName);
    void FillRecords(std::vector<std::string> choices);
    void Refresh();
    std::vector<int> SelectedRows() const;
    void OpenSelected();
    void CompareSelected();
    void RestoreSelected();
    bool Restore(QWidget* owner, const Row& row);
    std::string ModelShown() const;

    std::string calibrationDir_;
    bool calibration_ = true;
    history::FileRef ref_;
    HistoryHooks hooks_;
    std::vector<Row> rows_;
    store::LoadedFile read_;  // the file as this window read it
    bool restored_ = false;
    std::vector<std::string> files_;  // the file names behind cmbFile

    QLabel* lblModel_ = nullptr;
    QComboBox* cmbModel_ = nullptr;
    QLabel* lblFile_ = nullptr;
    QComboBox* cmbFile_ = nullptr;
    QLabel* lblPath_ = nullptr;
    QTableWidget* tblVersions_ = nullptr;
    QPushButton* btnOpen_ = nullptr;
    QPushButton* btnCompare_ = nullptr;
    QPushButton* btnRestore_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

// The words that name a version in the restore question and in titles:
// "the version replaced on 2024-05-01 14:03:05 by alice@lab (save)".
std::string VersionWords(const history::Version& version);
