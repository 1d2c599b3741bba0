// Growable byte buffers: the whole PDF file, every page's contents and
// scratch text live in them. They double up to 64 KiB and then grow in
// 64 KiB steps, and always keep a NUL after the used bytes.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "FvoxPrivate.h"

namespace {

constexpr int32_t kInitialCapacity = 256;
// Below this size the capacity doubles; from here on it grows by this step. For example, 65536
// bytes needing 70000 becomes 131072.
constexpr int32_t kDoublingLimit = 0x10000;

// A stream with a wrong magic was freed or never made by us: touching its
// buffer could corrupt memory, so it is reported and left alone.
bool isSound(FvoxMemStream* stream) {
    // A null stream is refused without a report.
    if (!stream)
        return false;
    if (stream->magic == kFvoxMemStreamMagic)
        return true;
    const auto address = reinterpret_cast<uintptr_t>(stream);
    fvox_globalError(3, kFvoxTag, "Corrupted memory stream: 0x%lx (%lu)", address, address);
    return false;
}

// The needed size counts the trailing NUL. Returns true without reallocating when the capacity
// already suffices; on failure the stream keeps its old buffer and capacity.
bool grow(FvoxMemStream* stream, int64_t needed) {
    // The needed size is 64-bit, so that count + length + 1 cannot wrap before this check.
    if (needed > INT32_MAX) {
        fvox_globalError(1, kFvoxTag, "Memory stream would exceed %d bytes", INT32_MAX);
        return false;
    }
    // The first buffer is made on demand and set to an empty string, so the buffer always holds a
    // NUL after the used bytes.
    if (!stream->buffer) {
        stream->buffer = static_cast<char*>(std::malloc(kInitialCapacity));
        if (!stream->buffer) {
            fvox_reportAllocFailure();
            return false;
        }
        stream->capacity = kInitialCapacity;
        stream->count = 0;
        stream->buffer[0] = '\0';
    }
    int64_t capacity = stream->capacity;
    // For example, 256 bytes needing 1000 go to 512, then 1024.
    while (capacity < needed)
        capacity = capacity < kDoublingLimit ? capacity * 2 : capacity + kDoublingLimit;
    // Keeps the capacity within int32; because needed is at most INT32_MAX, the clamped value
    // still covers it.
    capacity = std::min<int64_t>(capacity, INT32_MAX);
    if (capacity == stream->capacity)
        return true;
    // realloc keeps the old contents; if it fails, the old buffer stays with the stream.
    char* bigger = static_cast<char*>(std::realloc(stream->buffer, static_cast<size_t>(capacity)));
    if (!bigger) {
        fvox_reportAllocFailure();
        return false;
    }
    stream->buffer = bigger;
    stream->capacity = static_cast<int32_t>(capacity);
    return true;
}

} // namespace

FvoxMemStream* fvox_openMemoryStream() {
    auto* stream = new (std::nothrow) FvoxMemStream;
    if (!stream) {
        fvox_reportAllocFailure();
        return nullptr;
    }
    // Allocates the initial 256-byte buffer at once, so a new stream starts with a buffer.
    if (!grow(stream, 1)) {
        delete stream;
        return nullptr;
    }
    return stream;
}

int fvox_writeToMemoryStream(FvoxMemStream* stream, const void* bytes, int length) {
    if (!isSound(stream))
        return -1;
    // A zero length with null bytes is accepted and only rewrites the NUL.
    if (length < 0 || (length > 0 && !bytes)) {
        fvox_globalError(1, kFvoxTag, "Invalid length %d for a memory stream write", length);
        return -1;
    }
    // The + 1 is room for the NUL written after the data.
    const int64_t needed = static_cast<int64_t>(stream->count) + length + 1;
    if (!stream->buffer || stream->capacity < needed) {
        if (!grow(stream, needed))
            return -1;
    }
    if (length > 0)
        std::memcpy(stream->buffer + stream->count, bytes, static_cast<size_t>(length));
    stream->count += length;
    // Keeps the used bytes readable as a C string.
    stream->buffer[stream->count] = '\0';
    return 0;
}

// Returns free space for at least length bytes plus the NUL; the caller fills it and then calls
// fvox_memoryStreamAdvance. Any later growth may move the buffer.
char* fvox_memoryStreamRoom(FvoxMemStream* stream, size_t length) {
    if (!isSound(stream))
        return nullptr;
    if (length > INT32_MAX)
        return nullptr;
    const int64_t needed = static_cast<int64_t>(stream->count) + static_cast<int64_t>(length) + 1;
    if ((!stream->buffer || stream->capacity < needed) && !grow(stream, needed))
        return nullptr;
    return stream->buffer + stream->count;
}

// Checks neither the stream nor the capacity: written must not exceed the length asked of
// fvox_memoryStreamRoom.
void fvox_memoryStreamAdvance(FvoxMemStream* stream, size_t written) {
    stream->count += static_cast<int32_t>(written);
    stream->buffer[stream->count] = '\0';
}

// Returns 1, the number of bytes written, on success.
int fvox_memPutc(int byte, FvoxMemStream* stream) {
    const char c = static_cast<char>(byte);
    return fvox_writeToMemoryStream(stream, &c, 1) == 0 ? 1 : -1;
}

int fvox_memPuts(const char* text, FvoxMemStream* stream) {
    // A null text writes nothing and counts as zero bytes.
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    // Lengths beyond int range cannot pass through the int-sized write.
    if (length > INT32_MAX)
        return -1;
    const int n = static_cast<int>(length);
    return fvox_writeToMemoryStream(stream, text, n) == 0 ? n : -1;
}

void fvox_resetMemoryStream(FvoxMemStream* stream) {
    if (!isSound(stream))
        return;
    // Keeps the capacity, so the buffer is reused.
    stream->count = 0;
    if (stream->buffer)
        stream->buffer[0] = '\0';
}

void fvox_getMemoryBuffer(FvoxMemStream* stream, char** buffer, int* count, int* capacity) {
    // Each out-pointer is optional; an unsound stream yields null and zeros.
    const bool sound = isSound(stream);
    if (buffer)
        *buffer = sound ? stream->buffer : nullptr;
    if (count)
        *count = sound ? stream->count : 0;
    if (capacity)
        *capacity = sound ? stream->capacity : 0;
}

void fvox_closeMemoryStream(FvoxMemStream* stream) {
    if (!stream || !isSound(stream))
        return;
    std::free(stream->buffer);
    stream->magic = 0;
    delete stream;
}

int fvox_checkMemoryStream(const char* tag, FvoxMemStream* stream) {
    // Unlike isSound, a null stream passes here; a bad magic dumps the stream's fields and returns
    // -1.
    if (!stream || stream->magic == kFvoxMemStreamMagic)
        return 0;
    fvox_globalError(3, tag, "stream=%lu, magic= %lu, buffer= %lu, count= %d, bufSize=%d",
                     reinterpret_cast<uintptr_t>(stream), stream->magic,
                     reinterpret_cast<uintptr_t>(stream->buffer), stream->count, stream->capacity);
    return -1;
}

int fvox_writeBytesToFile(const char* bytes, size_t count, const std::string& fileName,
                          std::string& failure) {
    // The name "-" means standard output.
    if (fileName == "-") {
        // Standard output stays open for whoever writes after us.
        const bool written = std::fwrite(bytes, 1, count, stdout) == count;
        // The flush is checked as well, because buffered data may only fail to reach the output
        // there.
        if (std::fflush(stdout) != 0 || !written) {
            failure =
                fvox_format("Cannot write output file: %s (%s)", fileName, std::strerror(errno));
            return -1;
        }
        return 0;
    }
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file) {
        failure = fvox_format("Cannot open output file: %s", fileName);
        return -1;
    }
    // A count of zero skips fwrite but still creates an empty file.
    const bool written = count == 0 || std::fwrite(bytes, 1, count, file) == count;
    // errno from the write is saved before fclose can change it.
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        failure = fvox_format("Cannot write output file: %s (%s)", fileName,
                              std::strerror(written ? errno : writeErrno));
        return -1;
    }
    return 0;
}

int fvox_saveMemoryStreamToFile(FvoxMemStream* stream, const char* fileName) {
    if (!isSound(stream))
        return -1;
    std::string failure;
    if (fvox_writeBytesToFile(stream->buffer, static_cast<size_t>(stream->count),
                              fileName ? fileName : "", failure) != 0) {
        fvox_globalError(1, kFvoxTag, "%s", failure);
        return -1;
    }
    return 0;
}
