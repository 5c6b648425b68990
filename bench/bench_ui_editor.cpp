// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the single-table editor, offscreen and without the modal show:
// - on a full table (51 points), beside its floor: the empty form's
//   construction plus the bare load of the same file by the data object;
// - the grid fill of a 10,000-row table, beside the bare load of that file;
// - a plain POSIX read of the same bytes and a bare Qt dialog, for scale;
// - the splash's one-second stand on the host's clock: its CPU time beside a
//   wait that spins.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataInput.h"
#include "platform/TextFile.h"
#include "shell/frmSplash.h"
#include "store/CalStore.h"
#include "store/CommonString.h"
#include "store/Globals.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::string pw20a;
    std::string at50g;
    std::string pw20a10k;
};

Fixture* gFixture = nullptr;

std::string Right(const std::string& s, size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

bool WriteFiles(Fixture& f) {
    const std::string root = QFile::encodeName(f.dir.path()).toStdString();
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
    std::vector<std::string> big = pw;
    for (int i = 0; i < 10000; ++i) {
        big.push_back("*" + Right(std::to_string(50 + i), 8) + ":    " + Right("98.5", 5) +
                      "     :    0.0    :     0.0    :    0.0    :     0.0  ");
    }
    big.push_back("!End");
    for (int i = 0; i < 51; ++i) {
        const std::string freq = std::to_string(50 + 100 * i);
        pw.push_back("*" + Right(freq, 8) + ":    " + Right("98.5", 5) +
                     "     :    0.0    :     0.0    :    0.0    :     0.0  ");
        char buf[64];
        std::snprintf(buf, sizeof buf, "*%3d  :   %.2fE0%d   :  %7.4f", 10 * (i / 9 + 1),
                      1.0 + (i % 9), 5 + i % 5, 10.0 * (i / 9 + 1) + 0.0123);
        at.push_back(buf);
    }
    pw.push_back("!End");
    at.push_back("!End");
    f.pw20a = root + "/SN12345";
    f.at50g = root + "/SN00777";
    f.pw20a10k = root + "/SN10000";
    return platform::SaveTextLines(f.pw20a, pw).ok && platform::SaveTextLines(f.at50g, at).ok &&
           platform::SaveTextLines(f.pw20a10k, big).ok;
}

void LoadFile(benchmark::State& state, const char* model, const std::string& path) {
    for (auto _ : state) {
        std::unique_ptr<cifCaldata> data = CreateCalData(model);
        benchmark::DoNotOptimize(data->LoadCalibrationDataFromFile(path));
    }
}

void OpenEditor(benchmark::State& state, const char* model, const std::string& path) {
    CalListEntry entry;
    entry.Path = path;
    gCalList = {entry};
    for (auto _ : state) {
        frmCalDataInput form;
        if (!form.PrepareDat(0, model)) {
            state.SkipWithError("the editor did not open");
            break;
        }
        benchmark::DoNotOptimize(form.Grid());
    }
}

// The floor of reading: open, read and close the file with plain POSIX calls.
void PosixRead(benchmark::State& state, const std::string& path) {
    std::vector<char> buf(1 << 16);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ssize_t n = 0;
        while ((n = ::read(fd, buf.data(), buf.size())) > 0) {
            benchmark::DoNotOptimize(buf.data());
        }
        ::close(fd);
    }
}

// The loaded table into a grid of its own, as opening the editor does.
void FillGrid(benchmark::State& state, const char* model, const std::string& path) {
    std::unique_ptr<cifCaldata> data = CreateCalData(model);
    if (!data->LoadCalibrationDataFromFile(path).ok) {
        state.SkipWithError("the file did not load");
        return;
    }
    TableGrid grid;
    for (auto _ : state) {
        data->GetCalData(0, grid);
        // The view learns of the rows too.
        benchmark::DoNotOptimize(grid.View()->model()->rowCount());
    }
}

void BM_PosixRead_PW20A_51(benchmark::State& s) {
    PosixRead(s, gFixture->pw20a);
}
void BM_PosixRead_PW20A_10000(benchmark::State& s) {
    PosixRead(s, gFixture->pw20a10k);
}
void BM_LoadFile_PW20A_10000(benchmark::State& s) {
    LoadFile(s, "PW20A", gFixture->pw20a10k);
}
void BM_FillGrid_PW20A_10000(benchmark::State& s) {
    FillGrid(s, "PW20A", gFixture->pw20a10k);
}
void BM_OpenEditor_PW20A_10000(benchmark::State& s) {
    OpenEditor(s, "PW20A", gFixture->pw20a10k);
}
void BM_BareDialog(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        benchmark::DoNotOptimize(&dialog);
    }
}
void BM_EmptyForm(benchmark::State& state) {
    for (auto _ : state) {
        frmCalDataInput form;
        benchmark::DoNotOptimize(form.Grid());
    }
}
void BM_SplashStand(benchmark::State& state) {
    frmSplash splash;
    splash.show();
    for (auto _ : state) {
        splash.Stand(1.0);
    }
    splash.Unload();
}
void BM_SpinningWait(benchmark::State& state) {
    for (auto _ : state) {
        WaitSeconds(1.0);
    }
}
void BM_LoadFile_PW20A_51(benchmark::State& s) {
    LoadFile(s, "PW20A", gFixture->pw20a);
}
void BM_OpenEditor_PW20A_51(benchmark::State& s) {
    OpenEditor(s, "PW20A", gFixture->pw20a);
}
void BM_LoadFile_AT50G_51(benchmark::State& s) {
    LoadFile(s, "AT50G", gFixture->at50g);
}
void BM_OpenEditor_AT50G_51(benchmark::State& s) {
    OpenEditor(s, "AT50G", gFixture->at50g);
}

BENCHMARK(BM_PosixRead_PW20A_51)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyForm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFile_PW20A_51)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenEditor_PW20A_51)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFile_AT50G_51)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenEditor_AT50G_51)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosixRead_PW20A_10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFile_PW20A_10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillGrid_PW20A_10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenEditor_PW20A_10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplashStand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SpinningWait)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Fixture fixture;
    if (!fixture.dir.isValid() || !WriteFiles(fixture)) {
        std::fprintf(stderr, "cannot write the benchmark files\n");
        return 1;
    }
    // A file the data object cannot read would make the editor ask the user.
    for (const auto& [model, path] : {std::pair<const char*, std::string>{"PW20A", fixture.pw20a},
                                      {"AT50G", fixture.at50g},
                                      {"PW20A", fixture.pw20a10k}}) {
        if (!CreateCalData(model)->LoadCalibrationDataFromFile(path).ok) {
            std::fprintf(stderr, "the %s benchmark file does not load\n", model);
            return 1;
        }
    }
    gFixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
