// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration due list over 5,000 calibration files in ten model folders
// and 200 station records (bench/DueData.h), each against the floor of
// reading the same files with plain system calls, interleaved in one run
// (bench/Interleaved.h): what "vantrel-cli due" runs, the store's listing of
// the same files, and vantrel-cli as a whole process against a floor program.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DueData.h"
#include "Interleaved.h"
#include "PlainFiles.h"
#include "Spawn.h"
#include "cli/CliCommands.h"
#include "overview/DueList.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"

namespace {

using bench::kFilesPerModel;
using bench::kModels;
using bench::PlainHeaderReads;
using bench::TheData;

// What "vantrel-cli due" runs (the table included), without the program
// around it.
void BM_Due(benchmark::State& state) {
    const bench::Data& data = TheData();
    const std::vector<std::string> folders = bench::DueFolders();
    bench::Interleave(
        state,
        [&] {
            cli::Context cx;
            cx.calibrationDir = data.cal();
            cx.stationDir = data.stations();
            cx.today = {2026, 1, 15};
            if (cli::Due(cx, 30, cli::Format::Table) == cli::kExitError) {
                std::abort();
            }
            benchmark::DoNotOptimize(cx.out.data());
        },
        [&] { PlainHeaderReads(folders); });
}
VANTREL_PAIR(BM_Due);

// The 5,000 calibration files through the store's listing, one model folder
// after the other.
void BM_DueListing(benchmark::State& state) {
    const bench::Data& data = TheData();
    bench::Interleave(
        state,
        [&] {
            int total = 0;
            for (const std::string& folder : data.folders()) {
                total += ListSerialFiles(folder);
            }
            if (total != kModels * kFilesPerModel) {
                std::abort();
            }
        },
        [&] { PlainHeaderReads(data.folders()); });
}
VANTREL_PAIR(BM_DueListing);

// "vantrel-cli due" as a whole process, from its start to its end, against a
// program without Qt that reads the same files' starts and writes a line for
// each (bench/floor/due_floor.cpp).
void BM_CliDue_Process(benchmark::State& state) {
    const bench::Data& data = TheData();
    const std::vector<std::string> cli = {"vantrel-cli",   "--cal-dir", data.cal(), "--station-dir",
                                          data.stations(), "due",       "--today",  "2026-01-15"};
    const std::vector<std::string> floor = {"bench_floor_due", data.cal(), data.stations()};
    if (bench::Run(cli) == 2 || bench::Run(floor) != 0) {
        std::fprintf(stderr, "vantrel-cli or its floor did not run\n");
        std::abort();
    }
    bench::Rounds rounds;
    rounds.rounds = 15;
    rounds.sideSeconds = 0;
    bench::Interleave(
        state, [&] { bench::Run(cli); }, [&] { bench::Run(floor); }, 0, rounds);
}
VANTREL_PAIR(BM_CliDue_Process);

}  // namespace
