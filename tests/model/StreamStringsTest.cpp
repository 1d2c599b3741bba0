/*
 * Checks how a string is stored in a stream and read back: a 32-bit length that counts a trailing
 * NUL, then the text and that NUL. The writer refuses a text of kMaxStreamStringSize characters or
 * more without writing anything, and reports a failed write. The reader takes the text only up to
 * the first NUL and rejects negative, cut-short, oversized or overrunning lengths. Each read case
 * runs against both a memory stream and a copying stream.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "StreamStrings.h"

TEST(StreamStrings, WrittenAsLengthWithNulThenTextAndNul) {
    const struct {
        AnsiString text;
        Bytes expected;
    } cases[] = {
        {"", Bytes().i32(1).u8(0)},
        {"Abc", Bytes().i32(4).chars("Abc").u8(0)},
        {"W\xE4lder", Bytes().i32(7).chars("W\xE4lder").u8(0)},
    };
    for (const auto& c : cases) {
        MemoryStream s;
        EXPECT_TRUE(WriteStreamString(s, c.text));
        EXPECT_EQ(s.Data(), c.expected.data) << c.text;
    }
}

TEST(StreamStrings, TextsOfAnyLengthUpToTheLimitComeBackWhole) {
    for (size_t length :
         {size_t(299), size_t(300), size_t(5000), size_t(kMaxStreamStringSize - 1)}) {
        const AnsiString text(length, 'x');
        MemoryStream s;
        ASSERT_TRUE(WriteStreamString(s, text));
        // Size is 4 length bytes, the text and its NUL, so 5000 characters take 5005 bytes.
        EXPECT_EQ(s.Size(), static_cast<int64_t>(4 + length + 1));
        s.SetPosition(0);
        AnsiString back;
        EXPECT_TRUE(ReadString(s, back));
        EXPECT_EQ(back, text);
    }
}

TEST(StreamStrings, TextTooLongToReadBackIsRefusedWithoutWriting) {
    MemoryStream s;
    // kMaxStreamStringSize characters plus the NUL would store a length above the largest the
    // reader accepts.
    EXPECT_FALSE(WriteStreamString(s, AnsiString(kMaxStreamStringSize, 'x')));
    EXPECT_EQ(s.Size(), 0);
}

TEST(StreamStrings, FailedWriteIsReported) {
    FullStream s(6);
    EXPECT_FALSE(WriteStreamString(s, "Abc"));
}

TEST(StreamStrings, ReadingChecksTheLengthAgainstTheStream) {
    Bytes huge;
    huge.i32(kMaxStreamStringSize + 1).chars(std::string(kMaxStreamStringSize + 1, 'x'));
    Bytes largest;
    // A length of exactly kMaxStreamStringSize is the largest accepted: kMaxStreamStringSize - 1
    // characters and the NUL.
    largest.i32(kMaxStreamStringSize).chars(std::string(kMaxStreamStringSize - 1, 'y')).u8(0);
    const struct {
        const char* what;
        Bytes bytes;
        bool ok;
        AnsiString text;
    } cases[] = {
        {"text up to the first NUL", Bytes().i32(6).chars("ab").u8(0).chars("cd").u8(0), true,
         "ab"},
        {"no NUL at all", Bytes().i32(3).chars("abc"), true, "abc"},
        {"length 0", Bytes().i32(0), true, ""},
        {"negative length", Bytes().i32(-1).chars("abcd"), false, ""},
        {"length beyond the stream", Bytes().i32(10).chars("abc"), false, ""},
        {"length cut short", Bytes().u8(4).u8(0), false, ""},
        {"length above 1 MiB", huge, false, ""},
        {"length of exactly 1 MiB", largest, true, std::string(kMaxStreamStringSize - 1, 'y')},
    };
    for (const auto& c : cases) {
        MemoryStream inMemory = c.bytes.stream();
        CopyingStream copied = c.bytes.copyingStream();
        for (Stream* s : {static_cast<Stream*>(&inMemory), static_cast<Stream*>(&copied)}) {
            // Starting from "old" shows that a failed read leaves the target empty rather than
            // unchanged.
            AnsiString text = "old";
            EXPECT_EQ(ReadString(*s, text), c.ok) << c.what;
            EXPECT_EQ(text, c.text) << c.what;
        }
    }
}

TEST(StreamStrings, ReadStreamStringClearsTheFlagOnlyOnFailure) {
    MemoryStream s = Bytes().str("Ritt").i32(99).stream();
    bool ok = true;
    EXPECT_EQ(ReadStreamString(s, ok), "Ritt");
    EXPECT_TRUE(ok);
    // The 99 after "Ritt" is a length with no bytes behind it, so this read fails.
    EXPECT_EQ(ReadStreamString(s, ok), "");
    EXPECT_FALSE(ok);

    MemoryStream again = Bytes().str("x").stream();
    ok = false;
    EXPECT_EQ(ReadStreamString(again, ok), "x");
    EXPECT_FALSE(ok); // a success does not set it back
}
