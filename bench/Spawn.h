// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a program of the build as a whole process, for the measures of a
// program from its start to its end.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// The folder of the running benchmark, where the build puts every program.
inline std::string ProgramFolder() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::abort();
    }
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// Starts `args` (args[0] a program of the build) with its output going
// nowhere; returns its process id.
inline pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string program = ProgramFolder() + "/" + args[0];
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(program.c_str());
        std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs `args` to its end; its exit status.
inline int Run(const std::vector<std::string>& args) {
    const pid_t pid = Start(args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace bench
