#pragma once
// Starts a real program (a PDF, spreadsheet or HTML reader) with an
// argument list, never a shell, and collects what it prints. A program
// that outlives its time-out is killed with every process it started.

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct ToolResult {
    int status = -1; // exit status; -1 when it did not end by itself
    bool timedOut = false;
    std::string output; // standard output and standard error together
};

inline ToolResult runTool(const std::vector<std::string>& arguments,
                          std::chrono::milliseconds timeout = std::chrono::seconds(120),
                          const std::vector<std::string>& extraEnvironment = {}) {
    ToolResult result;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // A group of its own, so a time-out ends its helpers too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                result.timedOut = true;
                break;
            }
            pollfd fd{pipeEnds[0], POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                continue;
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            result.output.append(buffer, static_cast<size_t>(n));
        }
        if (result.timedOut)
            ::kill(-pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!result.timedOut)
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Helpers left behind by a program that has ended go too.
        ::kill(-pid, SIGKILL);
    }
    ::close(pipeEnds[0]);
    return result;
}
