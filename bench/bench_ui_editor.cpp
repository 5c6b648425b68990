// SPDX-License-Identifier: GPL-3.0-or-later
// The single-table editor, offscreen and without the modal show, each against
// its floor in the same run (bench/Interleaved.h):
// - opening it on a full table (51 points) and on 10,000 rows against the
//   least it must do: build its window and have the data object read the
//   file;
// - filling a new grid with a loaded 10,000-row table, as opening does,
//   against a new table view over the least model serving the same texts;
// - the splash standing for a fifth of a second: its processor time against
//   that of an event loop waiting on a timer as long.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "UiFloor.h"
#include "caldata/CalGrid.h"
#include "caldata/cifCaldata.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataInput.h"
#include "platform/TextFile.h"
#include "shell/frmSplash.h"
#include "store/CalStore.h"
#include "store/CommonString.h"
#include "store/Globals.h"

namespace {

// Times opening the table editor and the steps it consists of, without showing the form. main
// creates the QApplication and a Fixture, has WriteFiles fill its temporary folder with three
// calibration files, checks that each one loads, and only then publishes the Fixture through
// gFixture and starts the benchmarks. Each file benchmark picks a path from gFixture and passes it
// to a shared loop: PosixRead, LoadFile, FillGrid or OpenEditor. The editor finds its file through
// the global gCalList, which OpenEditor replaces before its loop.
struct Fixture {
    QTemporaryDir dir;
    std::string pw20a;
    std::string at50g;
    std::string pw20a10k;
};

// Points at a local variable of main and owns nothing. It is null until the files have been
// written and checked, so no benchmark may run before main sets it.
Fixture* gFixture = nullptr;

// Pads on the left to width w; text that is already as long or longer comes back whole, not cut.
// Right("98.5", 5) gives one leading space.
std::string Right(const std::string& s, size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

bool WriteFiles(Fixture& f) {
    const std::string root = QFile::encodeName(f.dir.path()).toStdString();
    // Points the program's global calibration folder at the temporary one for the rest of the run.
    gCalibrationDir = root;
    std::vector<std::string> pw = {"#MODEL_NO : PW20A",
                                   "#SER_NO   : 2702A12345",
                                   "#CAL_DATE : 20050112",
                                   "#CAL_NO   : C-0815",
                                   "#DUE_DATE : 20060112",
                                   "#COMMENT  : bench",
                                   "!",
                                   "!",
                                   "!        :              : Reflection Coefficient",
                                   "!FEQ(MHz): CAL FACTOR(%): Unc.(%)   : Magnitude  : Unc (%)   "
                                   ":   Phase(deg)"};
    std::vector<std::string> at = {"#MODEL_NO : AT50G",
                                   "#SER_NO   : 3318A00777",
                                   "#CAL_DATE : 20040301",
                                   "#CAL_NO   : J-1",
                                   "#DUE_DATE : 20050301",
                                   "#COMMENT  : bench",
                                   "!",
                                   "! Setting  /  Freq  /  CalData "};
    // Copies the header while pw holds nothing else. Taken after the loop below, the copy would
    // also contain the 51 rows and the end line.
    std::vector<std::string> big = pw;
    // The first column counts from 50 to 10049, and the rest of the row is constant.
    for (int i = 0; i < 10000; ++i) {
        big.push_back("*" + Right(std::to_string(50 + i), 8) + ":    " + Right("98.5", 5) +
                      "     :    0.0    :     0.0    :    0.0    :     0.0  ");
    }
    big.push_back("!End");
    // One loop fills both small tables. In the PW20A one the first column runs from 50 to 5050 in
    // steps of 100.
    for (int i = 0; i < 51; ++i) {
        const std::string freq = std::to_string(50 + 100 * i);
        pw.push_back("*" + Right(freq, 8) + ":    " + Right("98.5", 5) +
                     "     :    0.0    :     0.0    :    0.0    :     0.0  ");
        char buf[64];
        // Nine rows share a first column. Row 10 gives 10 * (1 + 1) = 20, then 1.0 + 1 with
        // exponent 5 + 0, printed as 2.00E05, then 20.0123. The exponent stays between 5 and 9,
        // which is why the format can put a fixed 0 in front of it.
        std::snprintf(buf, sizeof buf, "*%3d  :   %.2fE0%d   :  %7.4f", 10 * (i / 9 + 1),
                      1.0 + (i % 9), 5 + i % 5, 10.0 * (i / 9 + 1) + 0.0123);
        at.push_back(buf);
    }
    pw.push_back("!End");
    at.push_back("!End");
    f.pw20a = root + "/SN12345";
    f.at50g = root + "/SN00777";
    // The name differs from that of the small file, but the serial number inside is the same,
    // since the header was copied.
    f.pw20a10k = root + "/SN10000";
    // The first save that fails skips the remaining ones and gives false, on which main ends with
    // an error.
    return platform::SaveTextLines(f.pw20a, pw).ok && platform::SaveTextLines(f.at50g, at).ok &&
           platform::SaveTextLines(f.pw20a10k, big).ok;
}

void Load(const char* model, const std::string& path) {
    std::unique_ptr<cifCaldata> data = CreateCalData(model);
    Need(data->LoadCalibrationDataFromFile(path));
}

void OpenPair(benchmark::State& state, const char* model, const std::string& path) {
    CalListEntry entry;
    entry.Path = path;
    bench::Interleave(
        state,
        [&] {
            frmCalDataInput form;
            if (!form.Prepare(model, &entry)) {
                std::abort();
            }
            benchmark::DoNotOptimize(form.Grid());
        },
        [&] {
            frmCalDataInput form;
            Load(model, path);
            benchmark::DoNotOptimize(form.Grid());
        });
}

// The loaded table into a new grid, as opening the editor does.
void FillPair(benchmark::State& state, const char* model, const std::string& path) {
    std::unique_ptr<cifCaldata> data = CreateCalData(model);
    Need(data->LoadCalibrationDataFromFile(path));
    MemoryGrid texts(2);
    data->GetCalData(0, texts);
    std::vector<std::string> cells;
    for (int r = 0; r < texts.Rows(); ++r) {
        for (int c = 0; c < texts.Cols(); ++c) {
            cells.push_back(texts.TextMatrix(r, c));
        }
    }
    const int cols = texts.Cols();
    bench::Interleave(
        state,
        [&] {
            TableGrid grid;
            data->GetCalData(0, grid);
            benchmark::DoNotOptimize(grid.View()->model()->rowCount());
        },
        [&] { bench::PlainTable(cols, cells); });
}

void BM_OpenEditor_PW20A_51(benchmark::State& s) {
    OpenPair(s, "PW20A", gFixture->pw20a);
}
void BM_OpenEditor_AT50G_51(benchmark::State& s) {
    OpenPair(s, "AT50G", gFixture->at50g);
}
void BM_OpenEditor_PW20A_10000(benchmark::State& s) {
    OpenPair(s, "PW20A", gFixture->pw20a10k);
}
void BM_FillGrid_PW20A_10000(benchmark::State& s) {
    FillPair(s, "PW20A", gFixture->pw20a10k);
}
// What the splash costs while it stands: processor time, against an event
// loop that waits on a timer for as long.
void BM_SplashStand_Cpu(benchmark::State& state) {
    frmSplash splash;
    splash.show();
    bench::Rounds rounds;
    rounds.rounds = 5;
    rounds.sideSeconds = 0;
    rounds.cpuTime = true;
    bench::Interleave(
        state, [&] { splash.Stand(0.2); },
        [] {
            QEventLoop loop;
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
            loop.exec();
        },
        0, rounds);
    splash.Unload();
}

VANTREL_PAIR(BM_OpenEditor_PW20A_51);
VANTREL_PAIR(BM_OpenEditor_AT50G_51);
VANTREL_PAIR(BM_OpenEditor_PW20A_10000);
VANTREL_PAIR(BM_FillGrid_PW20A_10000);
VANTREL_PAIR(BM_SplashStand_Cpu);

}  // namespace

// The program has its own main because Qt needs a QApplication before the first widget is created,
// and because the files must exist before any benchmark runs.
int main(int argc, char** argv) {
    // Qt picks its platform plugin when the QApplication is constructed, so this must come first.
    // A value already set in the environment is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Lives until main returns, so the files outlast all benchmarks and the folder is then
    // removed.
    Fixture fixture;
    if (!fixture.dir.isValid() || !WriteFiles(fixture)) {
        std::fprintf(stderr, "cannot write the benchmark files\n");
        return 1;
    }
    // A file the data object cannot read would make the editor ask the user.
    for (const auto& [model, path] : {std::pair<const char*, std::string>{"PW20A", fixture.pw20a},
                                      {"AT50G", fixture.at50g},
                                      {"PW20A", fixture.pw20a10k}}) {
        // Loads through a temporary object that is dropped at once; only the success flag matters.
        if (!CreateCalData(model)->LoadCalibrationDataFromFile(path).ok) {
            std::fprintf(stderr, "the %s benchmark file does not load\n", model);
            return 1;
        }
    }
    gFixture = &fixture;
    // QApplication has already taken its own options out of argc and argv; this call takes out the
    // benchmark ones, such as a filter.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
