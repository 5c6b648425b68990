// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-cli value against vantrel-cli show of the same 51-point PW20A file,
// interleaved in one run (bench/Interleaved.h):
// - the real program, started as a whole process and waited for, its
//   output to /dev/null (goal: value at most 1.1 times show);
// - the two commands in this process, without the program's start-up (no
//   goal: what the command itself adds to reading the file).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "Pw20aFile.h"
#include "Spawn.h"
#include "cli/CliCommands.h"
#include "platform/TextFile.h"

namespace {

using bench::Pw20aFile;

std::string gRoot;

// The program run to its end; a failing run ends the benchmark.
void RunOk(const std::vector<std::string>& args) {
    if (bench::Run(args) != 0) {
        std::fprintf(stderr, "vantrel-cli %s failed\n", args[3].c_str());
        std::abort();
    }
}

void BM_CliValueVsShow_51(benchmark::State& state) {
    const std::string dir = gRoot + "/cal";
    const std::vector<std::string> value = {"vantrel-cli", "--cal-dir",  dir,       "value",
                                            "PW20A",       "2702A12345", "2.45 GHz"};
    const std::vector<std::string> show = {"vantrel-cli", "--cal-dir", dir,
                                           "show",        "PW20A",     "2702A12345"};
    bench::Interleave(
        state, [&] { RunOk(value); }, [&] { RunOk(show); }, 1.1);
}

void BM_CliValueVsShowInProcess_51(benchmark::State& state) {
    const auto context = [] {
        cli::Context cx;
        cx.calibrationDir = gRoot + "/cal";
        return cx;
    };
    bench::Interleave(
        state,
        [&] {
            cli::Context cx = context();
            benchmark::DoNotOptimize(
                cli::Value(cx, "PW20A", "2702A12345", "2.45 GHz", "", cli::Format::Table));
        },
        [&] {
            cli::Context cx = context();
            benchmark::DoNotOptimize(cli::Show(cx, "PW20A", "2702A12345", cli::Format::Table));
        });
}

VANTREL_PAIR(BM_CliValueVsShow_51);
VANTREL_PAIR(BM_CliValueVsShowInProcess_51);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    gRoot = dir.path().toStdString();
    // An empty configuration folder: the program reads no settings of the user.
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    if (!dir.isValid() || !QDir().mkpath(dir.path() + QStringLiteral("/cal/PW20A")) ||
        !QDir().mkpath(dir.path() + QStringLiteral("/config")) ||
        !platform::ReplaceFileContents(gRoot + "/cal/PW20A/SN12345", Pw20aFile(),
                                       platform::LinkRule::kFollow)) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
