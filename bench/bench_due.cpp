// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration due list (what "vantrel-cli due" does, table output
// included) over 5,000 calibration files in ten model folders and 200 station
// records, against listing the same files with ListSerialFiles and against
// the floor of reading the same files with plain POSIX calls.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "Need.h"
#include "cli/CliCommands.h"
#include "overview/DueList.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"

namespace {

constexpr int kModels = 10;
constexpr int kFilesPerModel = 500;
constexpr int kStations = 20;
constexpr int kRecordsPerStation = 10;

const char* const kModelNames[kModels] = {"PW10A", "PW10D",  "PW20A",  "PW30A",  "AT50G",
                                          "AT50H", "CS300A", "CS300C", "RS400A", "KT500A"};

// Ten model folders of 500 files (a header and 21 table rows each) and twenty
// stations of ten records, made once.
class Data {
public:
    Data() {
        root_ = QFile::encodeName(dir_.path()).toStdString();
        cal_ = platform::JoinPath(root_, "cal");
        stations_ = platform::JoinPath(root_, "st");
        Need(platform::MakeFolder(cal_));
        Need(platform::MakeFolder(stations_));
        for (int m = 0; m < kModels; ++m) {
            const std::string folder = platform::JoinPath(cal_, kModelNames[m]);
            Need(platform::MakeFolder(folder));
            folders_.push_back(folder);
            for (int i = 0; i < kFilesPerModel; ++i) {
                char serial[16];
                std::snprintf(serial, sizeof serial, "27%02dA%05d", m, i);
                char due[16];
                std::snprintf(due, sizeof due, "2026%02d%02d", 1 + i % 12, 1 + i % 28);
                std::vector<std::string> lines = {std::string("#MODEL_NO : ") + kModelNames[m],
                                                  std::string("#SER_NO   : ") + serial,
                                                  "#CAL_DATE : 20250112",
                                                  "#CAL_NO   : C-0815",
                                                  std::string("#DUE_DATE : ") + due,
                                                  "#COMMENT  : annual calibration",
                                                  "!",
                                                  "!"};
                for (int row = 0; row < 21; ++row) {
                    char line[96];
                    std::snprintf(line, sizeof line,
                                  "*%8d:    %5.1f     :    0.0    :     0.0    :    0.0    :  "
                                  "   0.0  ",
                                  50 + row * 500, 99.0 - row * 0.1);
                    lines.emplace_back(line);
                }
                lines.emplace_back("!End");
                const std::string path =
                    platform::JoinPath(folder, "SN" + std::string(serial).substr(5));
                Need(platform::SaveTextLines(path, lines));
                files_.push_back(path);
            }
        }
        for (int s = 0; s < kStations; ++s) {
            const std::string station = platform::JoinPath(stations_, "BENCH" + std::to_string(s));
            Need(platform::MakeFolder(station));
            for (int r = 0; r < kRecordsPerStation; ++r) {
                const int m = r;
                char serial[16];
                std::snprintf(serial, sizeof serial, "27%02dA%05d", m, s * 7 + r);
                Need(platform::SaveTextLines(
                    platform::JoinPath(station, kModelNames[m]),
                    {std::string("MODEL NUMBER ") + kModelNames[m],
                     std::string("SERIAL NUMBER ") + serial, "ADDRESS TYPE GP-IB", "ADDRESS 13",
                     "STATION ", "OPTIONS ", "AVAILABILITY ", "CAL DUE DATE 15 MAR 2026", "ASSET ",
                     "TRACE ", "COMMENT ", "CAL DATA "}));
            }
        }
    }
    const std::string& cal() const { return cal_; }
    const std::string& stations() const { return stations_; }
    const std::vector<std::string>& folders() const { return folders_; }

private:
    QTemporaryDir dir_;
    std::string root_;
    std::string cal_;
    std::string stations_;
    std::vector<std::string> folders_;
    std::vector<std::string> files_;
};

Data& TheData() {
    static Data data;
    return data;
}

// vantrel-cli due, without writing to the terminal.
void BM_Due(benchmark::State& state) {
    const Data& data = TheData();
    size_t rows = 0;
    for (auto _ : state) {
        cli::Context cx;
        cx.calibrationDir = data.cal();
        cx.stationDir = data.stations();
        cx.today = {2026, 1, 15};
        const int status = cli::Due(cx, 30, cli::Format::Table);
        if (status == cli::kExitError) {
            state.SkipWithError(cx.err.c_str());
            break;
        }
        rows = static_cast<size_t>(std::count(cx.out.begin(), cx.out.end(), '\n'));
        benchmark::DoNotOptimize(cx.out.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Due)->Unit(benchmark::kMillisecond);

// The same 5,000 files through the store's listing, one model folder after
// the other.
void BM_ListSerialFiles(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        int total = 0;
        for (const std::string& folder : data.folders()) {
            total += ListSerialFiles(folder);
        }
        if (total != kModels * kFilesPerModel) {
            state.SkipWithError("wrong count");
            break;
        }
        benchmark::DoNotOptimize(gCalList.data());
    }
}
BENCHMARK(BM_ListSerialFiles)->Unit(benchmark::kMillisecond);

// The floor: readdir and read every calibration file and station record with
// plain system calls, nothing parsed.
void BM_PosixReadFloor(benchmark::State& state) {
    const Data& data = TheData();
    std::vector<std::string> folders = data.folders();
    for (int s = 0; s < kStations; ++s) {
        folders.push_back(data.stations() + "/BENCH" + std::to_string(s));
    }
    char buf[65536];
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& folder : folders) {
            DIR* dir = opendir(folder.c_str());
            while (const dirent* e = readdir(dir)) {
                if (e->d_name[0] == '.') {
                    continue;
                }
                const std::string path = folder + "/" + e->d_name;
                const int fd = open(path.c_str(), O_RDONLY);
                ssize_t n = 0;
                while ((n = read(fd, buf, sizeof buf)) > 0) {
                    total += static_cast<size_t>(n);
                }
                close(fd);
            }
            closedir(dir);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PosixReadFloor)->Unit(benchmark::kMillisecond);

}  // namespace
