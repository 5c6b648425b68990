// SPDX-License-Identifier: GPL-3.0-or-later
// The due overview on a large store, offscreen: 50,000 calibration files in
// ten model folders and 200 station records, each measure against its floor
// in the same run (bench/Interleaved.h):
// - opening it (the window made, the folders read on its reading thread, the
//   rows in the table model, sorted by days left, shown and painted) against
//   ListCalFiles of the same ten model folders, which any listing of those
//   files does; goal 1.5 times;
// - one keystroke in its filter (the list filtered and sorted again and
//   painted; the goal is under 50 ms) against looking for the typed text in
//   one text per row.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DueData.h"
#include "Interleaved.h"
#include "PlainFiles.h"
#include "overview/ui/DueTable.h"
#include "overview/ui/frmDueOverview.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"
#include "store/Globals.h"

namespace {

// Ten times the due list benchmarks' model folders.
constexpr int kFilesPerModel = 5000;

// The lines with CR LF, as the program writes them; not synced, this is
// only the set-up of 50,000 files.
void Write(const std::string& path, const std::vector<std::string>& lines) {
    bench::WriteFile(path, platform::JoinCrLf(lines));
}

// The store, made once, and its folders the data folders the program was
// given, as after Start.
const bench::Data& TheStore() {
    static const bench::Data store(kFilesPerModel, Write);
    static const bool given = [] {
        gCalibrationDir = store.cal();
        gStationDir = store.stations();
        return true;
    }();
    benchmark::DoNotOptimize(given);
    return store;
}

size_t gRows = 0;

// The window over the store: its folders read, shown and painted.
void ShowOn(frmDueOverview& window) {
    const bench::Data& store = TheStore();
    window.SetFolders(store.cal(), store.stations());
    window.Refresh();
    window.WaitForListing();
    window.show();
    QApplication::processEvents();
}

void Open() {
    frmDueOverview window;
    ShowOn(window);
    gRows = static_cast<size_t>(window.findChild<QTableView*>("grdDue")->model()->rowCount());
}

void ListFolders() {
    size_t files = 0;
    for (const std::string& folder : TheStore().folders()) {
        files += ListCalFiles(folder).size();
    }
    benchmark::DoNotOptimize(files);
}

void BM_OpenOverview50k(benchmark::State& state) {
    bench::Interleave(state, Open, ListFolders, 1.5, {7, 0.0});
    state.counters["rows"] = static_cast<double>(gRows);
}
VANTREL_PAIR(BM_OpenOverview50k);

// One keystroke: "2702A0" becomes "2702A01" and back (every other call is
// the backspace), each with the view painted.
void BM_FilterKeystroke50k(benchmark::State& state) {
    frmDueOverview window;
    ShowOn(window);
    auto* filter = window.findChild<QLineEdit*>("txtFilter");
    auto* grid = window.findChild<QTableView*>("grdDue");
    filter->setText(QStringLiteral("2702a0"));
    QApplication::processEvents();
    bool longer = false;
    int shown = 0;
    const auto keystroke = [&] {
        longer = !longer;
        filter->setText(longer ? QStringLiteral("2702a01") : QStringLiteral("2702a0"));
        grid->viewport()->repaint();
        shown = grid->model()->rowCount();
    };
    // The floor: the typed text looked for in one lower-case text per row.
    std::vector<std::string> texts;
    texts.reserve(gRows);
    const auto* model = static_cast<const QAbstractProxyModel*>(grid->model());
    const auto* rows = static_cast<const DueTableModel*>(model->sourceModel());
    for (const DueRow& row : rows->Rows()) {
        texts.push_back(DueTableModel::FilterText(row));
    }
    bool floorLonger = false;
    const auto scan = [&] {
        floorLonger = !floorLonger;
        const std::string needle = floorLonger ? "2702a01" : "2702a0";
        int found = 0;
        for (const std::string& t : texts) {
            found += t.find(needle) != std::string::npos ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    };
    bench::Interleave(state, keystroke, scan, 0, {21, 0.0});
    state.counters["rows_shown"] = shown;
    // The goal is a time, not a ratio: one keystroke under 50 ms.
    const bench::PairResult once = bench::MeasurePair(keystroke, scan, {5, 0.0});
    state.counters["keystroke_ms"] = once.subjectMedian * 1e3;
    state.counters["under_50ms"] = once.subjectMedian < 0.050 ? 1 : 0;
}
VANTREL_PAIR(BM_FilterKeystroke50k);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TheStore();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
