// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of "vantrel-cli due" as a whole process: the least any program
// answering it does. It lists the model folders and the station folders,
// reads the start of every calibration file (its header is all the due list
// needs) and every station record, and writes one line per file. No Qt, no
// parsing beyond the first line.
//
//   bench_floor_due CALIBRATION_DIR STATION_DIR > /dev/null

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] != '.') {
                names.emplace_back(e->d_name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

// The first line of the first 1024 bytes of every file of `folder`.
void ReadStarts(const std::string& folder, std::string& out) {
    char buffer[1024];
    for (const std::string& name : Names(folder)) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        const size_t got = n > 0 ? static_cast<size_t>(n) : 0;
        const std::string_view start(buffer, got);
        out += path;
        out += ' ';
        out += start.substr(0, start.find('\n'));
        out += '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CALIBRATION_DIR STATION_DIR\n", argv[0]);
        return 2;
    }
    std::string out;
    for (const std::string& model : Names(argv[1])) {
        ReadStarts(std::string(argv[1]) + "/" + model, out);
    }
    for (const std::string& station : Names(argv[2])) {
        ReadStarts(std::string(argv[2]) + "/" + station, out);
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
