#pragma once
// The system's file calls, written down as they happen and failed or cut
// short on request: the n-th call fails (or the process is killed just
// before it, or a write takes nothing), or every call of one kind fails,
// as "link" does on a USB stick. Names are shown relative to the test's folder, temporary files
// by their order of appearance: "rename Test.pat.tmp#1 Test.pat".

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FileCalls.h"

class ScriptedFileCalls : public FileCalls {
public:
    explicit ScriptedFileCalls(std::string folder) : folder_(std::move(folder) + "/") {}

    // The call number (from 1) that fails; 0 for none.
    int failAt = 0;
    // The calls of this kind ("link", "fsync", ...) all fail.
    std::string alwaysFails;
    // The call number before which the process is killed; 0 for none.
    int killAt = 0;
    // The call number of a write that takes no byte and reports no error,
    // as a device may that has stopped taking data; 0 for none.
    int writesNothingAt = 0;

    std::vector<std::string> calls;
    // The reason the call failAt failed with, 0 until it came.
    int failedWith = 0;

    int Open(const char* path, int flags, mode_t mode) override {
        char octal[8] = "";
        if (flags & O_CREAT)
            std::snprintf(octal, sizeof octal, " %04o", static_cast<unsigned>(mode));
        if (fails("open", name(path) + octal, EACCES))
            return -1;
        const int fd = ::open(path, flags, mode);
        if (fd >= 0)
            open_[fd] = name(path);
        return fd;
    }
    ssize_t Read(int fd, void* buffer, size_t count) override {
        return fails("read", open_[fd], EIO) ? -1 : ::read(fd, buffer, count);
    }
    ssize_t Write(int fd, const void* buffer, size_t count) override {
        if (fails("write", open_[fd], ENOSPC))
            return -1;
        return static_cast<int>(calls.size()) == writesNothingAt ? 0 : ::write(fd, buffer, count);
    }
    int Fsync(int fd) override { return fails("fsync", open_[fd], EIO) ? -1 : ::fsync(fd); }
    int Fchmod(int fd, mode_t mode) override {
        char octal[8];
        std::snprintf(octal, sizeof octal, " %04o", static_cast<unsigned>(mode));
        return fails("fchmod", open_[fd] + octal, EPERM) ? -1 : ::fchmod(fd, mode);
    }
    int Close(int fd) override {
        const std::string file = open_[fd];
        open_.erase(fd);
        // A failing close still gives the descriptor back, as the system's does.
        const bool failing = fails("close", file, EIO);
        const int r = ::close(fd);
        return failing ? -1 : r;
    }
    int Link(const char* from, const char* to) override {
        return fails("link", name(from) + " " + name(to), EPERM) ? -1 : ::link(from, to);
    }
    int Rename(const char* from, const char* to) override {
        return fails("rename", name(from) + " " + name(to), EIO) ? -1 : std::rename(from, to);
    }
    int Unlink(const char* path) override {
        return fails("unlink", name(path), EIO) ? -1 : ::unlink(path);
    }

private:
    bool fails(const std::string& kind, const std::string& what, int error) {
        calls.push_back(kind + " " + what);
        const int n = static_cast<int>(calls.size());
        if (n == killAt)
            ::kill(::getpid(), SIGKILL);
        if (n == failAt)
            failedWith = error;
        if (n == failAt || kind == alwaysFails) {
            errno = error;
            return true;
        }
        return false;
    }

    // The path relative to the folder; a save's temporary file as
    // "<name>.tmp#k", numbered by its first appearance.
    std::string name(const std::string& path) {
        std::string shown =
            path.compare(0, folder_.size(), folder_) == 0 ? path.substr(folder_.size()) : path;
        if (shown.empty())
            return ".";
        const size_t mark = shown.rfind(".tmp");
        if (mark != std::string::npos && shown.size() == mark + 10) {
            auto [it, added] = temporaries_.try_emplace(shown, temporaries_.size() + 1);
            (void)added;
            shown = shown.substr(0, mark) + ".tmp#" + std::to_string(it->second);
        }
        return shown;
    }

    std::string folder_;
    std::map<int, std::string> open_;
    std::map<std::string, size_t> temporaries_;
};
