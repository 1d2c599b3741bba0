#pragma once
// Runs a piece of a test in a child process whose address space may grow
// only a little: an allocation sized by a limit instead of by what is used
// then fails at once there, instead of filling the machine.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's address space in bytes, as the kernel counts it for
// RLIMIT_AS (the sanitizers' reservations included).
inline unsigned long long addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Exit codes of the child besides the body's own result.
inline constexpr int kChildNoLimit = 90;
inline constexpr int kChildBadAlloc = 91;

// The body's result as the child's exit status; an exception that left the
// body, a signal or a sanitizer report gives something else. 128 + the
// signal number when the child was killed.
inline int runWithMemoryLimit(const std::function<int()>& body,
                              unsigned long long headroom = 512ull << 20) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        const unsigned long long inUse = addressSpaceInUse();
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = inUse + headroom;
        if (inUse == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(kChildNoLimit);
        int result = 0;
        try {
            result = body();
        } catch (const std::bad_alloc&) {
            result = kChildBadAlloc;
        }
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}
