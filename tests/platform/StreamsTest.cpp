/*
 * Checks the byte streams: memory, file and whole-file-contents streams share one Stream interface
 * for reading, writing and seeking. Read and Write return counts and never throw, while ReadBuffer
 * and WriteBuffer throw on a short transfer, and the little-endian field helpers report failure as
 * false. FileStream buffers in both directions, so the tests cross buffer edges, mix reads with
 * writes, and expect a full disk to show up at Flush and Close. ReadInPlace and WriteRoom hand out
 * pointers only where bytes are really held or writable, and null otherwise.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "Streams.h"
#include "TempDir.h"

TEST(MemoryStream, ReadAndWriteReturnCountsWithoutThrowing) {
    MemoryStream s;
    EXPECT_EQ(s.Write("abcdef", 6), 6);
    s.SetPosition(4);
    char buf[8] = {};
    // From position 4 of 6 only two bytes remain, so Read returns 2 of the 8 asked; a second Read
    // at the end returns 0, while ReadBuffer asking 7 of 6 throws ReadError.
    EXPECT_EQ(s.Read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Read(buf, 8), 0);
    s.SetPosition(0);
    EXPECT_THROW(s.ReadBuffer(buf, 7), ReadError);
    EXPECT_EQ(s.Size(), 6);
}

TEST(MemoryStream, SeekAndOverwrite) {
    MemoryStream s;
    s.Write("12345", 5);
    // Seeking -2 from the end of five bytes lands at 3, so the write overwrites "45" and extends
    // the stream to six bytes.
    EXPECT_EQ(s.Seek(-2, SeekOrigin::End), 3);
    s.Write("xyz", 3);
    EXPECT_EQ(s.ToString(), "123xyz");
    EXPECT_EQ(s.Seek(-1, SeekOrigin::Beginning), 6); // refused, stays
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(Streams, FieldsAreLittleEndian) {
    MemoryStream s;
    EXPECT_TRUE(WriteInt32(s, -2));
    EXPECT_TRUE(WriteByte(s, 7));
    EXPECT_TRUE(WriteDouble(s, 1.0));
    // -2 as int32 is FE FF FF FF least significant byte first, then the single byte 7, then the
    // IEEE double 1.0 (3FF0000000000000) stored low byte first, ending F0 3F.
    const unsigned char expected[] = {0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    ASSERT_EQ(s.Size(), 13);
    EXPECT_EQ(std::memcmp(s.Data().data(), expected, 13), 0);

    s.SetPosition(0);
    int32_t i = 0;
    uint8_t b = 0;
    double d = 0;
    EXPECT_TRUE(ReadInt32(s, i));
    EXPECT_TRUE(ReadByte(s, b));
    EXPECT_TRUE(ReadDouble(s, d));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(d, 1.0);
    // All 13 bytes are consumed, so the next field read fails with false instead of throwing.
    EXPECT_FALSE(ReadInt32(s, i)); // at the end: false, no throw
}

TEST(FileStream, WritesReadsAndSeeksThroughItsBuffers) {
    TempDir dir;
    std::string name = dir.file("data.bin");
    std::string big(200000, 'x');
    for (size_t k = 0; k < big.size(); ++k)
        big[k] = static_cast<char>('a' + k % 26);
    {
        FileStream f(name, FileStream::Mode::Create);
        for (int k = 0; k < 1000; ++k)
            ASSERT_TRUE(WriteInt32(f, k));
        f.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
        // Size counts everything written before Close: 1000 four-byte fields give 4000, plus the
        // block.
        EXPECT_EQ(f.Size(), 4000 + static_cast<int64_t>(big.size()));
        EXPECT_TRUE(f.Close());
    }
    FileStream f(name, FileStream::Mode::OpenRead);
    int32_t v = -1;
    for (int k = 0; k < 1000; ++k) {
        ASSERT_TRUE(ReadInt32(f, v));
        ASSERT_EQ(v, k);
    }
    EXPECT_EQ(f.Position(), 4000);
    std::string back(big.size(), '\0');
    f.ReadBuffer(back.data(), static_cast<int64_t>(back.size()));
    EXPECT_EQ(back, big);
    EXPECT_EQ(f.Remaining(), 0);
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0);

    // Position 8 is the third field (k = 2); after reading it the position is 12, Seek +4 skips k
    // = 3, and reading k = 4 leaves the position at 20.
    f.SetPosition(8);
    ASSERT_TRUE(ReadInt32(f, v));
    EXPECT_EQ(v, 2);
    f.Seek(4, SeekOrigin::Current);
    ASSERT_TRUE(ReadInt32(f, v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(f.Position(), 20);
}

TEST(FileStream, WriteAfterReadLandsAtTheLogicalPosition) {
    TempDir dir;
    std::string name = dir.file("rw.bin");
    {
        FileStream f(name, FileStream::Mode::Create);
        f.WriteBuffer("0123456789", 10);
    }
    {
        FileStream f(name, FileStream::Mode::OpenReadWrite);
        char two[2];
        f.ReadBuffer(two, 2);
        // The preceding read may have buffered bytes past position 2, yet the write must land at
        // the logical position 2, turning "23" into "AB".
        f.WriteBuffer("AB", 2);
    }
    MemoryStream m;
    m.LoadFromFile(name);
    EXPECT_EQ(m.ToString(), "01AB456789");
}

TEST(FileStream, OpenAndCreateFailuresThrowWithTheFileName) {
    TempDir dir;
    try {
        FileStream f(dir.file("missing.pat"), FileStream::Mode::OpenRead);
        FAIL();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + dir.file("missing.pat"));
    }
    EXPECT_THROW(FileStream(dir.file("no/such/folder.pat"), FileStream::Mode::Create),
                 FileCreateError);
    // A directory cannot be opened for reading either and also raises FileOpenError.
    EXPECT_THROW(FileStream(dir.path().string(), FileStream::Mode::OpenRead), FileOpenError);

    // CreateNew never opens a file that is already there.
    { FileStream made(dir.file("new.pat"), FileStream::Mode::CreateNew); }
    EXPECT_THROW(FileStream(dir.file("new.pat"), FileStream::Mode::CreateNew), FileCreateError);
}

TEST(FileStream, AFullDiskIsReportedNotHidden) {
    // On Linux /dev/full opens normally but every write to it fails for lack of space.
    FileStream f("/dev/full", FileStream::Mode::OpenReadWrite);
    std::string block(1000, 'z');
    // Buffered, so the write itself may be accepted; the flush must fail.
    f.Write(block.data(), static_cast<int64_t>(block.size()));
    EXPECT_FALSE(f.Flush());
    EXPECT_FALSE(f.Close());
}

TEST(FileStream, PiecesOfEverySizeArriveInOrderAcrossTheBufferEdges) {
    // Short pieces are copied by hand in words and a tail, longer ones by
    // the library, and the buffer fills and flushes many times. Every other
    // piece is packed in place in the buffer's room instead.
    TempDir dir;
    std::string name = dir.file("pieces.bin");
    std::string expected;
    std::string piece;
    {
        FileStream f(name, FileStream::Mode::Create);
        for (int round = 0; round < 3; ++round)
            for (size_t n = 0; n <= 700; ++n) {
                piece.assign(n, '\0');
                for (size_t k = 0; k < n; ++k)
                    piece[k] = static_cast<char>(n * 7 + k + round);
                // Whether a piece goes through WriteRoom or WriteBuffer alternates with the parity
                // of n + round, so both paths meet every size from 0 to 700 and each buffer fill
                // level across the rounds.
                unsigned char* room = (n + round) % 2 ? f.WriteRoom(n) : nullptr;
                if (room) {
                    std::memcpy(room, piece.data(), n);
                    f.CommitRoom(n);
                } else {
                    f.WriteBuffer(piece.data(), static_cast<int64_t>(n));
                }
                expected += piece;
            }
        EXPECT_TRUE(f.Close());
    }
    FileStream f(name, FileStream::Mode::OpenRead);
    // Asking one byte more than was written checks that the file ends exactly there: Read returns
    // the shorter count.
    std::string got(expected.size() + 1, '\0');
    EXPECT_EQ(f.Read(got.data(), static_cast<int64_t>(got.size())),
              static_cast<int64_t>(expected.size()));
    got.resize(expected.size());
    EXPECT_TRUE(got == expected);
}

TEST(FileStream, NoRoomToPackInWhereAWriteWouldFail) {
    MemoryStream memory;
    // A MemoryStream offers no room to pack into and returns null, so callers fall back to
    // WriteBuffer.
    EXPECT_EQ(memory.WriteRoom(4), nullptr);
    FileStream full("/dev/full", FileStream::Mode::OpenReadWrite);
    // These 1000 bytes fit in the buffer without a flush, so room is still given on /dev/full.
    ASSERT_NE(full.WriteRoom(1000), nullptr);
    full.CommitRoom(1000);
    // The flush for more room fails, and so does every write after it.
    EXPECT_EQ(full.WriteRoom(64 * 1024), nullptr);
    EXPECT_EQ(full.WriteRoom(1), nullptr);
    // Once a flush has failed, WriteBuffer throws WriteError, Close returns false, and room stays
    // refused even after closing.
    EXPECT_THROW(full.WriteBuffer("x", 1), WriteError);
    EXPECT_FALSE(full.Close());
    EXPECT_EQ(full.WriteRoom(1), nullptr);
}

TEST(CopyFewBytes, CopiesExactlyTheCountAndNoMore) {
    // Counts around multiples of eight cover the word loop and its tail, the larger ones the other
    // copy path; the eight '#' bytes after the count must stay untouched, so an overlong last word
    // would show.
    for (size_t n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 24, 25, 511, 512, 513, 2000}) {
        std::string from(n, '\0');
        for (size_t k = 0; k < n; ++k)
            from[k] = static_cast<char>(k * 31 + 1);
        std::string to(n + 8, '#');
        CopyFewBytes(to.data(), from.data(), n);
        EXPECT_EQ(to.substr(0, n), from) << n;
        EXPECT_EQ(to.substr(n), std::string(8, '#')) << n;
    }
}

TEST(Streams, InPlaceReadingGivesTheHeldBytesOrNothing) {
    TempDir dir;
    const std::string name = dir.file("whole.bin");
    MemoryStream written;
    written.WriteBuffer("0123456789", 10);
    written.SaveToFile(name);

    // The same ten bytes held in memory and read whole from the file by FileContentsStream; both
    // must behave alike.
    MemoryStream inMemory(written.Data());
    FileContentsStream whole(name);
    for (Stream* s : {static_cast<Stream*>(&inMemory), static_cast<Stream*>(&whole)}) {
        EXPECT_EQ(s->Size(), 10);
        const unsigned char* first = s->ReadInPlace(3);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), 3), "012");
        EXPECT_EQ(s->Position(), 3);
        EXPECT_EQ(s->ReadInPlace(0), nullptr);
        // A pointer is handed out only for the full count: 8 with 7 left, or 0, gives null and the
        // position stays at 3.
        EXPECT_EQ(s->ReadInPlace(8), nullptr); // only 7 left: nothing moves
        EXPECT_EQ(s->Position(), 3);
        char two[2];
        EXPECT_EQ(s->Read(two, 2), 2);
        EXPECT_EQ(std::string(two, 2), "34");
        const unsigned char* rest = s->ReadInPlace(5);
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest), 5), "56789");
        EXPECT_EQ(s->Read(two, 2), 0);
        EXPECT_EQ(s->Seek(-4, SeekOrigin::End), 6);
        EXPECT_EQ(s->Seek(-1, SeekOrigin::Beginning), 6); // refused, stays
        EXPECT_EQ(s->Read(two, 2), 2);
        EXPECT_EQ(std::string(two, 2), "67");
        // Seeking past the end is accepted; reading there yields null and a count of 0.
        s->Seek(20, SeekOrigin::Beginning);
        EXPECT_EQ(s->ReadInPlace(1), nullptr);
        EXPECT_EQ(s->Read(two, 1), 0);
    }
    // A file stream holds no bytes in memory to point at.
    FileStream file(name, FileStream::Mode::OpenRead);
    EXPECT_EQ(file.ReadInPlace(1), nullptr);
    EXPECT_EQ(file.Position(), 0);
}

TEST(FileContentsStream, IsReadOnlyAndNamesAFileItCannotOpen) {
    TempDir dir;
    const std::string name = dir.file("empty.bin");
    MemoryStream().SaveToFile(name);
    FileContentsStream empty(name);
    EXPECT_EQ(empty.Size(), 0);
    // Writes are refused with a count of 0 and the size stays 0.
    EXPECT_EQ(empty.Write("x", 1), 0);
    EXPECT_EQ(empty.Size(), 0);
    char c;
    EXPECT_EQ(empty.Read(&c, 1), 0);
    EXPECT_THROW(FileContentsStream(dir.file("missing.pat")), FileOpenError);
    EXPECT_THROW(FileContentsStream(dir.path().string()), FileOpenError);
}
