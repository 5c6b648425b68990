// SPDX-License-Identifier: GPL-3.0-or-later
// The tabbed editor on a resistor set file whose seven pages are all full
// (51 rows each), offscreen and without the modal show:
// - opening (the form, the model's defaults, the file, the first page in the
//   grid), beside its floor: the empty form's construction plus the bare load
//   of the same file by the data object;
// - one tab switch between two 51-row pages (the page left stored, the page
//   shown loaded), alone and with the grid painted as the next frame would;
// - a plain POSIX read of the same bytes and a bare Qt dialog, for scale.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "platform/SystemInfo.h"
#include "store/CalStore.h"
#include "store/Globals.h"

namespace {

constexpr int kRows = 51;

struct Fixture {
    QTemporaryDir dir;
    std::string rs400a;
};

Fixture* gFixture = nullptr;

// Every page of the set filled to 51 rows through the model's own formats,
// and saved by the model: the file a full set of results gives.
bool WriteFullFile(Fixture& f) {
    const std::string root = QFile::encodeName(f.dir.path()).toStdString();
    gCalibrationDir = root;
    f.rs400a = root + "/SN00815";
    std::unique_ptr<cifCaldata> data = CreateCalData("RS400A");
    data->SetSerialNumber("41127A00815");
    for (std::int16_t page = 0; page < data->GetCalPageCount(); ++page) {
        MemoryGrid grid(5, 9000);
        data->GetCalData(page, grid);
        const int cols = grid.Cols();
        grid.SetRows(1);
        for (int row = 1; row <= kRows; ++row) {
            std::string line = std::to_string(row);
            for (int col = 1; col < cols; ++col) {
                const std::string unit = row % 2 ? "ppm" : "%";
                const std::string cell = data->SetCalibrationDataFormat(
                    page, static_cast<std::int16_t>(col), static_cast<std::int16_t>(row % 9 + 1),
                    std::to_string(1.0 + 0.001 * row), unit);
                line += "\t" + cell;
            }
            grid.AddItem(line);
        }
        data->SetCalData(page, grid);
    }
    return data->SaveCalibrationDataToFile(f.rs400a).ok;
}

void BM_PosixRead_RS400A(benchmark::State& state) {
    std::vector<char> buf(1 << 16);
    for (auto _ : state) {
        const int fd = ::open(gFixture->rs400a.c_str(), O_RDONLY);
        ssize_t n = 0;
        while ((n = ::read(fd, buf.data(), buf.size())) > 0) {
            benchmark::DoNotOptimize(buf.data());
        }
        ::close(fd);
    }
}

void BM_BareDialog(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        benchmark::DoNotOptimize(&dialog);
    }
}

void BM_EmptyTabForm(benchmark::State& state) {
    for (auto _ : state) {
        frmCalDataTabInput form;
        benchmark::DoNotOptimize(form.Grid());
    }
}

// The floor: the data object reads the file, nothing else.
void BM_LoadFile_RS400A(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<cifCaldata> data = CreateCalData("RS400A");
        benchmark::DoNotOptimize(data->LoadCalibrationDataFromFile(gFixture->rs400a));
    }
}

// What the editor's data step does: the model's defaults, then the file.
void BM_DefaultsThenFile_RS400A(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<cifCaldata> data = CreateCalData("RS400A");
        benchmark::DoNotOptimize(data->SetInitialDefaultData());
        benchmark::DoNotOptimize(data->LoadCalibrationDataFromFile(gFixture->rs400a));
    }
}

void BM_OpenTabEditor_RS400A(benchmark::State& state) {
    CalListEntry entry;
    entry.Path = gFixture->rs400a;
    const std::vector<CalListEntry> listing = {entry};
    for (auto _ : state) {
        frmCalDataTabInput form;
        if (!form.PrepareDat(0, "RS400A", listing)) {
            state.SkipWithError("the editor did not open");
            break;
        }
        // The view takes the first page's rows.
        benchmark::DoNotOptimize(form.Grid()->View());
    }
}

// One tab change per iteration, between the 100 ohm and the 1 kohm pages.
void TabSwitch(benchmark::State& state, bool paint) {
    CalListEntry entry;
    entry.Path = gFixture->rs400a;
    frmCalDataTabInput form;
    if (!form.PrepareDat(0, "RS400A", {entry})) {
        state.SkipWithError("the editor did not open");
        return;
    }
    form.show();
    QApplication::processEvents();
    int tab = 3;
    for (auto _ : state) {
        form.Tabs()->setCurrentIndex(tab);
        QTableView* view = form.Grid()->View();
        if (paint) {
            view->viewport()->repaint();
        }
        benchmark::DoNotOptimize(view);
        tab = tab == 3 ? 4 : 3;
    }
    if (form.Grid()->Rows() != kRows + 1) {
        state.SkipWithError("the page does not show 51 rows");
    }
}

void BM_TabSwitch_51Rows(benchmark::State& state) {
    TabSwitch(state, false);
}
void BM_TabSwitchAndPaint_51Rows(benchmark::State& state) {
    TabSwitch(state, true);
}

BENCHMARK(BM_PosixRead_RS400A)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyTabForm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFile_RS400A)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultsThenFile_RS400A)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTabEditor_RS400A)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabSwitch_51Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabSwitchAndPaint_51Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    platform::testing::SetTemplateFolders({VANTREL_SOURCE_TEMPLATES});
    Fixture fixture;
    if (!fixture.dir.isValid() || !WriteFullFile(fixture)) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        return 1;
    }
    gFixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::testing::SetTemplateFolders({});
    return 0;
}
