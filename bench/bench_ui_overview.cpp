// SPDX-License-Identifier: GPL-3.0-or-later
// The due overview over 5,000 calibration files in ten model folders and 200
// station records (bench/DueData.h), offscreen, each against its floor in the
// same run (bench/Interleaved.h):
// - opening it (the window built, every file and record read on the
//   window's reading thread, the rows shown) against reading the same files'
//   starts with plain system calls;
// - a filter typed and cleared again against a plain search of the same
//   texts (every cell of every row, letter case ignored) for the same text.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "DueData.h"
#include "Interleaved.h"
#include "PlainFiles.h"
#include "overview/ui/frmDueOverview.h"
#include "store/Globals.h"

namespace {

using bench::PlainHeaderReads;

void UseTheData() {
    const bench::Data& data = bench::TheData();
    gCalibrationDir = data.cal();
    gStationDir = data.stations();
}

void BM_OpenOverview(benchmark::State& state) {
    UseTheData();
    const std::vector<std::string> folders = bench::DueFolders();
    bench::Interleave(
        state,
        [] {
            frmDueOverview overview;
            overview.Refresh();
            overview.WaitForListing();
            benchmark::DoNotOptimize(&overview);
        },
        [&] { PlainHeaderReads(folders); });
}
VANTREL_PAIR(BM_OpenOverview);

// Lower case, as the search compares.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void BM_FilterOverview(benchmark::State& state) {
    UseTheData();
    frmDueOverview overview;
    overview.Refresh();
    overview.WaitForListing();
    auto* filter = overview.findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    auto* grid = overview.findChild<QTableView*>(QStringLiteral("grdDue"));
    if (filter == nullptr || grid == nullptr) {
        std::fprintf(stderr, "the overview has no txtFilter or grdDue\n");
        std::abort();
    }
    // The texts of every cell, as the rows show them.
    const QAbstractItemModel* shown = grid->model();
    if (shown->rowCount() == 0) {
        std::fprintf(stderr, "the overview shows no rows\n");
        std::abort();
    }
    std::vector<std::string> cells;
    for (int r = 0; r < shown->rowCount(); ++r) {
        for (int c = 0; c < shown->columnCount(); ++c) {
            cells.push_back(Lower(shown->index(r, c).data().toString().toStdString()));
        }
    }
    const int cols = shown->columnCount();
    const std::string wanted = "bench2";
    bench::Interleave(
        state,
        [&] {
            filter->setText(QString::fromStdString(wanted));
            filter->clear();
        },
        [&] {
            size_t rows = 0;
            for (size_t i = 0; i < cells.size(); i += static_cast<size_t>(cols)) {
                for (int c = 0; c < cols; ++c) {
                    if (cells[i + static_cast<size_t>(c)].find(wanted) != std::string::npos) {
                        ++rows;
                        break;
                    }
                }
            }
            benchmark::DoNotOptimize(rows);
        });
}
VANTREL_PAIR(BM_FilterOverview);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
