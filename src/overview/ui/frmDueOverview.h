// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The calibration due overview: every calibration file of every model folder
// and every station record with its dates, the days left until it is due, its
// status, the stations, and what is wrong with it (a file that could not be
// read, a record that disagrees with its calibration file). A line names the
// folders listed. Sorted by days left at first (files that could not be read
// first), sortable by every column, with a filter box, a "problems only"
// switch and a "due within" spinner; overdue and due-soon rows are marked by
// colour and by the status text. Selecting a row shows which stations use
// its standard, with their records' due dates, and the in-date spares of the
// same model. A double-click opens the file's editor, or says why there is
// none, and the list is read again when the editor closes. Today is the
// platform clock's date.
//
// The folders are read in the background (a busy cursor and a progress bar
// meanwhile), so the window answers while a large store is listed.
//
//   OpenDueOverview(this, calibrationDir, stationDir);   // modal

#include <QDialog>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "overview/DueList.h"
#include "overview/ui/DueTable.h"

class DueFilterProxy;
class QCheckBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class QTreeWidget;

class frmDueOverview : public QDialog {
    Q_OBJECT

public:
    explicit frmDueOverview(QWidget* parent = nullptr);
    ~frmDueOverview() override;

    // The folders listed: the calibration data directory and the station data
    // directory (empty: no station data). Until this is called, the working
    // folders (gCalibrationDir, gStationDir).
    void SetFolders(const std::string& calibrationDir, const std::string& stationDir);

    // Starts reading the folders again; the list fills when they are read
    // (listingDone). A reading still going is stopped first.
    void Refresh();
    bool IsListing() const { return job_ != nullptr; }
    // Returns once the reading has finished, answering events meanwhile.
    void WaitForListing();

    // The columns, in order: the table model's.
    using Column = DueTableModel::Column;
    using enum DueTableModel::Column;

signals:
    void listingDone();

private:
    struct Job;

    void Finished(const std::shared_ptr<Job>& job);
    void ShowProgress();
    void UpdateShown();
    void ShowImpact();
    void OpenRow(const QModelIndex& index);
    void ExportCsv();

    std::string calibrationDir_;
    std::string stationDir_;
    std::shared_ptr<Job> job_;  // the reading going on, if any
    // Readings stopped by a newer one whose threads may not have ended yet.
    std::vector<QPointer<QThread>> stopping_;
    QLabel* lblFolders_ = nullptr;
    QLabel* lblToday_ = nullptr;
    QLineEdit* txtFilter_ = nullptr;
    QCheckBox* chkProblems_ = nullptr;
    QSpinBox* udWithin_ = nullptr;
    QTableView* grdDue_ = nullptr;
    QLabel* lblImpact_ = nullptr;
    QTreeWidget* twImpactStations_ = nullptr;
    QLabel* lblSpares_ = nullptr;
    QTreeWidget* twSpares_ = nullptr;
    QLabel* lblShown_ = nullptr;
    QLabel* lblProblems_ = nullptr;
    QProgressBar* prgListing_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QPushButton* btnExportCsv_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    DueTableModel* model_ = nullptr;
    DueFilterProxy* proxy_ = nullptr;
    bool busyCursor_ = false;
};

// Shows the overview of the given folders modally over `owner` and returns
// when it closes.
void OpenDueOverview(QWidget* owner, const std::string& calibrationDir,
                     const std::string& stationDir);
