#pragma once
// Binary streams as the model's file formats use them. Read and Write
// transfer what they can and return the count (never throwing at the end of
// the data); ReadBuffer and WriteBuffer insist on the full count and throw
// ReadError / WriteError otherwise.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Exceptions.h"

enum class SeekOrigin { Beginning, Current, End };

// Copies a few bytes without calling the C library. On some processors its
// copy routine leaves the wide vector registers in a state that slows the
// floating-point code after it several times over, and exports copy short
// pieces a hundred thousand times. Longer copies go to the library.
//
// Inline, so that a piece of a known length becomes a few moves. The empty
// asm statements keep the compiler from turning the loops back into calls
// of the library.
inline void CopyFewBytes(void* to, const void* from, size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (count > 512) {
        std::memcpy(out, in, count);
        return;
    }
    auto move = [](unsigned char* at, const unsigned char* source, auto word) {
        __builtin_memcpy(&word, source, sizeof word);
        asm("" : "+r"(word));
        __builtin_memcpy(at, &word, sizeof word);
    };
    if (count >= 8) {
        // Whole words, the last one overlapping the one before.
        const size_t last = count - 8;
        for (size_t at = 0; at < last; at += 8)
            move(out + at, in + at, uint64_t{});
        move(out + last, in + last, uint64_t{});
    } else if (count >= 4) {
        move(out, in, uint32_t{});
        move(out + count - 4, in + count - 4, uint32_t{});
    } else if (count > 0) {
        // 1 to 3 bytes: first, middle and last cover them all.
        out[0] = in[0];
        out[count / 2] = in[count / 2];
        out[count - 1] = in[count - 1];
    }
}

// The length of a C string, by the same reasoning.
inline size_t CountChars(const char* text) {
    size_t n = 0;
    while (text[n] != 0) {
        ++n;
        asm("" : "+r"(n));
    }
    return n;
}

class Stream {
public:
    virtual ~Stream() = default;
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
    virtual int64_t Size() = 0;

    // A place for the next count bytes in the stream's own write buffer,
    // for a record packed there in place and then taken over by
    // CommitRoom(count): short records are not packed twice. Null when the
    // stream has no such buffer or no room in it; the record then goes
    // through Write.
    virtual unsigned char* WriteRoom(size_t /*count*/) { return nullptr; }
    virtual void CommitRoom(size_t /*count*/) {}

    int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(int64_t position) { Seek(position, SeekOrigin::Beginning); }
    // Bytes between the position and the end.
    int64_t Remaining();

    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);

    // The next count bytes where the stream holds them in memory already,
    // with the position moved past them: a list of hundreds of thousands
    // of records is read from there without copying it first. Null, with
    // the position unchanged, where the stream has no such memory or fewer
    // than count bytes remain; Read then does the same work.
    virtual const unsigned char* ReadInPlace(int64_t count) {
        (void)count;
        return nullptr;
    }
};

// A file on disk. Writes go through a buffer; Flush hands them to the system
// and Sync makes the system put them on the disk. Both report failure.
class FileStream : public Stream {
public:
    enum class Mode {
        Create,    // create or truncate, read and write
        CreateNew, // create a file that does not exist yet, read and write
        OpenRead,  // existing file, read only
        OpenReadWrite,
    };
    // Throws FileCreateError / FileOpenError.
    FileStream(const std::string& fileName, Mode mode);
    ~FileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t Size() override;
    unsigned char* WriteRoom(size_t count) override;
    void CommitRoom(size_t count) override { writeUsed_ += count; }

    bool Flush();
    bool Sync();
    // Flushes and closes; false when anything written was lost.
    bool Close();
    const std::string& FileName() const { return fileName_; }

private:
    bool fillReadBuffer();
    void dropReadBuffer();

    std::string fileName_;
    int fd_ = -1;
    bool failed_ = false;                          // a buffered write could not be written
    std::unique_ptr<unsigned char[]> writeBuffer_; // allocated by the first write
    size_t writeUsed_ = 0;
    std::vector<unsigned char> readBuffer_;
    size_t readPos_ = 0;
};

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> data) : data_(std::move(data)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    const unsigned char* ReadInPlace(int64_t count) override;

    void SetSize(int64_t size);
    void Clear();
    const std::vector<unsigned char>& Data() const { return data_; }
    std::string ToString() const { return std::string(data_.begin(), data_.end()); }
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

private:
    std::vector<unsigned char> data_;
    int64_t position_ = 0;
};

// A whole file read into memory at once and read from there: formats that
// check each length against what is left ask no system call per field.
// Unlike MemoryStream::LoadFromFile it clears no memory before the file's
// bytes arrive, which counts for files of megabytes. Read-only: Write
// transfers nothing.
class FileContentsStream : public Stream {
public:
    // Throws FileOpenError, or ReadError when the file cannot be read whole.
    explicit FileContentsStream(const std::string& fileName);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t Size() override { return size_; }
    const unsigned char* ReadInPlace(int64_t count) override;

private:
    std::unique_ptr<unsigned char[]> data_;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

// A field's bytes in little-endian order at a place in a buffer, for records
// that are packed into one buffer and moved with a single Read or Write.
template <class T> void PutLittleEndian(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(at, at + sizeof(T));
}
template <class T> T GetLittleEndian(const unsigned char* at) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, at, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Little-endian fields. Each returns whether the whole field was transferred.
bool WriteInt32(Stream& s, int32_t value);
bool ReadInt32(Stream& s, int32_t& value);
bool WriteByte(Stream& s, uint8_t value);
bool ReadByte(Stream& s, uint8_t& value);
// A raw IEEE double, 8 bytes little-endian.
bool WriteDouble(Stream& s, double value);
bool ReadDouble(Stream& s, double& value);
