// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the data files, interleaved with their floors in one run
// (bench/Interleaved.h):
//   a save that keeps the replaced file against the same save without a
//   history (the replacement alone), on a disk folder: each save a new
//   calibration (its bytes new to the history), and a save back to bytes the
//   history holds already (only the entry is new);
//   listing the 100 versions of one file, with the header fields of each, in
//   a store of 5,000 files of 20 versions each, against readdir and reading
//   every entry and version of that file;
//   a 51-point compare of two power sensor files against reading both into
//   their models and their grids (the compare's own share).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "PlainFiles.h"
#include "caldata/CalDataBase.h"
#include "caldata/CalGrid.h"
#include "caldata/cifCaldata.h"
#include "history/CalHistory.h"
#include "history/Compare.h"
#include "history/HistoryStore.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Sha256.h"
#include "platform/TextFile.h"

namespace {

using bench::PlainReplace;
using bench::WriteFile;

std::string PowerSensorFile(const std::string& calNo, int rows, double shift) {
    std::string out =
        "#MODEL_NO : PW20A\r\n#SER_NO   : 2702A12345\r\n#CAL_DATE : 20240101\r\n"
        "#CAL_NO   : " +
        calNo + "\r\n#DUE_DATE : 20250101\r\n#COMMENT  : \r\n!\r\n!\r\n";
    for (int i = 0; i < rows; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "* %8.2f:    %5.1f     :    0.0    :     0.0  \r\n",
                      50.0 + 100.0 * i, 100.0 - 0.05 * i + shift);
        out += row;
    }
    return out + "!End\r\n";
}

// Each save a new calibration: the calibration number counts up, so the
// replaced bytes are new to the history every time (bytes and an entry
// written), as the data of the editors' OK are. The floor is the same save
// of the same data without a history (what the editors' OK did before).
void BM_SaveWithHistory_NewBytes(benchmark::State& state) {
    const std::string root = platform::JoinPath(bench::DiskFolder(), "save-new");
    Need(platform::MakeFolder(root));
    const std::string folder = platform::JoinPath(root, "PW20A");
    Need(platform::MakeFolder(folder));
    const std::unique_ptr<cifCaldata> data = CreateCalData("PW20A");
    data->LoadCalibrationDataFromBytes(PowerSensorFile("C-0", 51, 0));
    const std::string target = platform::JoinPath(folder, "SN12345");
    const std::string floorTarget = platform::JoinPath(folder, "SN99999");
    Need(platform::ReplaceFileContents(target, "first\r\n"));
    long n = 0;
    bench::Interleave(
        state,
        [&] {
            data->SetCalibrationNumber("C-" + std::to_string(++n));
            Need(history::SaveCalData(*data, target, history::Action::Save));
        },
        [&] {
            data->SetCalibrationNumber("C-" + std::to_string(++n));
            const auto& base = static_cast<const CalDataBase&>(*data);
            Need(platform::ReplaceFileContents(floorTarget, base.FileContents()));
        },
        1.3);
}
VANTREL_PAIR(BM_SaveWithHistory_NewBytes);

// Saves that go back and forth between two versions (a restore and its
// undoing): the replaced bytes are in the history already, only the entry
// is written.
void BM_SaveWithHistory_KnownBytes(benchmark::State& state) {
    const std::string root = platform::JoinPath(bench::DiskFolder(), "save-known");
    Need(platform::MakeFolder(root));
    const std::string folder = platform::JoinPath(root, "PW20A");
    Need(platform::MakeFolder(folder));
    const std::string a = PowerSensorFile("C-1", 51, 0);
    const std::string b = PowerSensorFile("C-2", 51, 0.1);
    const history::FileRef ref{root, "PW20A", "SN12345"};
    const std::string floorTarget = platform::JoinPath(folder, "SN99999");
    Need(platform::ReplaceFileContents(ref.Path(), a));
    bool flip = false;
    bench::Interleave(
        state,
        [&] {
            flip = !flip;
            Need(history::ReplaceKeeping(ref, flip ? b : a, history::Action::Save));
        },
        [&] { Need(platform::ReplaceFileContents(floorTarget, flip ? a : b)); }, 1.3);
}
VANTREL_PAIR(BM_SaveWithHistory_KnownBytes);

// The plain replacement against the floor of bench_calstore, for scale: how
// much of a save is the program's own replacement.
void BM_ReplacementAlone(benchmark::State& state) {
    const std::string folder = bench::DiskFolder();
    const std::string bytes = PowerSensorFile("C-1", 51, 0);
    const std::string target = platform::JoinPath(folder, "replace-alone");
    const std::string floorTarget = platform::JoinPath(folder, "replace-floor");
    bench::Interleave(
        state, [&] { Need(platform::ReplaceFileContents(target, bytes)); },
        [&] { PlainReplace(folder, floorTarget, bytes); });
}
VANTREL_PAIR(BM_ReplacementAlone);

constexpr int kStoreFiles = 5000;
constexpr int kVersionsEach = 20;
constexpr int kListed = 100;

// An entry as the history writes it (HistoryStore.h), for a store made fast.
std::string EntryText(const std::string& file, int i, const std::string& oldHash, size_t oldSize,
                      const std::string& newHash, size_t newSize) {
    char when[64];
    std::snprintf(when, sizeof when, "2024-%02d-%02dT12:%02d:%02d.000000000Z", 1 + i / 28 % 12,
                  1 + i % 28, i / 60 % 60, i % 60);
    return platform::JoinCrLf({"VANTREL HISTORY 1", std::string("WHEN: ") + when, "WHO: alice",
                               "HOST: lab-pc", "ACTION: save", "PROGRAM: A.02.61", "FILE: " + file,
                               "OLD: " + oldHash, "OLD-SIZE: " + std::to_string(oldSize),
                               "NEW: " + newHash, "NEW-SIZE: " + std::to_string(newSize), "END"});
}

// A file's history of `versions` versions in `folder` (made), as a store
// that has seen that many saves holds it.
void MakeFileHistory(const std::string& folder, const std::string& file, int versions) {
    Need(platform::MakeFolder(folder));
    std::string previous = PowerSensorFile("C-0", 51, 0);
    std::string previousHash = platform::Sha256Hex(previous);
    for (int v = 1; v <= versions; ++v) {
        const std::string next = PowerSensorFile("C-" + std::to_string(v), 51, 0.01 * v);
        const std::string nextHash = platform::Sha256Hex(next);
        WriteFile(platform::JoinPath(folder, previousHash), previous);
        char name[64];
        std::snprintf(name, sizeof name, "2024%04d-%08d.entry", v, v);
        WriteFile(platform::JoinPath(folder, name),
                  EntryText(file, v, previousHash, previous.size(), nextHash, next.size()));
        previous = next;
        previousHash = nextHash;
    }
}

// The calibration dir of the store: 5,000 files of 20 versions each and one
// of 100, made once (plain writes: the layout is the history's own).
struct Store {
    std::string root;
    history::FileRef listed;
    std::string listedFolder;
};

const Store& TheStore() {
    static const Store store = [] {
        Store s;
        s.root = platform::JoinPath(bench::DiskFolder(), "store");
        Need(platform::MakeFolder(s.root));
        const std::string history = platform::JoinPath(s.root, ".history");
        Need(platform::MakeFolder(history));
        for (int m = 0; m < 50; ++m) {
            const std::string model = "MODEL" + std::to_string(m);
            Need(platform::MakeFolder(platform::JoinPath(s.root, model)));
            Need(platform::MakeFolder(platform::JoinPath(history, model)));
            for (int f = 0; f < kStoreFiles / 50; ++f) {
                char file[16];
                std::snprintf(file, sizeof file, "SN%05d", f);
                MakeFileHistory(platform::JoinPath(platform::JoinPath(history, model), file),
                                model + "/" + file, kVersionsEach);
            }
        }
        Need(platform::MakeFolder(platform::JoinPath(s.root, "PW20A")));
        Need(platform::MakeFolder(platform::JoinPath(history, "PW20A")));
        s.listedFolder = platform::JoinPath(platform::JoinPath(history, "PW20A"), "SN12345");
        MakeFileHistory(s.listedFolder, "PW20A/SN12345", kListed);
        s.listed = history::FileRef{s.root, "PW20A", "SN12345"};
        WriteFile(s.listed.Path(),
                  PowerSensorFile("C-" + std::to_string(kListed), 51, 0.01 * kListed));
        return s;
    }();
    return store;
}

// The floor of a listing: readdir of the file's history folder and every
// file in it read whole, and the data file read.
void PlainReadFolder(const std::string& folder, const std::string& dataFile) {
    std::string buffer(1 << 16, '\0');
    size_t total = 0;
    DIR* dir = ::opendir(folder.c_str());
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        ssize_t n = 0;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
            total += static_cast<size_t>(n);
        }
        ::close(fd);
    }
    ::closedir(dir);
    const int fd = ::open(dataFile.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t n = 0;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
        total += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(total);
}

// The History window's list: the 100 versions with their header fields.
// Goal: under 50 ms (printed as the subject's time); the ratio is to the
// floor above.
void BM_List100Versions_In5000x20(benchmark::State& state) {
    const Store& store = TheStore();
    bench::Interleave(
        state,
        [&] {
            std::vector<history::CalVersionRow> rows;
            Need(history::ListCalVersions(store.listed, rows));
            if (rows.size() != kListed) {
                std::abort();
            }
            benchmark::DoNotOptimize(rows.data());
        },
        [&] { PlainReadFolder(store.listedFolder, store.listed.Path()); });
}
VANTREL_PAIR(BM_List100Versions_In5000x20);

// A 51-point compare (the last calibration against the one before it, 10
// points beyond the limit) against reading both files into their models
// and grids.
void BM_Compare51Points(benchmark::State& state) {
    const std::string earlier = PowerSensorFile("C-1", 51, 0);
    const std::string later = PowerSensorFile("C-2", 51, 0.3);
    bench::Interleave(
        state,
        [&] {
            history::Comparison c;
            Need(history::CompareCalFiles("PW20A", earlier, later, {}, c));
            if (c.points.size() != 51) {
                std::abort();
            }
            benchmark::DoNotOptimize(c.points.data());
        },
        [&] {
            for (const std::string* bytes : {&earlier, &later}) {
                const std::unique_ptr<cifCaldata> d = CreateCalData("PW20A");
                d->LoadCalibrationDataFromBytes(*bytes);
                MemoryGrid grid(6, 9000);
                d->GetCalData(0, grid);
                benchmark::DoNotOptimize(grid.Rows());
            }
        });
}
VANTREL_PAIR(BM_Compare51Points);

}  // namespace
