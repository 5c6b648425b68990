// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The station list: the stations of the station data directory, adding a
// station (a folder), opening a station's instruments (frmStationModelList),
// deleting a station with everything in it, and writing the station data
// directory's index on Return.
//
// Shown modally from the main window (exec()).

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class frmStationMain : public QDialog {
    Q_OBJECT

public:
    explicit frmStationMain(QWidget* parent = nullptr);

    // The list's selected text ("" when nothing is selected).
    std::string SelectedText() const;

private:
    void RefreshStationList();
    bool IsPlaceholder(const std::string& name) const;
    void WriteStationIndex();
    void AddStation();
    void EditStation();
    void DeleteStation();
    void ReturnClicked();

    QListWidget* lstStation_ = nullptr;
    QLabel* Label1_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnEdit_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnReturn_ = nullptr;
};
