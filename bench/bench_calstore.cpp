// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration data store against the true floor, plain POSIX calls on the
// same files:
// - listing a model folder of 51 and of 5,000 power sensor files (51 rows
//   each) against readdir plus open/read/close of every file;
// - listing the model folders of a calibration directory in which one model
//   holds 20,000 files, against readdir of the top folder plus, for each
//   model folder, opening it and reading up to its first entry;
// - saving a 10,000-row calibration file against writing the same bytes to
//   a temporary file, fdatasync and rename.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cifCaldata.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"

namespace {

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

void WriteFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror(path.c_str());
        std::abort();
    }
    ::close(fd);
}

std::string TempPath(const QTemporaryDir& dir) {
    return QFile::encodeName(dir.path()).toStdString();
}

// A model folder of `files` PW20A files of 51 rows each, made once per size.
class ModelFolder {
public:
    explicit ModelFolder(int files) {
        folder_ = platform::JoinPath(TempPath(dir_), "PW20A");
        ::mkdir(folder_.c_str(), 0755);
        for (int i = 0; i < files; ++i) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "2702A%05d", i);
            WriteFile(platform::JoinPath(folder_, "SN" + std::string(serial).substr(5)),
                      PowerSensorFile(serial, 51));
        }
    }
    const std::string& folder() const { return folder_; }

private:
    QTemporaryDir dir_;
    std::string folder_;
};

ModelFolder& Folder(int files) {
    static ModelFolder small(51);
    static ModelFolder large(5000);
    return files == 51 ? small : large;
}

void BM_ListSerialFiles(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::string& folder = Folder(files).folder();
    for (auto _ : state) {
        if (ListSerialFiles(folder) != files) {
            state.SkipWithError("wrong count");
            break;
        }
        benchmark::DoNotOptimize(gCalList.data());
    }
}
BENCHMARK(BM_ListSerialFiles)->Arg(51)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The floor: readdir, then open, read to the end and close every file.
void BM_PosixReadFloor(benchmark::State& state) {
    const std::string& folder = Folder(static_cast<int>(state.range(0))).folder();
    char buffer[65536];
    for (auto _ : state) {
        size_t total = 0;
        DIR* dir = ::opendir(folder.c_str());
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] == '.') {
                continue;
            }
            const std::string path = folder + "/" + e->d_name;
            const int fd = ::open(path.c_str(), O_RDONLY);
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
                total += static_cast<size_t>(n);
            }
            ::close(fd);
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PosixReadFloor)->Arg(51)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Eleven model folders, one of them holding 20,000 files, one empty.
class CalibrationDir {
public:
    CalibrationDir() {
        root_ = TempPath(dir_);
        const char* models[] = {"KT500A", "KT500B", "CS300A", "CS300C", "RS400A", "PW10D",
                                "PW20A",  "PW30A",  "PW10A",  "AT50G",  "AT50H"};
        for (const char* model : models) {
            const std::string folder = platform::JoinPath(root_, model);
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
    }
    const std::string& root() const { return root_; }

private:
    QTemporaryDir dir_;
    std::string root_;
};

CalibrationDir& Models() {
    static CalibrationDir dir;
    return dir;
}

void BM_ListSubFolders(benchmark::State& state) {
    const std::string& root = Models().root();
    std::vector<std::string> names;
    for (auto _ : state) {
        ListSubFolders(root, names);
        benchmark::DoNotOptimize(names.data());
    }
    if (names.size() != 11) {
        state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ListSubFolders)->Unit(benchmark::kMicrosecond);

// The floor: readdir of the top folder, and for each model folder opening it
// and reading up to its first entry.
void BM_ReaddirFloor(benchmark::State& state) {
    const std::string& root = Models().root();
    for (auto _ : state) {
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
}
BENCHMARK(BM_ReaddirFloor)->Unit(benchmark::kMicrosecond);

// A PW20A object holding 10,000 rows, and where it is saved.
class BigSave {
public:
    BigSave() : data_(CreateCalData("PW20A")) {
        const std::string source = platform::JoinPath(TempPath(dir_), "source");
        WriteFile(source, PowerSensorFile("2702A12345", 10000));
        if (!data_->LoadCalibrationDataFromFile(source)) {
            std::abort();
        }
        target_ = platform::JoinPath(TempPath(dir_), "SN12345");
        if (!data_->SaveCalibrationDataToFile(target_)) {
            std::abort();
        }
        std::string bytes;
        if (!platform::ReadFileBytes(target_, bytes)) {
            std::abort();
        }
        bytes_ = bytes;
        floorTarget_ = platform::JoinPath(TempPath(dir_), "SN54321");
    }
    cifCaldata& data() { return *data_; }
    const std::string& target() const { return target_; }
    const std::string& bytes() const { return bytes_; }
    const std::string& floorTarget() const { return floorTarget_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<cifCaldata> data_;
    std::string target_;
    std::string bytes_;
    std::string floorTarget_;
};

BigSave& Big() {
    static BigSave big;
    return big;
}

void BM_Save10000Rows(benchmark::State& state) {
    BigSave& big = Big();
    for (auto _ : state) {
        if (!big.data().SaveCalibrationDataToFile(big.target())) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(big.bytes().size()));
}
BENCHMARK(BM_Save10000Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The replacement alone, with the bytes the save writes (no formatting).
void BM_Replace10000Rows(benchmark::State& state) {
    BigSave& big = Big();
    for (auto _ : state) {
        if (!platform::ReplaceFileContents(big.target(), big.bytes())) {
            state.SkipWithError("replace failed");
            break;
        }
    }
}
BENCHMARK(BM_Replace10000Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: the same bytes to a temporary file, fdatasync, close, rename.
void BM_SaveFloor10000Rows(benchmark::State& state) {
    BigSave& big = Big();
    const std::string temp = big.floorTarget() + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const ssize_t n = ::write(fd, big.bytes().data(), big.bytes().size());
        ::fdatasync(fd);
        ::close(fd);
        ::rename(temp.c_str(), big.floorTarget().c_str());
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(big.bytes().size()));
}
BENCHMARK(BM_SaveFloor10000Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor with the folder synced after the rename, which a replacement
// needs for the rename itself to survive a power cut.
void BM_SaveFloorWithFolderSync10000Rows(benchmark::State& state) {
    BigSave& big = Big();
    const std::string temp = big.floorTarget() + ".tmp";
    const std::string folder = big.floorTarget().substr(0, big.floorTarget().rfind('/'));
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const ssize_t n = ::write(fd, big.bytes().data(), big.bytes().size());
        ::fdatasync(fd);
        ::close(fd);
        ::rename(temp.c_str(), big.floorTarget().c_str());
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SaveFloorWithFolderSync10000Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
