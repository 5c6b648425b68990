// SPDX-License-Identifier: GPL-3.0-or-later
// The station data against plain system calls on the same folders and files,
// interleaved in one run (bench/Interleaved.h): opening a station of 200
// records (its files listed by name, none read: readdir), reading all of its
// records, listing 1,000 stations, parsing one record and writing the
// station index (on a disk folder, against the plain replacement).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "Interleaved.h"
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

// Opening a station in the instrument editor lists its record files by name
// and reads none of them; the floor is readdir of the same folder.
void BM_OpenStation200(benchmark::State& state) {
    const std::string& folder = Tree().big();
    bench::Interleave(
        state,
        [&] {
            if (ListInstrumentFiles(folder).size() != kRecords) {
                std::abort();
            }
        },
        [&] { benchmark::DoNotOptimize(ReadDirNames(folder)); });
}
VANTREL_PAIR(BM_OpenStation200);

// Every record of the station read (what the due list and the station
// checks do) against readdir and the bytes of every record file.
void BM_ReadStationRecords200(benchmark::State& state) {
    const std::string& folder = Tree().big();
    std::string buffer(4096, '\0');
    bench::Interleave(
        state,
        [&] {
            for (const std::string& f : ListInstrumentFiles(folder)) {
                InstrumentRecord r;
                benchmark::DoNotOptimize(LoadInstrumentRecord(platform::JoinPath(folder, f), r));
            }
        },
        [&] {
            size_t total = 0;
            for (const std::string& f : ReadDirNames(folder)) {
                total += ReadRaw(folder + "/" + f, buffer);
            }
            benchmark::DoNotOptimize(total);
        });
}
VANTREL_PAIR(BM_ReadStationRecords200);

// The station list of 1,000 stations against readdir of the same folder.
void BM_ListStations1000(benchmark::State& state) {
    const std::string& folder = Tree().many();
    bench::Interleave(
        state,
        [&] {
            if (ListStations(folder).size() != kStations) {
                std::abort();
            }
        },
        [&] { benchmark::DoNotOptimize(ReadDirNames(folder)); });
}
VANTREL_PAIR(BM_ListStations1000);

// One record parsed from its bytes against reading those bytes.
void BM_ParseRecord(benchmark::State& state) {
    const std::string path = platform::JoinPath(Tree().big(), "MD000A");
    std::string bytes;
    Need(platform::ReadFileBytes(path, bytes));
    std::string buffer(4096, '\0');
    bench::Interleave(
        state,
        [&] {
            InstrumentRecord r;
            ReadInstrumentRecord(bytes, r);
            benchmark::DoNotOptimize(r.CalData.data());
        },
        [&] { benchmark::DoNotOptimize(ReadRaw(path, buffer)); });
}
VANTREL_PAIR(BM_ParseRecord);

// The station index of 1,000 names written (Return of the station list)
// against the plain replacement of the same bytes.
void BM_WriteStationIndex1000(benchmark::State& state) {
    const std::string folder = bench::DiskFolder();
    const std::vector<std::string> names = ListStations(Tree().many());
    std::string bytes;
    for (const std::string& n : names) {
        bytes += n + "\r\n";
    }
    const std::string floorTarget = platform::JoinPath(folder, "INDEX-floor");
    bench::Interleave(
        state, [&] { Need(WriteStationIndex(folder, names)); },
        [&] {
            const std::string temp = floorTarget + ".tmp";
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 ||
                ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
                ::fsync(fd) != 0 || ::close(fd) != 0 ||
                ::rename(temp.c_str(), floorTarget.c_str()) != 0) {
                std::abort();
            }
            const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::fsync(dir);
            ::close(dir);
        });
}
VANTREL_PAIR(BM_WriteStationIndex1000);

}  // namespace
