#include "FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "Eventfile.h"

namespace {

constexpr char kTemporaryMark[] = ".tmp";
constexpr size_t kTemporaryLetters = 6;
// How many temporary names are tried before giving up: only another save
// racing for the same names could take them all.
constexpr int kNameAttempts = 100;
// The most links followed from one name, as the system itself does.
constexpr int kMaxLinkHops = 40;

AnsiString because(std::string_view what, int error) {
    return Utf8ToAnsi(what) + ": " + Utf8ToAnsi(std::strerror(error));
}

FileReplaceResult failed(AnsiString message) {
    FileReplaceResult r;
    r.Message = std::move(message);
    return r;
}

// Everything up to and including the last "/", or "" in the working folder.
std::string folderPrefix(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& fileName) {
    return fileName.substr(folderPrefix(fileName).size());
}

// Follows the name while it is a symbolic link: a save writes what the
// link points to, as text editors do, and leaves the link in place. A
// dangling link gives the name it points to, which the save then creates.
bool followLinks(const std::string& fileName, std::string& target, int& error) {
    target = fileName;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), to, sizeof to);
        if (n < 0) {
            error = errno;
            return false;
        }
        if (static_cast<size_t>(n) == sizeof to) {
            error = ENAMETOOLONG;
            return false;
        }
        const std::string next(to, static_cast<size_t>(n));
        target = !next.empty() && next.front() == '/' ? next : folderPrefix(target) + next;
    }
    error = ELOOP;
    return false;
}

std::string randomLetters() {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 engine{std::random_device{}()};
    // A forked process carries the same engine on: its id keeps the names
    // apart, and a taken name is only tried again anyway.
    uint64_t bits = engine() ^ (static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull);
    std::string letters(kTemporaryLetters, ' ');
    for (char& c : letters) {
        c = kAlphabet[bits % (sizeof kAlphabet - 1)];
        bits /= sizeof kAlphabet - 1;
    }
    return letters;
}

std::string temporaryName(const std::string& target) {
    return target + kTemporaryMark + randomLetters();
}

// Temporary files of an earlier save of target that never finished. One
// that cannot be removed changes nothing for this save (its own names are
// new), and the next save tries again.
void removeLeftovers(const std::string& target, FileCalls& calls) {
    const std::string prefix = folderPrefix(target);
    const std::string base = baseNameOf(target);
    DIR* folder = ::opendir(prefix.empty() ? "." : prefix.c_str());
    if (!folder)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(folder)) {
        if (IsTemporaryFileOf(entry->d_name, base))
            leftovers.push_back(prefix + entry->d_name);
    }
    ::closedir(folder);
    for (const std::string& leftover : leftovers)
        calls.Unlink(leftover.c_str());
}

// A new, empty temporary file beside target, open for writing; -1 with the
// reason in error when none can be made.
int createTemporary(const std::string& target, mode_t mode, std::string& name, int& error,
                    FileCalls& calls) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(target);
        const int fd = calls.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// 0, or the reason the bytes did not all reach fd.
int writeAll(int fd, const unsigned char* data, size_t size, FileCalls& calls) {
    while (size > 0) {
        const ssize_t n = calls.Write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// The new file's contents on their way into the temporary file, through a
// buffer that stays in the processor's cache: an event of megabytes needs
// no second copy of itself in memory. The many short fields are copied into
// the buffer; runs of records as long as a quarter of it go to the file
// directly. After the first failure nothing more is written and Error
// gives the reason.
class TemporaryFileStream final : public Stream {
public:
    TemporaryFileStream(int fd, FileCalls& calls)
        : fd_(fd), calls_(calls),
          buffer_(std::make_unique_for_overwrite<unsigned char[]>(kBufferSize)) {}

    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* data, int64_t count) override {
        if (error_ || count <= 0)
            return 0;
        const auto* bytes = static_cast<const unsigned char*>(data);
        const auto n = static_cast<size_t>(count);
        if (n > kBufferSize - used_ || n >= kDirectSize) {
            if (!Flush())
                return 0;
            if (n >= kDirectSize) {
                if ((error_ = writeAll(fd_, bytes, n, calls_)) != 0)
                    return 0;
                written_ += count;
                return count;
            }
        }
        CopyFewBytes(buffer_.get() + used_, bytes, n);
        used_ += n;
        written_ += count;
        return count;
    }
    // Only the position can be asked for: the file is written front to back.
    int64_t Seek(int64_t, SeekOrigin) override { return written_; }
    int64_t Size() override { return written_; }

    bool Flush() {
        if (!error_ && used_ != 0)
            error_ = writeAll(fd_, buffer_.get(), used_, calls_);
        used_ = 0;
        return error_ == 0;
    }
    int Error() const { return error_; }

private:
    static constexpr size_t kBufferSize = size_t(256) << 10;
    static constexpr size_t kDirectSize = kBufferSize / 4;

    int fd_;
    FileCalls& calls_;
    std::unique_ptr<unsigned char[]> buffer_;
    size_t used_ = 0;
    int64_t written_ = 0;
    int error_ = 0;
};

// Syncs and closes fd; 0, or the reason of the first failure. A file is
// safe only once its bytes are on the disk, before any rename shows it.
int syncAndClose(int fd, int error, FileCalls& calls) {
    if (!error && calls.Fsync(fd) != 0)
        error = errno;
    if (calls.Close(fd) != 0 && !error)
        error = errno;
    return error;
}

// The previous file under a new temporary name: a second name for the same
// file where the file system has hard links. 0 or the reason.
int linkTemporary(const std::string& target, std::string& name, FileCalls& calls) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(target);
        if (calls.Link(target.c_str(), name.c_str()) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// The previous file copied to a new temporary name and synced, for file
// systems without hard links (FAT and exFAT, as on USB sticks). 0 or the
// reason; nothing is left behind on failure.
int copyTemporary(const std::string& target, mode_t mode, std::string& name, FileCalls& calls) {
    const int from = calls.Open(target.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (from < 0)
        return errno;
    int error = 0;
    const int to = createTemporary(target, 0600, name, error, calls);
    if (to < 0) {
        calls.Close(from);
        return error;
    }
    calls.Fchmod(to, mode); // as for the new file, see ReplaceFile
    std::vector<unsigned char> buffer(size_t(1) << 20);
    while (!error) {
        const ssize_t n = calls.Read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else
            error = writeAll(to, buffer.data(), static_cast<size_t>(n), calls);
    }
    calls.Close(from); // only read: nothing to lose
    error = syncAndClose(to, error, calls);
    if (error)
        calls.Unlink(name.c_str());
    return error;
}

// Makes the previous file the backup without a moment in which neither the
// old backup nor the new one exists: the new one comes under a temporary
// name and is renamed over the old one. 0 or the reason.
int keepAsBackup(const std::string& target, const std::string& backup, mode_t mode,
                 FileCalls& calls) {
    std::string temporary;
    if (linkTemporary(target, temporary, calls) != 0) {
        // Whatever stopped the link (mostly a file system without hard
        // links), a copy may still work; if not, its reason is the one
        // that counts.
        if (const int error = copyTemporary(target, mode, temporary, calls))
            return error;
    }
    if (calls.Rename(temporary.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        calls.Unlink(temporary.c_str());
        return error;
    }
    return 0;
}

// Whether name is another name of the file st describes. A save stopped
// between making the backup and renaming the new file leaves the backup
// as a second name of the current file; a rename from one name of a file
// to another does nothing at all, and would leave its temporary name.
bool isSameFile(const std::string& name, const struct stat& st) {
    struct stat other {};
    return ::stat(name.c_str(), &other) == 0 && other.st_dev == st.st_dev &&
           other.st_ino == st.st_ino;
}

// The folder's entries (the renames) reach the disk too. 0 or the reason.
int syncFolder(const std::string& target, FileCalls& calls) {
    const std::string prefix = folderPrefix(target);
    const int fd =
        calls.Open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int error = 0;
    // Some network and FUSE file systems cannot sync a folder at all and
    // say so with EINVAL: there is nothing more to do there.
    if (calls.Fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    calls.Close(fd); // only read: nothing to lose
    return error;
}

} // namespace

bool IsTemporaryFileOf(const std::string& entry, const std::string& baseName) {
    const size_t markEnd = baseName.size() + sizeof kTemporaryMark - 1;
    if (entry.size() < markEnd || entry.size() > markEnd + kTemporaryLetters ||
        entry.compare(0, baseName.size(), baseName) != 0 ||
        entry.compare(baseName.size(), sizeof kTemporaryMark - 1, kTemporaryMark) != 0)
        return false;
    return std::all_of(
        entry.begin() + static_cast<std::ptrdiff_t>(markEnd), entry.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
}

FileReplaceResult ReplaceFile(const std::string& fileName,
                              const std::function<bool(Stream&)>& write, FileCalls& calls) {
    std::string target;
    int error = 0;
    if (!followLinks(fileName, target, error))
        return failed(because("Die Verknüpfung führt zu keiner Datei", error));
    struct stat previous {};
    const bool exists = ::stat(target.c_str(), &previous) == 0;
    if (exists && !S_ISREG(previous.st_mode))
        return failed(Utf8ToAnsi("Unter diesem Namen steht keine gewöhnliche Datei."));
    const mode_t mode = exists ? previous.st_mode & 07777 : 0666;

    removeLeftovers(target, calls);

    // Until it has the previous file's permissions the new one is readable
    // by its owner only: an event kept private stays so at every moment.
    std::string temporary;
    const int fd = createTemporary(target, exists ? 0600 : 0666, temporary, error, calls);
    if (fd < 0)
        return failed(because("Im Ordner kann keine Datei angelegt werden", error));
    // File systems without permissions (FAT) refuse this; the save is no
    // less safe for it.
    if (exists)
        calls.Fchmod(fd, mode);
    bool complete = false;
    try {
        TemporaryFileStream stream(fd, calls);
        complete = write(stream);
        complete = stream.Flush() && complete;
        error = stream.Error();
    } catch (...) {
        calls.Close(fd);
        calls.Unlink(temporary.c_str());
        throw;
    }
    error = syncAndClose(fd, error, calls);
    if (error || !complete) {
        calls.Unlink(temporary.c_str());
        if (!error)
            return {}; // the contents were incomplete: the caller says why
        return failed(because(
            "Die Daten konnten nicht vollständig auf den Datenträger geschrieben werden", error));
    }

    FileReplaceResult r;
    const std::string backup = BackupFileName(target);
    if (exists && backup != target && !isSameFile(backup, previous)) {
        if (const int backupError = keepAsBackup(target, backup, mode, calls))
            r.Message = because("Die Sicherungskopie " + backup + " konnte nicht angelegt werden",
                                backupError) +
                        Utf8ToAnsi("\nDie Datei selbst wurde gespeichert.");
    }

    if (calls.Rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        calls.Unlink(temporary.c_str());
        return failed(because("Die neue Datei konnte nicht an ihren Platz gebracht werden", error));
    }
    if ((error = syncFolder(target, calls)) != 0) {
        // The new file stands in its place, but whether it stays there
        // after a power cut is unknown: no success to count on.
        AnsiString warning = std::move(r.Message);
        r = failed(
            because("Der Ordner konnte nicht auf den Datenträger geschrieben werden, die neue "
                    "Fassung ist vielleicht nicht sicher gespeichert",
                    error));
        if (!warning.empty())
            r.Message += "\n" + warning;
        return r;
    }
    r.Ok = true;
    return r;
}
