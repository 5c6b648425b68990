// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save of calibration files: full 51-row files of a power sensor
// and a step attenuator, and 10,000-row files of every reader, each against
// the floor of a plain POSIX open/read/close of the same bytes.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "caldata/CalGrid.h"
#include "caldata/cifCaldata.h"
#include "common/NumberFormat.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

constexpr int kRows = 51;
constexpr int kManyRows = 10000;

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
        Write("PW20A", pw20a, 0, 2, [](int i) {
            return FormatMask(0.1 + i, "####0.00") + "\t" + FormatMask(100.0 - i * 0.001, "##0.0");
        });
        Write("AT50H", at50h, 0, 3, [](int i) {
            return FormatMask(i / 9, "#0") + "\t" + FormatMask(1e5 * (1 + i % 9), "0.00E-00") +
                   "\t" + FormatMask(i / 9 + 0.0123, "0.0000");
        });
        Write("CS300A", cs300a, 0, 5, [](int i) {
            return std::to_string(1000 + i) + "\t1.000012pF\t5 ppm\t0.00001\t0.00002";
        });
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

ManyRowFiles& TheManyRowFiles() {
    static ManyRowFiles files;
    return files;
}

// The true floor: open, read the whole file into a buffer, close.
void PosixRead(benchmark::State& state, const std::string& path) {
    std::string buffer(1 << 22, '\0');
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        size_t total = 0;
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data() + total, buffer.size() - total)) > 0) {
            total += static_cast<size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(buffer.data());
    }
}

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

#define VANTREL_MANY_ROWS(MODEL, FIELD)                               \
    void BM_PosixRead10k##MODEL(benchmark::State& state) {            \
        PosixRead(state, TheManyRowFiles().FIELD);                    \
    }                                                                 \
    void BM_Load10k##MODEL(benchmark::State& state) {                 \
        Load(state, #MODEL, TheManyRowFiles().FIELD);                 \
    }                                                                 \
    BENCHMARK(BM_PosixRead10k##MODEL)->Unit(benchmark::kMicrosecond); \
    BENCHMARK(BM_Load10k##MODEL)->Unit(benchmark::kMicrosecond)

VANTREL_MANY_ROWS(PW20A, pw20a);
VANTREL_MANY_ROWS(AT50H, at50h);
VANTREL_MANY_ROWS(CS300A, cs300a);
VANTREL_MANY_ROWS(RS400A, rs400a);

void BM_PosixReadPW20A(benchmark::State& state) {
    PosixRead(state, TheFiles().pw20a);
}
BENCHMARK(BM_PosixReadPW20A);
BENCHMARK(BM_ReadBytesPW20A);
BENCHMARK(BM_LoadPW20A);
BENCHMARK(BM_SavePW20A);
BENCHMARK(BM_LoadAT50H);
BENCHMARK(BM_SaveAT50H);

}  // namespace
