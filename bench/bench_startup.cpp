// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up as the user sees it, against the least any program
// doing its job shows (bench/floor/startup_floor.cpp: a one-second splash,
// then a main window with a menu bar), interleaved in one run: each side is
// started as a whole process on the X server of $DISPLAY (run it under
// `xvfb-run -a`), which reports every window that appears; measured from the
// start of the process to
// - its first window (the splash) appearing, and
// - its second window (the main window) appearing, a second later.
// The settings of both live in a folder of their own, so no user's settings
// are read or written.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "Spawn.h"

namespace {

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The X server's root window, told to report the windows mapped on it.
class Watcher {
public:
    Watcher() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_) != 0) {
            std::fprintf(stderr, "no X server: run under xvfb-run -a\n");
            std::exit(1);
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&it);
        }
        root_ = it.data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Watcher() { xcb_disconnect(connection_); }

    void Drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            std::free(e);
        }
    }

    // Waits for the `count`-th window mapped from now; the time it was seen,
    // or 0 after `timeout` seconds.
    double WaitForMaps(int count, double timeout) {
        const double end = Seconds() + timeout;
        int seen = 0;
        while (Seconds() < end) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                std::free(e);
                if (mapped && ++seen == count) {
                    return Seconds();
                }
            }
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, 5);
        }
        return 0;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

Watcher& TheWatcher() {
    static Watcher watcher;
    return watcher;
}

// The settings and home folder both programs start with.
const std::string& Home() {
    static QTemporaryDir dir;
    static const std::string path = QFile::encodeName(dir.path()).toStdString();
    return path;
}

// Starts `program`, waits for its `windows`-th window and ends it; the
// seconds from its start to that window.
double StartUntilWindow(const char* program, int windows) {
    Watcher& watcher = TheWatcher();
    watcher.Drain();
    const double start = Seconds();
    const pid_t pid = bench::Start({program});
    const double shown = watcher.WaitForMaps(windows, 10);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (shown == 0) {
        std::fprintf(stderr, "%s showed no window %d\n", program, windows);
        std::abort();
    }
    return shown - start;
}

void Pair(benchmark::State& state, int windows, int rounds) {
    ::setenv("HOME", Home().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (Home() + "/.config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    bench::InterleaveTimed(
        state, [&] { return StartUntilWindow("vantrel", windows); },
        [&] { return StartUntilWindow("bench_floor_startup", windows); }, 1.05, rounds);
}

// Start-up within 1.05 times its floor.
void BM_Startup_SplashShown(benchmark::State& state) {
    Pair(state, 1, 21);
}
void BM_Startup_MainWindowShown(benchmark::State& state) {
    Pair(state, 2, 11);
}
VANTREL_PAIR(BM_Startup_SplashShown);
VANTREL_PAIR(BM_Startup_MainWindowShown);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
