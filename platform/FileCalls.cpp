/*
 * Forwards each FileCalls method straight to the POSIX call of the same name, except Rename, which
 * goes through std::rename. SystemFileCalls returns one function-local static instance, built on
 * its first call, that every caller shares.
 */
#include "FileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SystemCalls final : public FileCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override {
        return ::open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, size_t count) override { return ::read(fd, buffer, count); }
    ssize_t Write(int fd, const void* buffer, size_t count) override {
        return ::write(fd, buffer, count);
    }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int Close(int fd) override { return ::close(fd); }
    int Link(const char* from, const char* to) override { return ::link(from, to); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

} // namespace

FileCalls& SystemFileCalls() {
    // C++ guarantees this static is constructed once even when several threads make the first call
    // together.
    static SystemCalls calls;
    return calls;
}
