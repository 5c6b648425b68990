// Load and save of full (51-row) calibration files of a power sensor and a
// step attenuator.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "caldata/CalGrid.h"
#include "caldata/NumberFormat.h"
#include "caldata/cifCaldata.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

constexpr int kRows = 51;

struct Files {
    QTemporaryDir dir;
    std::string pw20a;
    std::string at50h;

    Files() {
        const std::string folder = dir.path().toStdString();
        pw20a = platform::JoinPath(folder, "SNPW20A");
        at50h = platform::JoinPath(folder, "SNAT50H");
        Make("PW20A", pw20a, [](int i) {
            return FormatMask(50.0 + 500.0 * i, "####0.00") + "\t" +
                   FormatMask(100.0 - i * 0.1, "##0.0");
        });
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
        if (!d->SaveCalibrationDataToFile(path).ok) {
            std::abort();
        }
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void Load(benchmark::State& state, const char* model, const std::string& path) {
    for (auto _ : state) {
        auto d = CreateCalData(model);
        const bool ok = d->LoadCalibrationDataFromFile(path).ok;
        benchmark::DoNotOptimize(ok);
    }
}

// The floor: the same file's bytes read without parsing.
void ReadBytes(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        std::string bytes;
        const bool ok = platform::ReadFileBytes(path, bytes).ok;
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void Save(benchmark::State& state, const char* model, const std::string& path) {
    auto d = CreateCalData(model);
    if (!d->LoadCalibrationDataFromFile(path).ok) {
        state.SkipWithError("cannot load");
        return;
    }
    const std::string target = path + "_saved";
    for (auto _ : state) {
        const bool ok = d->SaveCalibrationDataToFile(target).ok;
        benchmark::DoNotOptimize(ok);
    }
}

void BM_ReadBytesPW20A(benchmark::State& state) {
    ReadBytes(state, TheFiles().pw20a);
}
void BM_LoadPW20A(benchmark::State& state) {
    Load(state, "PW20A", TheFiles().pw20a);
}
void BM_SavePW20A(benchmark::State& state) {
    Save(state, "PW20A", TheFiles().pw20a);
}
void BM_LoadAT50H(benchmark::State& state) {
    Load(state, "AT50H", TheFiles().at50h);
}
void BM_SaveAT50H(benchmark::State& state) {
    Save(state, "AT50H", TheFiles().at50h);
}

BENCHMARK(BM_ReadBytesPW20A);
BENCHMARK(BM_LoadPW20A);
BENCHMARK(BM_SavePW20A);
BENCHMARK(BM_LoadAT50H);
BENCHMARK(BM_SaveAT50H);

}  // namespace
