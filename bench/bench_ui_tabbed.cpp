// SPDX-License-Identifier: GPL-3.0-or-later
// The tabbed editor on a resistor set file whose seven pages are all full
// (51 rows each), offscreen and without the modal show, each against its
// floor in the same run (bench/Interleaved.h):
// - opening (the form, the model's defaults, the file, the first page in the
//   grid) against building the empty form and having the data object read
//   the defaults and the file;
// - one tab switch between two 51-row pages against the data exchange it
//   needs (the page left stored, the page shown read), alone and with the
//   grid painted as the next frame would (the floor then paints a bare table
//   view of the same texts).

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

#include "Interleaved.h"
#include "UiFloor.h"
#include "caldata/CalGrid.h"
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

void Load(bool defaultsFirst) {
    std::unique_ptr<cifCaldata> data = CreateCalData("RS400A");
    if (defaultsFirst) {
        Need(data->SetInitialDefaultData());
    }
    Need(data->LoadCalibrationDataFromFile(gFixture->rs400a));
}

// Opening against the least it must do: build the window, have the data
// object read the defaults and then the file.
void BM_OpenTabEditor_RS400A(benchmark::State& state) {
    CalListEntry entry;
    entry.Path = gFixture->rs400a;
    bench::Interleave(
        state,
        [&] {
            frmCalDataTabInput form;
            if (!form.Prepare("RS400A", &entry)) {
                std::abort();
            }
            benchmark::DoNotOptimize(form.Grid()->View());
        },
        [&] {
            frmCalDataTabInput form;
            Load(true);
            benchmark::DoNotOptimize(form.Grid());
        });
}

// One tab change (between the 100 ohm and the 1 kohm pages) against the data
// exchange it must do: the page left into the data object, the page shown
// out of it.
void TabSwitch(benchmark::State& state, bool paint) {
    CalListEntry entry;
    entry.Path = gFixture->rs400a;
    frmCalDataTabInput form;
    if (!form.Prepare("RS400A", &entry)) {
        std::abort();
    }
    form.show();
    QApplication::processEvents();
    std::unique_ptr<cifCaldata> data = CreateCalData("RS400A");
    Need(data->LoadCalibrationDataFromFile(gFixture->rs400a));
    MemoryGrid left(5);
    MemoryGrid shown(5);
    data->GetCalData(3, left);
    std::vector<std::string> cells;
    for (int r = 0; r < left.Rows(); ++r) {
        for (int c = 0; c < left.Cols(); ++c) {
            cells.push_back(left.TextMatrix(r, c));
        }
    }
    bench::PlainTableModel plainModel(left.Cols(), cells);
    QTableView plainView;
    plainView.setModel(&plainModel);
    plainView.resize(form.Grid()->View()->size());
    plainView.show();
    QApplication::processEvents();
    int tab = 3;
    bench::Interleave(
        state,
        [&] {
            form.Tabs()->setCurrentIndex(tab);
            if (paint) {
                form.Grid()->View()->viewport()->repaint();
            }
            tab = tab == 3 ? 4 : 3;
        },
        [&] {
            data->SetCalData(3, left);
            data->GetCalData(4, shown);
            if (paint) {
                plainView.viewport()->repaint();
            }
        });
    if (form.Grid()->Rows() != kRows + 1) {
        std::fprintf(stderr, "the page does not show 51 rows\n");
        std::abort();
    }
}

void BM_TabSwitch_51Rows(benchmark::State& state) {
    TabSwitch(state, false);
}
void BM_TabSwitchAndPaint_51Rows(benchmark::State& state) {
    TabSwitch(state, true);
}

VANTREL_PAIR(BM_OpenTabEditor_RS400A);
VANTREL_PAIR(BM_TabSwitch_51Rows);
VANTREL_PAIR(BM_TabSwitchAndPaint_51Rows);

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
