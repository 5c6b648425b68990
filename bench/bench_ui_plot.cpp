// The curve plot after one cell edit, offscreen, on a 51-point and a
// 1,000-point power sensor table (goal: under one frame at 60 Hz, 16 ms).
//
// Subject, per iteration: one cell changes, the editor records the step and
// brings plot, checks and "Value at" up to date (TableTools::TableEdited),
// and the plot paints a frame. Floor, interleaved with it: the same plot
// painting a frame with nothing changed. Both are timed in the same run;
// the counters give each one's mean and their ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Pw20aFile.h"
#include "caldata/CalGrid.h"
#include "caldata/cifCaldata.h"
#include "common/NumberFormat.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/TableTools.h"
#include "editors/ui/frmCalDataInput.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "widgets/CurvePlot.h"

namespace {

using bench::Pw20aFile;

using Clock = std::chrono::steady_clock;

QTemporaryDir* gDir = nullptr;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void PlotAfterOneEdit(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const std::string path = gDir->path().toStdString() + "/PW20A/SN12345";
    gCalList = ListCalFiles(gDir->path().toStdString() + "/PW20A");
    frmCalDataInput form;
    if (!form.PrepareDat(0, "PW20A")) {
        state.SkipWithError("the editor does not open");
        return;
    }
    TableGrid* grid = form.Grid();
    TableTools* tools = form.Tools();
    if (points > grid->Rows() - 1) {
        // More points than the model holds: the grid takes them all.
        grid->SetRows(1);
        for (int i = 0; i < points; ++i) {
            grid->AddItem(FormatMask(50.0 + 20.0 * i, "####0.00") + "\t" +
                          FormatMask(100.0 - 0.01 * i, "##0.0"));
        }
        tools->PageShown();
    }
    form.findChild<QLineEdit*>(QStringLiteral("txtValueAt"))->setText(QStringLiteral("2.45 GHz"));
    form.show();
    QApplication::processEvents();
    CurvePlot* plot = tools->Plot();
    QImage frame(plot->size(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&frame);
        plot->render(&painter);
    };

    Clock::duration subject{};
    Clock::duration floor{};
    int row = grid->Rows() / 2;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        grid->SetTextMatrix(row, 1, (n % 2) != 0 ? "97.5" : "96.5");
        tools->TableEdited(QStringLiteral("Edit"));
        paint();
        const auto t1 = Clock::now();
        paint();
        const auto t2 = Clock::now();
        subject += t1 - t0;
        floor += t2 - t1;
        ++n;
        if (n % 64 == 0) {
            // The history would otherwise hold thousands of snapshots.
            state.PauseTiming();
            tools->UndoStack()->clear();
            state.ResumeTiming();
        }
    }
    state.counters["edit_and_redraw_ms"] = Ms(subject) / n;
    state.counters["redraw_only_ms"] = Ms(floor) / n;
    state.counters["ratio"] = Ms(subject) / Ms(floor);
    form.close();
}

BENCHMARK(PlotAfterOneEdit)->Arg(51)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    gCalibrationDir = root;
    if (!dir.isValid() || !QDir().mkpath(dir.path() + QStringLiteral("/PW20A")) ||
        !platform::ReplaceFileContents(root + "/PW20A/SN12345", Pw20aFile(),
                                       platform::LinkRule::kFollow)) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        return 1;
    }
    gDir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
