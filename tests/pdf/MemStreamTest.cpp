/*
 * Tests the growable memory stream: how its capacity grows, that its contents stay NUL-terminated
 * through appends and resets, that a stream with a wrong magic is reported and left alone, and how
 * saving to a file, to a missing folder, to a full device or to standard output succeeds or is
 * reported. Each test opens a stream, writes through the fvox_ calls, reads the buffer back with
 * fvox_getMemoryBuffer and closes the stream. Reports land in the recorder that PdfTest installs
 * globally.
 */
#include <cstring>

#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

using MemStreamTest = PdfTest;

// Only the capacity is wanted, so the buffer and count outputs are passed as nullptr, which
// fvox_getMemoryBuffer must accept.
int capacityOf(FvoxMemStream* stream) {
    int capacity = 0;
    fvox_getMemoryBuffer(stream, nullptr, nullptr, &capacity);
    return capacity;
}

} // namespace

// Capacity after appending n bytes to what the stream holds: doubling from
// 256 up to 64 KiB, then 64 KiB steps, always with room for the NUL.
TEST_F(MemStreamTest, GrowthPolicy) {
    struct Step {
        int append;
        int capacity;
    };
    // Worked numbers: 1 byte fits 256; 255 bytes plus the NUL still fit 256; the 256th byte needs
    // 257, so capacity doubles to 512.
    const Step fresh1[] = {{1, 256}, {254, 256}, {1, 512}};
    // A single write of 300 bytes jumps straight from 256 to 512.
    const Step fresh300[] = {{300, 512}};
    // 65535 bytes plus the NUL fill 65536. One more byte adds a 64 KiB step to 131072, and after
    // 131072 bytes the next step gives 196608.
    const Step large[] = {{65535, 65536}, {1, 131072}, {65535, 131072}, {1, 196608}};
    // Each sequence starts from a fresh stream, so capacities from one sequence never carry into
    // the next.
    for (auto steps : {std::span<const Step>(fresh1), std::span<const Step>(fresh300),
                       std::span<const Step>(large)}) {
        FvoxMemStream* stream = fvox_openMemoryStream();
        EXPECT_EQ(capacityOf(stream), 256);
        int total = 0;
        for (const Step& step : steps) {
            std::string bytes(static_cast<size_t>(step.append), 'x');
            ASSERT_EQ(fvox_writeToMemoryStream(stream, bytes.data(), step.append), 0);
            total += step.append;
            EXPECT_EQ(capacityOf(stream), step.capacity) << "after " << total << " bytes";
        }
        char* buffer = nullptr;
        int count = 0;
        fvox_getMemoryBuffer(stream, &buffer, &count, nullptr);
        EXPECT_EQ(count, total);
        // The byte just past the count must be the terminating NUL.
        EXPECT_EQ(buffer[count], '\0');
        fvox_closeMemoryStream(stream);
    }
}

TEST_F(MemStreamTest, AppendsAndResetsKeepATerminatedString) {
    FvoxMemStream* stream = fvox_openMemoryStream();
    EXPECT_EQ(fvox_memPuts("BT\n", stream), 3);
    EXPECT_EQ(fvox_memPutc('E', stream), 1);
    // Length 3 writes the embedded NUL and the 'x' too, which is why the check below builds the
    // string with an explicit size.
    EXPECT_EQ(fvox_writeToMemoryStream(stream, "T\0x", 3), 0);
    char* buffer = nullptr;
    int count = 0;
    fvox_getMemoryBuffer(stream, &buffer, &count, nullptr);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), std::string("BT\nET\0x", 7));
    // Reset empties the stream but keeps a valid buffer, so it still reads as an empty C string.
    fvox_resetMemoryStream(stream);
    fvox_getMemoryBuffer(stream, &buffer, &count, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_STREQ(buffer, "");
    // A negative length is refused with -1 and a level 1 report.
    EXPECT_EQ(fvox_writeToMemoryStream(stream, "x", -1), -1);
    EXPECT_TRUE(hasReport(1, "Invalid length -1 for a memory stream write"));
    fvox_closeMemoryStream(stream);
    // Closing a null stream must not crash.
    fvox_closeMemoryStream(nullptr);
}

// A stream whose magic is wrong is reported and never touched: writing
// through its buffer could corrupt memory.
TEST_F(MemStreamTest, CorruptedStreamIsReportedAndLeftAlone) {
    FvoxMemStream* stream = fvox_openMemoryStream();
    stream->magic = 0x12345678;
    const auto address = reinterpret_cast<uintptr_t>(stream);
    // The report names the stream's address twice, in hex and in decimal.
    const std::string message =
        fvox_format("Corrupted memory stream: 0x%lx (%lu)", address, address);

    // Write, reset and close each refuse the stream and each add one level 3 report, giving the
    // three identical reports checked below.
    EXPECT_EQ(fvox_writeToMemoryStream(stream, "abc", 3), -1);
    // The count stays 0, so the refused write changed nothing.
    EXPECT_EQ(stream->count, 0);
    fvox_resetMemoryStream(stream);
    fvox_closeMemoryStream(stream); // refused: still ours to inspect
    // The check adds a fourth report under the caller's tag, whose message starts with "stream=".
    EXPECT_EQ(fvox_checkMemoryStream("caller", stream), -1);
    ASSERT_EQ(reports().size(), 4u) << reportList();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reports()[i].level, 3);
        EXPECT_EQ(reports()[i].tag, "Folivox");
        EXPECT_EQ(reports()[i].message, message);
    }
    EXPECT_EQ(reports()[3].tag, "caller");
    EXPECT_EQ(reports()[3].message.rfind("stream=", 0), 0u);

    // With the magic restored, the check passes and the close really frees the stream.
    stream->magic = kFvoxMemStreamMagic;
    EXPECT_EQ(fvox_checkMemoryStream("caller", stream), 0);
    fvox_closeMemoryStream(stream);
}

TEST_F(MemStreamTest, SavesToFileAndReportsFailure) {
    TempDir dir;
    FvoxMemStream* stream = fvox_openMemoryStream();
    fvox_memPuts("%PDF-1.2\n", stream);
    EXPECT_EQ(fvox_saveMemoryStreamToFile(stream, dir.file("a.pdf").c_str()), 0);
    EXPECT_EQ(readFile(dir.file("a.pdf")), "%PDF-1.2\n");

    const std::string missing = dir.file("no/such/folder/a.pdf");
    EXPECT_EQ(fvox_saveMemoryStreamToFile(stream, missing.c_str()), -1);
    EXPECT_TRUE(hasReport(1, "Cannot open output file: " + missing)) << reportList();

    // A full disk is a failure too, not a saved file.
    EXPECT_EQ(fvox_saveMemoryStreamToFile(stream, "/dev/full"), -1);
    EXPECT_TRUE(hasReport(1, "Cannot write output file: /dev/full (No space left on device)"))
        << reportList();
    fvox_closeMemoryStream(stream);
}

// "-" is standard output: written, flushed and left open for later output.
TEST_F(MemStreamTest, SavesToStandardOutputWithoutClosingIt) {
    FvoxMemStream* stream = fvox_openMemoryStream();
    // The embedded NUL and the 0xFF byte show that the data goes out as raw bytes, not as a C
    // string.
    fvox_writeToMemoryStream(stream, "%PDF\0\xFF", 6);
    testing::internal::CaptureStdout();
    EXPECT_EQ(fvox_saveMemoryStreamToFile(stream, "-"), 0);
    // Output written after the save must still reach the captured stdout, which proves the stream
    // was left open.
    std::fputs("after", stdout);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("%PDF\0\xFF", 6) + "after");
    fvox_closeMemoryStream(stream);
}
