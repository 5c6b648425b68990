// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration data store against its floor, plain system calls on the
// same files, interleaved in one run (bench/Interleaved.h), on a folder on a
// disk (VANTREL_BENCH_DIR, or beside the program):
// - a 51-row save into a model folder of 51 and of 50,000 files against
//   writing the same bytes to a temporary file beside the target, fsync,
//   close, rename over the target and fsync of the folder: what every safe
//   replacement must do, so a save must not grow with the folder;
// - listing a model folder of 51 and of 50,000 files against readdir plus
//   openat, read of the first 1024 bytes and close of every file (the header
//   is all the listing reads);
// - listing the model folders of a calibration directory in which one model
//   holds 20,000 files, against readdir of the top folder plus, for each
//   model folder, opening it and reading up to its first entry;
// - saving a 10,000-row file against the same floor as the 51-row save.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "PlainFiles.h"
#include "caldata/CalDataBase.h"
#include "caldata/cifCaldata.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"

namespace {

using bench::PlainHeaderRead;
using bench::PlainReplace;
using bench::WriteFile;

std::string PowerSensorFile(const std::string& serial, int rows) {
    std::string bytes = "#MODEL_NO : PW20A\r\n#SER_NO   : " + serial +
                        "\r\n#CAL_DATE : 20050112\r\n#CAL_NO   : C-0815\r\n"
                        "#DUE_DATE : 20060112\r\n#COMMENT  : annual calibration\r\n"
                        "!  FREQ     CAL FACTOR\r\n";
    for (int row = 0; row < rows; ++row) {
        char line[64];
        std::snprintf(line, sizeof line, "*  %8.3f GHz :  %5.1f %%\r\n", 0.05 + row * 0.5,
                      99.0 - (row % 100) * 0.1);
        bytes += line;
    }
    return bytes;
}

// A PW20A model folder of `files` files of 51 rows each on the disk folder,
// made once per size.
const std::string& ModelFolder(int files) {
    static std::map<int, std::string> made;
    auto it = made.find(files);
    if (it == made.end()) {
        const std::string folder =
            platform::JoinPath(bench::DiskFolder(), "PW20A-" + std::to_string(files));
        ::mkdir(folder.c_str(), 0755);
        for (int i = 0; i < files; ++i) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "27%03dA%05d", i / 100000, i % 100000);
            char name[16];
            std::snprintf(name, sizeof name, "SN%05d", i);
            WriteFile(platform::JoinPath(folder, name), PowerSensorFile(serial, 51));
        }
        ::sync();
        it = made.emplace(files, folder).first;
    }
    return it->second;
}

// A save of a `rows`-row PW20A file into a model folder of `files` files
// against the plain replacement of the same bytes in the same folder.
void SavePair(benchmark::State& state, int files, int rows, double goal) {
    const std::string& folder = ModelFolder(files);
    const std::string source = platform::JoinPath(bench::DiskFolder(), "source");
    WriteFile(source, PowerSensorFile("2702A99999", rows));
    const std::unique_ptr<cifCaldata> data = CreateCalData("PW20A");
    Need(data->LoadCalibrationDataFromFile(source));
    const std::string target = platform::JoinPath(folder, "SN99999");
    const std::string floorTarget = platform::JoinPath(folder, "SN99998");
    const std::string bytes = static_cast<const CalDataBase&>(*data).FileContents();
    bench::Interleave(
        state, [&] { Need(data->SaveCalibrationDataToFile(target)); },
        [&] { PlainReplace(folder, floorTarget, bytes); }, goal);
    ::unlink(target.c_str());
    ::unlink(floorTarget.c_str());
}

void ListPair(benchmark::State& state, int files, double goal) {
    const std::string& folder = ModelFolder(files);
    bench::Interleave(
        state,
        [&] {
            if (ListSerialFiles(folder) != files) {
                std::abort();
            }
            benchmark::DoNotOptimize(gCalList.data());
        },
        [&] { benchmark::DoNotOptimize(PlainHeaderRead(folder)); }, goal);
}

// Goals: a save within 1.3 times its floor however full the folder, the
// listing within 1.15 times.
constexpr double kSaveGoal = 1.3;
constexpr double kListGoal = 1.15;

void BM_Save_51Rows_In51Files(benchmark::State& state) {
    SavePair(state, 51, 51, kSaveGoal);
}
void BM_Save_51Rows_In50000Files(benchmark::State& state) {
    SavePair(state, 50000, 51, kSaveGoal);
}
void BM_Save_10000Rows_In51Files(benchmark::State& state) {
    SavePair(state, 51, 10000, 0);
}
void BM_List_51Files(benchmark::State& state) {
    ListPair(state, 51, kListGoal);
}
void BM_List_50000Files(benchmark::State& state) {
    ListPair(state, 50000, kListGoal);
}
VANTREL_PAIR(BM_Save_51Rows_In51Files);
VANTREL_PAIR(BM_Save_51Rows_In50000Files);
VANTREL_PAIR(BM_Save_10000Rows_In51Files);
VANTREL_PAIR(BM_List_51Files);
VANTREL_PAIR(BM_List_50000Files);

// Eleven model folders, one of them holding 20,000 files, one empty.
const std::string& CalibrationDir() {
    static const std::string root = [] {
        const std::string dir = platform::JoinPath(bench::DiskFolder(), "cal");
        ::mkdir(dir.c_str(), 0755);
        const char* models[] = {"KT500A", "KT500B", "CS300A", "CS300C", "RS400A", "PW10D",
                                "PW20A",  "PW30A",  "PW10A",  "AT50G",  "AT50H"};
        for (const char* model : models) {
            const std::string folder = platform::JoinPath(dir, model);
            ::mkdir(folder.c_str(), 0755);
            if (std::strcmp(model, "AT50H") == 0) {
                continue;  // empty
            }
            const int files = std::strcmp(model, "PW20A") == 0 ? 20000 : 3;
            for (int i = 0; i < files; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "SN%05d", i);
                WriteFile(platform::JoinPath(folder, name), "#MODEL_NO : x\r\n");
            }
        }
        return dir;
    }();
    return root;
}

// The floor: readdir of the top folder, and for each model folder opening it
// and reading up to its first entry.
void PlainSubFolders(const std::string& root) {
    int nonEmpty = 0;
    DIR* top = ::opendir(root.c_str());
    while (const dirent* e = ::readdir(top)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        DIR* model = ::opendir((root + "/" + e->d_name).c_str());
        if (model == nullptr) {
            continue;
        }
        while (const dirent* f = ::readdir(model)) {
            if (f->d_name[0] != '.') {
                ++nonEmpty;
                break;
            }
        }
        ::closedir(model);
    }
    ::closedir(top);
    benchmark::DoNotOptimize(nonEmpty);
}

void BM_ListSubFolders(benchmark::State& state) {
    const std::string& root = CalibrationDir();
    std::vector<std::string> names;
    bench::Interleave(
        state,
        [&] {
            ListSubFolders(root, names);
            if (names.size() != 11) {
                std::abort();
            }
        },
        [&] { PlainSubFolders(root); });
}
VANTREL_PAIR(BM_ListSubFolders);

}  // namespace
