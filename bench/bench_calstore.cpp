// Listing a model folder of 51 calibration files against the floor of reading
// the same files' bytes without parsing them.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CalStore.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

namespace {

constexpr int kFiles = 51;

// A model folder with 51 power sensor files of 51 rows each, made once.
class ModelFolder {
public:
    ModelFolder() {
        folder_ = platform::JoinPath(QFile::encodeName(dir_.path()).toStdString(), "PW20A");
        platform::MakeFolder(folder_);
        for (int i = 0; i < kFiles; ++i) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "2702A%05d", i);
            std::vector<std::string> lines = {
                "#MODEL_NO : PW20A",     std::string("#SER_NO   : ") + serial,
                "#CAL_DATE : 20050112",  "#CAL_NO   : C-0815",
                "#DUE_DATE : 20060112",  "#COMMENT  : annual calibration",
                "!  FREQ     CAL FACTOR"};
            for (int row = 0; row < 51; ++row) {
                char line[64];
                std::snprintf(line, sizeof line, "*  %8.3f GHz :  %5.1f %%", 0.05 + row * 0.5,
                              99.0 - row * 0.1);
                lines.emplace_back(line);
            }
            const std::string path =
                platform::JoinPath(folder_, "SN" + std::string(serial).substr(5));
            platform::SaveTextLines(path, lines);
            paths_.push_back(path);
        }
    }
    const std::string& folder() const { return folder_; }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    QTemporaryDir dir_;
    std::string folder_;
    std::vector<std::string> paths_;
};

ModelFolder& Folder() {
    static ModelFolder folder;
    return folder;
}

void BM_ListSerialFiles51(benchmark::State& state) {
    const std::string& folder = Folder().folder();
    for (auto _ : state) {
        const int count = ListSerialFiles(folder);
        if (count != kFiles) {
            state.SkipWithError("wrong count");
            break;
        }
        benchmark::DoNotOptimize(gCalList.data());
    }
}
BENCHMARK(BM_ListSerialFiles51);

// The floor: list the folder and read every file's bytes, nothing parsed.
void BM_ReadBytes51(benchmark::State& state) {
    const std::string& folder = Folder().folder();
    std::string bytes;
    for (auto _ : state) {
        size_t total = 0;
        for (const platform::DirEntry& e : platform::ListFolder(folder)) {
            platform::ReadFileBytes(platform::JoinPath(folder, e.name), bytes);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadBytes51);

}  // namespace
