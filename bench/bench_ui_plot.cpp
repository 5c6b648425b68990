// SPDX-License-Identifier: GPL-3.0-or-later
// The curve plot after one cell edit, offscreen, on a 51-point and a
// 1,000-point power sensor table (goal: under one frame at 60 Hz, 16 ms),
// against painting the bare chart, interleaved in one run
// (bench/Interleaved.h).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Interleaved.h"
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

QTemporaryDir* gDir = nullptr;

// One editor and its plot, the table grown to `points` rows.
struct PlotSetUp {
    frmCalDataInput form;
    TableGrid* grid = nullptr;
    TableTools* tools = nullptr;
    CurvePlot* plot = nullptr;
    QImage frame;

    explicit PlotSetUp(int points) {
        gCalList = ListCalFiles(gDir->path().toStdString() + "/PW20A");
        if (!form.PrepareDat(0, "PW20A")) {
            std::fprintf(stderr, "the editor does not open\n");
            std::abort();
        }
        grid = form.Grid();
        tools = form.Tools();
        if (points > grid->Rows() - 1) {
            // More points than the model holds: the grid takes them all.
            grid->SetRows(1);
            for (int i = 0; i < points; ++i) {
                grid->AddItem(FormatMask(50.0 + 20.0 * i, "####0.00") + "\t" +
                              FormatMask(100.0 - 0.01 * i, "##0.0"));
            }
            tools->PageShown();
        }
        form.findChild<QLineEdit*>(QStringLiteral("txtValueAt"))
            ->setText(QStringLiteral("2.45 GHz"));
        form.show();
        QApplication::processEvents();
        plot = tools->Plot();
        frame = QImage(plot->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void Paint() {
        QPainter painter(&frame);
        plot->render(&painter);
    }
};

// Subject: one cell changes, the editor records the step and brings plot,
// checks and "Value at" up to date, and the plot paints a frame. Floor: the
// same plot painting a frame with nothing changed. Goal: the subject within
// one frame at 60 Hz.
void PlotAfterOneEdit(benchmark::State& state, int points) {
    PlotSetUp set(points);
    const int row = set.grid->Rows() / 2;
    int n = 0;
    bench::InterleaveWithin(
        state,
        [&] {
            set.grid->SetTextMatrix(row, 1, (n % 2) != 0 ? "97.5" : "96.5");
            set.tools->TableEdited(QStringLiteral("Edit"));
            set.Paint();
            if (++n % 64 == 0) {
                // The history would otherwise hold thousands of snapshots.
                set.tools->UndoStack()->clear();
            }
        },
        [&] { set.Paint(); }, 0.016);
    set.form.close();
}

void BM_PlotAfterOneEdit_51(benchmark::State& state) {
    PlotAfterOneEdit(state, 51);
}
void BM_PlotAfterOneEdit_1000(benchmark::State& state) {
    PlotAfterOneEdit(state, 1000);
}

VANTREL_PAIR(BM_PlotAfterOneEdit_51);
VANTREL_PAIR(BM_PlotAfterOneEdit_1000);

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
