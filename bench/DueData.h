// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration data the due list benchmarks read: ten model folders of 500
// files (a header and 21 table rows each) and twenty stations of ten records,
// made once in a temporary folder.

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "Need.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

namespace bench {

constexpr int kModels = 10;
constexpr int kFilesPerModel = 500;
constexpr int kStations = 20;
constexpr int kRecordsPerStation = 10;

inline const char* const kModelNames[kModels] = {"PW10A", "PW10D",  "PW20A",  "PW30A",  "AT50G",
                                                 "AT50H", "CS300A", "CS300C", "RS400A", "KT500A"};

// A calibration file's lines: its header with the given due date and 21
// table rows.
inline std::vector<std::string> CalFileLines(const char* model, const char* serial,
                                             const char* due) {
    std::vector<std::string> lines = {std::string("#MODEL_NO : ") + model,
                                      std::string("#SER_NO   : ") + serial,
                                      "#CAL_DATE : 20250112",
                                      "#CAL_NO   : C-0815",
                                      std::string("#DUE_DATE : ") + due,
                                      "#COMMENT  : annual calibration",
                                      "!",
                                      "!"};
    for (int row = 0; row < 21; ++row) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "*%8d:    %5.1f     :    0.0    :     0.0    :    0.0    :  "
                      "   0.0  ",
                      50 + row * 500, 99.0 - row * 0.1);
        lines.emplace_back(line);
    }
    lines.emplace_back("!End");
    return lines;
}

// A station record's lines, due on 15 March 2026.
inline std::vector<std::string> StationRecordLines(const char* model, const char* serial) {
    return {std::string("MODEL NUMBER ") + model,
            std::string("SERIAL NUMBER ") + serial,
            "ADDRESS TYPE GP-IB",
            "ADDRESS 13",
            "STATION ",
            "OPTIONS ",
            "AVAILABILITY ",
            "CAL DUE DATE 15 MAR 2026",
            "ASSET ",
            "TRACE ",
            "COMMENT ",
            "CAL DATA "};
}

// How a set-up file is written: its path and its lines.
using WriteLines = void (*)(const std::string& path, const std::vector<std::string>& lines);

// Written as the program writes them.
inline void SaveLines(const std::string& path, const std::vector<std::string>& lines) {
    Need(platform::SaveTextLines(path, lines));
}

// Ten model folders of `filesPerModel` files (a header and 21 table rows
// each) and twenty stations of ten records.
class Data {
public:
    explicit Data(int filesPerModel = kFilesPerModel, WriteLines write = SaveLines) {
        root_ = QFile::encodeName(dir_.path()).toStdString();
        cal_ = platform::JoinPath(root_, "cal");
        stations_ = platform::JoinPath(root_, "st");
        Need(platform::MakeFolder(cal_));
        Need(platform::MakeFolder(stations_));
        for (int m = 0; m < kModels; ++m) {
            const std::string folder = platform::JoinPath(cal_, kModelNames[m]);
            Need(platform::MakeFolder(folder));
            folders_.push_back(folder);
            for (int i = 0; i < filesPerModel; ++i) {
                char serial[16];
                std::snprintf(serial, sizeof serial, "27%02dA%05d", m, i);
                char due[16];
                std::snprintf(due, sizeof due, "2026%02d%02d", 1 + i % 12, 1 + i % 28);
                const std::string path =
                    platform::JoinPath(folder, "SN" + std::string(serial).substr(5));
                write(path, CalFileLines(kModelNames[m], serial, due));
            }
        }
        for (int s = 0; s < kStations; ++s) {
            const std::string station = platform::JoinPath(stations_, "BENCH" + std::to_string(s));
            Need(platform::MakeFolder(station));
            for (int r = 0; r < kRecordsPerStation; ++r) {
                const int m = r;
                char serial[16];
                std::snprintf(serial, sizeof serial, "27%02dA%05d", m, s * 7 + r);
                write(platform::JoinPath(station, kModelNames[m]),
                      StationRecordLines(kModelNames[m], serial));
            }
        }
    }
    const std::string& cal() const { return cal_; }
    const std::string& stations() const { return stations_; }
    const std::vector<std::string>& folders() const { return folders_; }

private:
    QTemporaryDir dir_;
    std::string root_;
    std::string cal_;
    std::string stations_;
    std::vector<std::string> folders_;
};

// The due list benchmarks' data, made once.
inline Data& TheData() {
    static Data data;
    return data;
}

// Every folder the due list reads: the model folders, then the stations.
inline std::vector<std::string> DueFolders() {
    const Data& data = TheData();
    std::vector<std::string> folders = data.folders();
    for (int s = 0; s < kStations; ++s) {
        folders.push_back(data.stations() + "/BENCH" + std::to_string(s));
    }
    return folders;
}

}  // namespace bench
