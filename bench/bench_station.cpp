// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a station of 200 instrument records and listing 1,000 stations,
// each against the floor of plain POSIX calls on the same folders and files
// (readdir, and open/read/close of every record's bytes, nothing parsed).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "Need.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "station/StationFolders.h"
#include "station/StationRecord.h"

namespace {

constexpr int kRecords = 200;
constexpr int kStations = 1000;

// A station data directory with one station of 200 records and 1,000
// further (empty) stations, made once.
class StationTree {
public:
    StationTree() {
        root_ = QFile::encodeName(dir_.path()).toStdString();
        big_ = StationFolderPath(root_, "BIG");
        Need(platform::MakeFolder(big_));
        for (int i = 0; i < kRecords; ++i) {
            char model[16];
            std::snprintf(model, sizeof model, "MD%03dA", i);
            InstrumentRecord r;
            r.ModelNumber = model;
            r.SerialNumber = "2702A" + std::to_string(10000 + i);
            r.AddressType = "GP-IB";
            r.Address = std::to_string(i % 31);
            r.Station = "BIG";
            r.Options = "001";
            r.Availability = "YES";
            r.DueDay = std::to_string(1 + i % 28);
            r.DueMonth = "MAR";
            r.DueYear = "2027";
            r.Asset = "A-" + std::to_string(i);
            r.Trace = "NIST 4711";
            r.Comment = "annual calibration, checked";
            r.CalData = std::string("PW20A/SN") + std::to_string(10000 + i);
            SaveInstrumentRecord(big_, r);
        }
        list_ = StationFolderPath(root_, "MANY");
        Need(platform::MakeFolder(list_));
        for (int i = 0; i < kStations; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "LINE %04d", i);
            Need(platform::MakeFolder(StationFolderPath(list_, name)));
        }
    }
    const std::string& big() const { return big_; }
    const std::string& many() const { return list_; }

private:
    QTemporaryDir dir_;
    std::string root_;
    std::string big_;
    std::string list_;
};

StationTree& Tree() {
    static StationTree tree;
    return tree;
}

std::vector<std::string> ReadDirNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.') {
            names.emplace_back(e->d_name);
        }
    }
    closedir(dir);
    return names;
}

size_t ReadRaw(const std::string& path, std::string& buffer) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return 0;
    }
    size_t total = 0;
    ssize_t n = 0;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
        total += static_cast<size_t>(n);
    }
    close(fd);
    return total;
}

// Opening a station: its record files listed and every record read.
void BM_OpenStation200(benchmark::State& state) {
    const std::string& folder = Tree().big();
    for (auto _ : state) {
        const std::vector<std::string> files = ListInstrumentFiles(folder);
        if (files.size() != kRecords) {
            state.SkipWithError("wrong count");
            break;
        }
        for (const std::string& f : files) {
            InstrumentRecord r;
            LoadInstrumentRecord(platform::JoinPath(folder, f), r);
            benchmark::DoNotOptimize(r.CalData.data());
        }
    }
}
BENCHMARK(BM_OpenStation200);

// The floor: readdir and the bytes of every record file.
void BM_RawStation200(benchmark::State& state) {
    const std::string& folder = Tree().big();
    std::string buffer(4096, '\0');
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& f : ReadDirNames(folder)) {
            total += ReadRaw(folder + "/" + f, buffer);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RawStation200);

// The editor's list alone: the record files' names in listing order.
void BM_ListInstrumentFiles200(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListInstrumentFiles(Tree().big()));
    }
}
BENCHMARK(BM_ListInstrumentFiles200);

// The station list of 1,000 stations.
void BM_ListStations1000(benchmark::State& state) {
    const std::string& folder = Tree().many();
    for (auto _ : state) {
        const std::vector<std::string> names = ListStations(folder);
        if (names.size() != kStations) {
            state.SkipWithError("wrong count");
            break;
        }
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_ListStations1000);

// The floor: readdir of the same folder.
void BM_RawReadDir1000(benchmark::State& state) {
    const std::string& folder = Tree().many();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadDirNames(folder));
    }
}
BENCHMARK(BM_RawReadDir1000);

// Return of the station list: the station directory's index of 1,000 names.
void BM_WriteStationIndex1000(benchmark::State& state) {
    const std::vector<std::string> names = ListStations(Tree().many());
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteStationIndex(Tree().many(), names).ok);
    }
}
BENCHMARK(BM_WriteStationIndex1000);

}  // namespace

namespace {

// Reading one record's bytes, parsing only.
void BM_ParseRecord(benchmark::State& state) {
    std::string bytes;
    Need(platform::ReadFileBytes(platform::JoinPath(Tree().big(), "MD000A"), bytes));
    for (auto _ : state) {
        InstrumentRecord r;
        ReadInstrumentRecord(bytes, r);
        benchmark::DoNotOptimize(r.CalData.data());
    }
}
BENCHMARK(BM_ParseRecord);

void BM_ReadFileBytes(benchmark::State& state) {
    const std::string path = platform::JoinPath(Tree().big(), "MD000A");
    std::string bytes;
    for (auto _ : state) {
        Need(platform::ReadFileBytes(path, bytes));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadFileBytes);

}  // namespace
