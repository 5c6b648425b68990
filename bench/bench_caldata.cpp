// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save of calibration files, each against its floor in the same run:
// - a load (51-row files of a power sensor and a step attenuator, 10,000-row
//   files of every reader) against reading the same bytes and splitting each
//   row line into its cells, the least any reader of the format does;
// - a save of the 51-row files into a folder on a disk against writing the
//   same bytes to a temporary file, fsync, rename and the folder's fsync.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Interleaved.h"
#include "PlainFiles.h"
#include "caldata/CalDataBase.h"
#include "caldata/CalGrid.h"
#include "caldata/cifCaldata.h"
#include "common/NumberFormat.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

namespace {

using bench::PlainReplace;

// Times loading and saving calibration files through the CreateCalData objects, next to reads of
// the same bytes that parse nothing. Two sets of input files are written by the objects' own save
// function into temporary folders, each set on the first call of its accessor. Every benchmark
// takes a path from one of these sets and hands it to a shared loop, PosixRead, ReadBytes, Load or
// Save. The accessor runs as an argument of that call, so making the files stays outside the timed
// loop.
constexpr int kRows = 51;
constexpr int kManyRows = 10000;

// QTemporaryDir deletes its folder when destroyed. The one instance is a static in TheFiles, so
// the files last until the program exits normally.
struct Files {
    QTemporaryDir dir;
    std::string pw20a;
    std::string at50h;

    Files() {
        const std::string folder = dir.path().toStdString();
        pw20a = platform::JoinPath(folder, "SNPW20A");
        at50h = platform::JoinPath(folder, "SNAT50H");
        // The first column runs from 50 at row 0 to 25050 at row 50, and the second falls from 100
        // to 95.
        Make("PW20A", pw20a, [](int i) {
            return FormatMask(50.0 + 500.0 * i, "####0.00") + "\t" +
                   FormatMask(100.0 - i * 0.1, "##0.0");
        });
        // Integer division puts rows in pairs that share a first column and differ in the second.
        // Rows 2 and 3 both give 10, with 5.00E07 and 1.00E09, and row 3 ends in 10 + 0.0123 * 3 =
        // 10.0369.
        Make("AT50H", at50h, [](int i) {
            return FormatMask(10 * (i / 2), "#0") + "\t" + (i % 2 ? "1.00E09" : "5.00E07") + "\t" +
                   FormatMask(10 * (i / 2) + 0.0123 * i, "0.0000");
        });
    }

    template <class RowText>
    static void Make(const char* model, const std::string& path, RowText row) {
        auto d = CreateCalData(model);
        d->SetSerialNumber("2702A12345");
        d->SetCalDate(2005, "JAN", 12);
        d->SetDueDate(2006, "JAN", 12);
        d->SetComment("annual calibration");
        MemoryGrid grid(3);
        for (int i = 0; i < kRows; ++i) {
            grid.AddItem(row(i));
        }
        d->SetCalData(0, grid);
        // Stops the whole run on a failed save. Load never looks at its result, so a missing file
        // would otherwise be timed as if it had been loaded.
        if (!d->SaveCalibrationDataToFile(path).ok) {
            std::abort();
        }
    }
};

// 10,000-row files, one per reader, written by the models themselves.
struct ManyRowFiles {
    QTemporaryDir dir;
    std::string pw20a;
    std::string at50h;
    std::string cs300a;
    std::string rs400a;

    ManyRowFiles() {
        const std::string folder = dir.path().toStdString();
        pw20a = platform::JoinPath(folder, "SN10kPW");
        at50h = platform::JoinPath(folder, "SN10kAT");
        cs300a = platform::JoinPath(folder, "SN10kCS");
        rs400a = platform::JoinPath(folder, "SN10kRS");
        // The second column drops by only 0.001 a row but is formatted with one decimal, so long
        // runs of rows show the same text.
        Write("PW20A", pw20a, 0, 2, [](int i) {
            return FormatMask(0.1 + i, "####0.00") + "\t" + FormatMask(100.0 - i * 0.001, "##0.0");
        });
        // Nine rows share each first column while the second steps from 1e5 to 9e5. Row 10 gives
        // 10 / 9 = 1, then 1e5 * 2 = 2e5, then 1.0123; the last row, 9999, reaches 1111.
        Write("AT50H", at50h, 0, 3, [](int i) {
            return FormatMask(i / 9, "#0") + "\t" + FormatMask(1e5 * (1 + i % 9), "0.00E-00") +
                   "\t" + FormatMask(i / 9 + 0.0123, "0.0000");
        });
        // Only the first column changes, from 1000 to 10999; the other four are fixed text with
        // units.
        Write("CS300A", cs300a, 0, 5, [](int i) {
            return std::to_string(1000 + i) + "\t1.000012pF\t5 ppm\t0.00001\t0.00002";
        });
        // The rows go to page 2 here, where the other three models use page 0.
        Write("RS400A", rs400a, 2, 5, [](int i) {
            return std::to_string(1 + i) + "\t10.001 ohm\t0.05 %\t0.123 ohm\t0.002 ohm";
        });
    }

    template <class RowText>
    static void Write(const char* model, const std::string& path, int page, int cols, RowText row) {
        auto d = CreateCalData(model);
        d->SetSerialNumber("2702A12345");
        MemoryGrid grid(cols);
        for (int i = 0; i < kManyRows; ++i) {
            grid.AddItem(row(i));
        }
        d->SetCalData(static_cast<std::int16_t>(page), grid);
        if (!d->SaveCalibrationDataToFile(path).ok) {
            std::abort();
        }
    }
};

// The files are written on the first call and then shared, so a run filtered down to the small
// benchmarks never pays for them.
ManyRowFiles& TheManyRowFiles() {
    static ManyRowFiles files;
    return files;
}

Files& TheFiles() {
    static Files files;
    return files;
}

void Load(const char* model, const std::string& path) {
    auto d = CreateCalData(model);
    Need(d->LoadCalibrationDataFromFile(path));
    benchmark::DoNotOptimize(d.get());
}

// The floor of a load: the file's bytes read, every row line ("*...") split
// into its cells (the row's cells as texts of their own, as any reader that
// keeps them has them).
void PlainSplit(const std::string& path) {
    std::string bytes;
    Need(platform::ReadFileBytes(path, bytes));
    size_t cells = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string_view line(bytes.data() + at, end - at);
        if (!line.empty() && line[0] == '*') {
            const std::vector<std::string> fields = SplitRowLine(line);
            cells += fields.size();
            benchmark::DoNotOptimize(fields.data());
        }
        at = end + 1;
    }
    benchmark::DoNotOptimize(cells);
}

void LoadPair(benchmark::State& state, const char* model, const std::string& path, double goal) {
    bench::Interleave(
        state, [&] { Load(model, path); }, [&] { PlainSplit(path); }, goal);
}

void SavePair(benchmark::State& state, const char* model, const std::string& source) {
    auto d = CreateCalData(model);
    Need(d->LoadCalibrationDataFromFile(source));
    const std::string folder = bench::DiskFolder();
    const std::string target = platform::JoinPath(folder, std::string("SN") + model);
    const std::string floorTarget = target + "-floor";
    const std::string bytes = static_cast<const CalDataBase&>(*d).FileContents();
    bench::Interleave(
        state, [&] { Need(d->SaveCalibrationDataToFile(target)); },
        [&] { PlainReplace(folder, floorTarget, bytes); });
}

// Every model's load at most twice its floor.
constexpr double kLoadGoal = 2.0;

void BM_Load_PW20A_51(benchmark::State& state) {
    LoadPair(state, "PW20A", TheFiles().pw20a, 0);
}
void BM_Load_AT50H_51(benchmark::State& state) {
    LoadPair(state, "AT50H", TheFiles().at50h, 0);
}
void BM_Load_PW20A_10000(benchmark::State& state) {
    LoadPair(state, "PW20A", TheManyRowFiles().pw20a, kLoadGoal);
}
void BM_Load_AT50H_10000(benchmark::State& state) {
    LoadPair(state, "AT50H", TheManyRowFiles().at50h, kLoadGoal);
}
void BM_Load_CS300A_10000(benchmark::State& state) {
    LoadPair(state, "CS300A", TheManyRowFiles().cs300a, kLoadGoal);
}
void BM_Load_RS400A_10000(benchmark::State& state) {
    LoadPair(state, "RS400A", TheManyRowFiles().rs400a, kLoadGoal);
}
void BM_Save_PW20A_51(benchmark::State& state) {
    SavePair(state, "PW20A", TheFiles().pw20a);
}
void BM_Save_AT50H_51(benchmark::State& state) {
    SavePair(state, "AT50H", TheFiles().at50h);
}

VANTREL_PAIR(BM_Load_PW20A_51);
VANTREL_PAIR(BM_Load_AT50H_51);
VANTREL_PAIR(BM_Load_PW20A_10000);
VANTREL_PAIR(BM_Load_AT50H_10000);
VANTREL_PAIR(BM_Load_CS300A_10000);
VANTREL_PAIR(BM_Load_RS400A_10000);
VANTREL_PAIR(BM_Save_PW20A_51);
VANTREL_PAIR(BM_Save_AT50H_51);

}  // namespace
