#pragma once
// The calibration due overview: every calibration file of every model folder
// with its dates, the days left until it is due, its status and the stations
// whose records name it. Sorted by days left at first, sortable by every
// column, with a filter box and a "due within" spinner; overdue and due-soon
// rows are marked by colour and by the status text. A double-click opens the
// file's editor (single-table or tabbed; kit files have none) and the list is
// read again when the editor closes. Today is
// the platform clock's date.
//
//   OpenDueOverview(this);   // modal, over the main window

#include <QDialog>
#include <vector>

#include "overview/DueList.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QStandardItemModel;
class QTableView;

class frmDueOverview : public QDialog {
    Q_OBJECT

public:
    explicit frmDueOverview(QWidget* parent = nullptr);

    // Reads the calibration data and station directories (gCalibrationDir,
    // gStationDir) again and fills the list.
    void Refresh();

    // The columns, in order.
    enum Column {
        ColModel,
        ColSerial,
        ColCalDate,
        ColDueDate,
        ColDaysLeft,
        ColStatus,
        ColStations
    };

private:
    void Fill();
    void OpenRow(const QModelIndex& index);
    void ExportCsv();

    std::vector<DueRow> rows_;
    QLabel* lblToday_ = nullptr;
    QLineEdit* txtFilter_ = nullptr;
    QSpinBox* udWithin_ = nullptr;
    QTableView* grdDue_ = nullptr;
    QLabel* lblShown_ = nullptr;
    QLabel* lblProblems_ = nullptr;
    QPushButton* btnExportCsv_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
};

// Shows the overview modally over `owner` and returns when it closes.
void OpenDueOverview(QWidget* owner);
