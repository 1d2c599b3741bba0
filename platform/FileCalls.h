#pragma once
// The few system calls that put a file safely on the disk, behind one
// interface, so that a test can count them, see their order and make any
// one of them fail the way a full disk, a pulled USB stick or a file system
// without hard links does. Each call behaves like the system call of its
// name: on failure it returns -1 and leaves the reason in errno.

#include <cstddef>
#include <sys/types.h>

class FileCalls {
public:
    virtual ~FileCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t count) = 0;
    virtual ssize_t Write(int fd, const void* buffer, size_t count) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Close(int fd) = 0;
    virtual int Link(const char* from, const char* to) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
};

// The system's own calls.
FileCalls& SystemFileCalls();
