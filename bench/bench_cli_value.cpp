// vantrel-cli value against vantrel-cli show of the same 51-point PW20A file
// (goal: value at most 1.1 times show), interleaved in one run:
// - the real program, started and waited for, its output to /dev/null;
// - the two commands in this process, without the program's start-up.
// The counters give each one's mean and the ratio value / show.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Pw20aFile.h"
#include "cli/CliCommands.h"
#include "common/NumberFormat.h"
#include "platform/TextFile.h"

extern char** environ;

namespace {

using bench::Pw20aFile;

using Clock = std::chrono::steady_clock;

std::string gRoot;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the program with `args`; its exit status.
int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = VANTREL_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// Each iteration: `prepare` (not timed), then `value` and `show` timed in
// turn. The counters give each one's mean and the ratio value / show.
template <class Prepare, class Value, class Show>
void InTurn(benchmark::State& state, Prepare prepare, Value value, Show show) {
    Clock::duration v{};
    Clock::duration s{};
    int n = 0;
    for (auto _ : state) {
        prepare();
        const auto t0 = Clock::now();
        value();
        const auto t1 = Clock::now();
        show();
        const auto t2 = Clock::now();
        v += t1 - t0;
        s += t2 - t1;
        ++n;
    }
    state.counters["value_ms"] = Ms(v) / n;
    state.counters["show_ms"] = Ms(s) / n;
    state.counters["ratio"] = Ms(v) / Ms(s);
}

void ProgramValueAgainstShow(benchmark::State& state) {
    const std::string dir = gRoot + "/cal";
    const std::vector<std::string> value = {"--cal-dir", dir,          "value",
                                            "PW20A",     "2702A12345", "2.45 GHz"};
    const std::vector<std::string> show = {"--cal-dir", dir, "show", "PW20A", "2702A12345"};
    InTurn(
        state, [] {}, [&] { benchmark::DoNotOptimize(Run(value)); },
        [&] { benchmark::DoNotOptimize(Run(show)); });
}

void CommandValueAgainstShow(benchmark::State& state) {
    // Fresh contexts every time: a context collects the command's output.
    cli::Context a;
    cli::Context b;
    InTurn(
        state,
        [&] {
            a = cli::Context{};
            a.calibrationDir = gRoot + "/cal";
            b = a;
        },
        [&] {
            benchmark::DoNotOptimize(
                cli::Value(a, "PW20A", "2702A12345", "2.45 GHz", "", cli::Format::Table));
        },
        [&] { benchmark::DoNotOptimize(cli::Show(b, "PW20A", "2702A12345", cli::Format::Table)); });
}

BENCHMARK(ProgramValueAgainstShow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CommandValueAgainstShow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    gRoot = dir.path().toStdString();
    // An empty configuration folder: the program reads no settings of the user.
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    if (!dir.isValid() || !QDir().mkpath(dir.path() + QStringLiteral("/cal/PW20A")) ||
        !QDir().mkpath(dir.path() + QStringLiteral("/config")) ||
        !platform::ReplaceFileContents(gRoot + "/cal/PW20A/SN12345", Pw20aFile(),
                                       platform::LinkRule::kFollow)) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
