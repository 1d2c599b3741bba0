/*
 * Implements the stream classes over a POSIX file descriptor and over bytes held in memory, plus
 * the little-endian field helpers. FileStream keeps a read buffer and a write buffer, but never
 * lets both hold data at once. Read flushes pending writes first, Write gives back unread buffered
 * bytes, and WriteRoom refuses while any are buffered. Because of this, the descriptor's offset
 * always equals the logical position plus whatever is still unread. MemoryStream and
 * FileContentsStream share the helpers in the anonymous namespace for Read, ReadInPlace and Seek.
 */
#include "Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The size of both FileStream buffers, and also the threshold at which reads and writes skip the
// buffer and go straight to the system.
constexpr size_t kBufferSize = 64 * 1024;

// Reading, in-place reading and seeking over bytes held in memory, for the
// two streams that hold them.
int64_t readHeld(const unsigned char* data, int64_t size, int64_t& position, void* buffer,
                 int64_t count) {
    // The position may lie past the end, since seekHeld accepts any non-negative target; such
    // reads return 0. Example: size 10, position 7, count 5 copies 3 bytes.
    if (count <= 0 || position >= size)
        return 0;
    const int64_t n = std::min(count, size - position);
    std::memcpy(buffer, data + position, static_cast<size_t>(n));
    position += n;
    return n;
}

const unsigned char* takeHeld(const unsigned char* data, int64_t size, int64_t& position,
                              int64_t count) {
    // All or nothing, unlike readHeld: if fewer than count bytes remain, the result is null and
    // the position stays put. The test is written as size - position rather than position + count
    // so that it cannot overflow.
    if (count <= 0 || position >= size || count > size - position)
        return nullptr;
    const unsigned char* at = data + position;
    position += count;
    return at;
}

int64_t seekHeld(int64_t size, int64_t& position, int64_t offset, SeekOrigin origin) {
    const int64_t base = origin == SeekOrigin::Beginning ? 0
                         : origin == SeekOrigin::Current ? position
                                                         : size;
    // A negative target leaves the position unchanged and returns it. Targets past the end are
    // kept. Example: End with offset -4 on size 10 gives 6.
    if (base + offset >= 0)
        position = base + offset;
    return position;
}

} // namespace

int64_t Stream::Remaining() {
    // Clamped to 0 because Seek can leave the position beyond the end.
    int64_t left = Size() - Position();
    return left < 0 ? 0 : left;
}

void Stream::ReadBuffer(void* buffer, int64_t count) {
    // A short read still moves the position by the bytes it did get before ReadError is thrown.
    if (count != 0 && Read(buffer, count) != count)
        throw ReadError();
}

void Stream::WriteBuffer(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw WriteError();
}

// --- FileStream --------------------------------------------------------------

FileStream::FileStream(const std::string& fileName, Mode mode) : fileName_(fileName) {
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process executes. The
    // 0666 permissions apply only when the file is created, and the umask reduces them.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Create:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case Mode::CreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    case Mode::OpenRead:
        flags |= O_RDONLY;
        break;
    case Mode::OpenReadWrite:
        flags |= O_RDWR;
        break;
    }
    // The open is retried when a signal interrupts it.
    do {
        fd_ = ::open(fileName.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        if (mode == Mode::Create || mode == Mode::CreateNew)
            throw FileCreateError(fileName);
        throw FileOpenError(fileName);
    }
    struct stat st {};
    // Opening a directory read-only succeeds on POSIX, so it is rejected here. If fstat itself
    // fails, the stream is kept.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw FileOpenError(fileName);
    }
}

FileStream::~FileStream() {
    Close();
}

bool FileStream::Flush() {
    if (fd_ < 0)
        return false;
    size_t done = 0;
    // Loops because write may accept only part of the buffer. On failure the pending bytes are
    // dropped and failed_ is set. That flag persists: later Flush and Close calls report false,
    // and Write refuses.
    while (done < writeUsed_) {
        ssize_t n = ::write(fd_, writeBuffer_.get() + done, writeUsed_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            writeUsed_ = 0;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    writeUsed_ = 0;
    return !failed_;
}

bool FileStream::Sync() {
    if (!Flush())
        return false;
    // fsync is only reached after the buffered bytes have been handed to the system.
    return ::fsync(fd_) == 0;
}

bool FileStream::Close() {
    // A second Close only reports whether anything failed before. The destructor ignores the
    // result, so callers who need to know must call Close themselves.
    if (fd_ < 0)
        return !failed_;
    bool ok = Flush();
    if (::close(fd_) != 0)
        ok = false;
    fd_ = -1;
    return ok && !failed_;
}

void FileStream::dropReadBuffer() {
    // The file position is ahead of the logical position by what is still
    // buffered; give that back before writing or seeking.
    if (readPos_ < readBuffer_.size())
        ::lseek(fd_, -static_cast<off_t>(readBuffer_.size() - readPos_), SEEK_CUR);
    readBuffer_.clear();
    readPos_ = 0;
}

bool FileStream::fillReadBuffer() {
    readBuffer_.resize(kBufferSize);
    readPos_ = 0;
    for (;;) {
        ssize_t n = ::read(fd_, readBuffer_.data(), kBufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and read errors both leave an empty buffer. That keeps readPos_ >= size, so
        // Read stops.
        if (n <= 0) {
            readBuffer_.clear();
            return false;
        }
        readBuffer_.resize(static_cast<size_t>(n));
        return true;
    }
}

int64_t FileStream::Read(void* buffer, int64_t count) {
    if (fd_ < 0 || count <= 0)
        return 0;
    // Flushing first means reads see bytes just written, and the descriptor sits at the logical
    // position.
    if (writeUsed_ != 0 && !Flush())
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        if (readPos_ >= readBuffer_.size()) {
            // Large reads bypass the buffer.
            if (count - done >= static_cast<int64_t>(kBufferSize)) {
                ssize_t n = ::read(fd_, out + done, static_cast<size_t>(count - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += n;
                continue;
            }
            if (!fillReadBuffer())
                break;
        }
        size_t take =
            std::min<size_t>(readBuffer_.size() - readPos_, static_cast<size_t>(count - done));
        std::memcpy(out + done, readBuffer_.data() + readPos_, take);
        readPos_ += take;
        done += static_cast<int64_t>(take);
    }
    return done;
}

int64_t FileStream::Write(const void* buffer, int64_t count) {
    if (fd_ < 0 || count <= 0 || failed_)
        return 0;
    // Moves the descriptor back to the logical position so the bytes land where a reader of this
    // stream expects them.
    if (!readBuffer_.empty())
        dropReadBuffer();
    const auto* in = static_cast<const unsigned char*>(buffer);
    // Exports write a great many records of a few bytes each: those are
    // copied straight into a buffer of fixed size.
    if (static_cast<size_t>(count) > kBufferSize - writeUsed_) {
        if (!Flush())
            return 0;
        if (static_cast<size_t>(count) >= kBufferSize) {
            int64_t done = 0;
            while (done < count) {
                ssize_t n = ::write(fd_, in + done, static_cast<size_t>(count - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    failed_ = true;
                    break;
                }
                done += n;
            }
            return done;
        }
    }
    if (!writeBuffer_)
        writeBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
    CopyFewBytes(writeBuffer_.get() + writeUsed_, in, static_cast<size_t>(count));
    writeUsed_ += static_cast<size_t>(count);
    return count;
}

unsigned char* FileStream::WriteRoom(size_t count) {
    // CommitRoom only adds count to writeUsed_. The caller must therefore commit before any other
    // write, and never commit more than was asked for here.
    if (fd_ < 0 || failed_ || !readBuffer_.empty() || count > kBufferSize)
        return nullptr;
    if (count > kBufferSize - writeUsed_ && !Flush())
        return nullptr;
    if (!writeBuffer_)
        writeBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
    return writeBuffer_.get() + writeUsed_;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
    if (fd_ < 0)
        return 0;
    // A failed flush is not reported here; failed_ keeps it for Close.
    if (writeUsed_ != 0)
        Flush();
    // The system's offset runs ahead of ours by what is still buffered.
    off_t filePos = ::lseek(fd_, 0, SEEK_CUR);
    // Example: after a 65536-byte fill, the file offset is 65536. With readPos_ at 100, the
    // logical position is 100.
    int64_t logical = filePos - static_cast<off_t>(readBuffer_.size() - readPos_);
    // Position queries return early and keep the read buffer, so calling Position costs only one
    // lseek.
    if (origin == SeekOrigin::Current && offset == 0)
        return logical;
    int64_t base = origin == SeekOrigin::Beginning ? 0
                   : origin == SeekOrigin::Current ? logical
                                                   : Size();
    int64_t target = base + offset;
    if (target < 0)
        return logical;
    // A real move discards the buffered bytes, because the next read must start at the target.
    readBuffer_.clear();
    readPos_ = 0;
    off_t r = ::lseek(fd_, target, SEEK_SET);
    return r < 0 ? logical : r;
}

int64_t FileStream::Size() {
    if (fd_ < 0)
        return 0;
    // Flushed first so that bytes still buffered count in the reported size.
    if (writeUsed_ != 0)
        Flush();
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

// --- MemoryStream ------------------------------------------------------------

int64_t MemoryStream::Read(void* buffer, int64_t count) {
    return readHeld(data_.data(), Size(), position_, buffer, count);
}

const unsigned char* MemoryStream::ReadInPlace(int64_t count) {
    return takeHeld(data_.data(), Size(), position_, count);
}

int64_t MemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0)
        return 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    // When the position lies past the end, resize zero-fills the gap. Example: size 4, position 8,
    // writing 2 bytes gives size 10 with bytes 4 to 7 set to zero.
    if (position_ == Size()) {
        // Appending, the usual case: no zero-filling first.
        data_.insert(data_.end(), in, in + count);
    } else {
        if (position_ + count > Size())
            data_.resize(static_cast<size_t>(position_ + count));
        std::memcpy(data_.data() + position_, in, static_cast<size_t>(count));
    }
    position_ += count;
    return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    return seekHeld(Size(), position_, offset, origin);
}

void MemoryStream::SetSize(int64_t size) {
    // A negative size counts as 0, and the position is pulled back to the new end.
    data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    if (position_ > Size())
        position_ = Size();
}

void MemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void MemoryStream::LoadFromFile(const std::string& fileName) {
    FileStream file(fileName, FileStream::Mode::OpenRead);
    std::vector<unsigned char> bytes(static_cast<size_t>(file.Size()));
    file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Assigned only after ReadBuffer succeeds, so a throw leaves the old contents and position
    // intact.
    data_ = std::move(bytes);
    position_ = 0;
}

void MemoryStream::SaveToFile(const std::string& fileName) const {
    FileStream file(fileName, FileStream::Mode::Create);
    file.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
    // Checked here because the destructor would ignore a buffered write that was lost.
    if (!file.Close())
        throw WriteError();
}

// --- FileContentsStream -----------------------------------------------------

FileContentsStream::FileContentsStream(const std::string& fileName) {
    FileStream file(fileName, FileStream::Mode::OpenRead);
    // The size is taken once. ReadBuffer throws if the file yields fewer bytes.
    size_ = file.Size();
    data_ = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(size_));
    file.ReadBuffer(data_.get(), size_);
}

int64_t FileContentsStream::Read(void* buffer, int64_t count) {
    return readHeld(data_.get(), size_, position_, buffer, count);
}

int64_t FileContentsStream::Seek(int64_t offset, SeekOrigin origin) {
    return seekHeld(size_, position_, offset, origin);
}

const unsigned char* FileContentsStream::ReadInPlace(int64_t count) {
    return takeHeld(data_.get(), size_, position_, count);
}

// --- little-endian fields ---------------------------------------------------

namespace {

template <typename T> bool writeField(Stream& s, T value) {
    unsigned char bytes[sizeof(T)];
    // Byte order is fixed regardless of the host's byte order.
    PutLittleEndian(bytes, value);
    return s.Write(bytes, sizeof(T)) == static_cast<int64_t>(sizeof(T));
}

template <typename T> bool readField(Stream& s, T& value) {
    unsigned char bytes[sizeof(T)];
    // On a short read the value is untouched, but the stream's position has still moved.
    if (s.Read(bytes, sizeof(T)) != static_cast<int64_t>(sizeof(T)))
        return false;
    value = GetLittleEndian<T>(bytes);
    return true;
}

} // namespace

bool WriteInt32(Stream& s, int32_t value) {
    return writeField(s, value);
}
bool ReadInt32(Stream& s, int32_t& value) {
    return readField(s, value);
}
bool WriteByte(Stream& s, uint8_t value) {
    return writeField(s, value);
}
bool ReadByte(Stream& s, uint8_t& value) {
    return readField(s, value);
}
bool WriteDouble(Stream& s, double value) {
    return writeField(s, value);
}
bool ReadDouble(Stream& s, double& value) {
    return readField(s, value);
}
