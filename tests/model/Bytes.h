#pragma once
// Builds the bytes of a stream field by field, so that a test shows the
// file format it expects; and a stream that stops accepting writes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Streams.h"

// The same bytes offered only by Read, as a file offers them: what a reader
// takes in place from memory it must read the same way from here.
class CopyingStream : public MemoryStream {
public:
    using MemoryStream::MemoryStream;
    const unsigned char* ReadInPlace(int64_t) override { return nullptr; }
};

class Bytes {
public:
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& u8(uint8_t v) { return raw(&v, 1); }
    Bytes& chars(std::string_view s) { return raw(s.data(), s.size()); }
    // A string field: its length with the NUL, the text, the NUL.
    Bytes& str(std::string_view s) {
        i32(static_cast<int32_t>(s.size()) + 1);
        chars(s);
        return u8(0);
    }
    Bytes& append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    // The head of a list block up to its first record.
    Bytes& listHead(std::string_view typeName, int32_t version, int32_t count, int32_t reserved = 0,
                    uint8_t sorted = 0) {
        chars("QSort by A.Wobrak  ").u8(0);
        str(typeName);
        return i32(version).i32(count).i32(reserved).u8(sorted);
    }

    MemoryStream stream() const { return MemoryStream(data); }
    CopyingStream copyingStream() const { return CopyingStream(data); }

    std::vector<unsigned char> data;

private:
    // The fields are little-endian; so is every machine this runs on.
    Bytes& raw(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
};

// Accepts the first `limit` bytes, then refuses every write; counts the
// writes tried after that.
class FullStream : public MemoryStream {
public:
    explicit FullStream(int64_t limit) : limit_(limit) {}
    int64_t Write(const void* buffer, int64_t count) override {
        const int64_t room = std::max<int64_t>(0, limit_ - Size());
        if (room == 0)
            ++refusedWrites;
        return MemoryStream::Write(buffer, std::min(count, room));
    }
    int refusedWrites = 0;

private:
    int64_t limit_;
};
