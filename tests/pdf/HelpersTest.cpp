// Small helpers of the PDF writer: hex digits both ways, matrices, paths,
// names and limits.

#include <cstring>

#include "PdfTestSupport.h"

namespace {

TEST(Hex, DigitValues) {
    // Both letter cases are accepted. Every non-hex character, including a high-bit byte and NUL,
    // gives 255.
    const std::pair<int, int> cases[] = {{'0', 0},   {'9', 9},   {'a', 10},     {'F', 15},
                                         {'g', 255}, {' ', 255}, {'\xE4', 255}, {0, 255}};
    for (auto [c, value] : cases)
        EXPECT_EQ(fvox_hexDigitValue(c), value) << c;
}

// The destination is never written past the room given: an unpaired last
// digit is dropped, not half-written into the byte behind the count.
TEST(Hex, ToBinStaysWithinItsCount) {
    unsigned char buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    int count = 3;
    // Spaces and dashes between digit pairs are skipped, and the lone trailing "4" is dropped, so
    // exactly three bytes are written and count stays at 3.
    EXPECT_EQ(fvox_hexToBin("41 42-43 4", buffer, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "ABC");
    EXPECT_EQ(buffer[3], 0xEE);

    reports().clear();
    // The overflow report goes through the global handler, so recordReport is installed here and
    // the previous handler is restored at the end.
    FvoxErrorHandler previous = fvox_setGlobalErrorHandler(recordReport);
    std::memset(buffer, 0xEE, sizeof buffer);
    count = 2;
    // Six digits make three bytes, which do not fit into a room of two. The call fails, keeps
    // count at 2 and leaves the byte after the room untouched.
    EXPECT_EQ(fvox_hexToBin("414243", buffer, &count), -1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer[2], 0xEE);
    EXPECT_TRUE(hasReport(1, "fvox_hexToBin(): 3 bytes do not fit into 2"));
    count = 0;
    EXPECT_EQ(fvox_hexToBin("", buffer, &count), 0);
    EXPECT_EQ(count, 0);
    fvox_setGlobalErrorHandler(previous);
}

TEST(Hex, FromBinWithAndWithoutMarker) {
    const struct {
        std::string bytes;
        int marker;
        const char* hex;
    } cases[] = {
        {std::string("\x00\xAB\x7F", 3), 0, "00AB7F"},
        {std::string("\x00\xAB", 2), 1, "FEFF00AB"},
        {"\xFF\xFE"
         "A",
         1, "FFFE41"}, // little-endian mark 0xFEFF
        {"\xFE\xFF"
         "A",
         1, "FEFF41"}, // 0xFFFE
        {"", 1, "FEFF"},
    };
    // Output is uppercase hex. Marker 1 prepends FEFF unless the data already starts with a
    // byte-order mark in either order, and an empty input with the marker still yields "FEFF".
    for (const auto& c : cases)
        EXPECT_EQ(fvox_binToHex(c.bytes.data(), c.bytes.size(), c.marker), c.hex);
}

// m becomes n x m: n acts first, in the space m sets up.
TEST(Matrix, MultiplyPutsTheNewMatrixFirst) {
    float m[6] = {2, 0, 0, 3, 0, 0}; // scale
    const float translate[6] = {1, 0, 0, 1, 10, 20};
    // The matrices are laid out as a b c d e f. Translating by 10,20 inside a space scaled by 2,3
    // gives e = 20 and f = 60.
    fvox_multiplyMatrix(m, translate);
    EXPECT_EQ(std::vector<float>(m, m + 6), (std::vector<float>{2, 0, 0, 3, 20, 60}));
    float t[6] = {1, 0, 0, 1, 10, 20};
    const float scale[6] = {2, 0, 0, 3, 0, 0};
    // With the scale applied first inside the translated space, the translation stays 10,20.
    fvox_multiplyMatrix(t, scale);
    EXPECT_EQ(std::vector<float>(t, t + 6), (std::vector<float>{2, 0, 0, 3, 10, 20}));
}

TEST(SmallHelpers, PathsNamesAndLimits) {
    EXPECT_EQ(fvox_slashToBackslash("usr/local/font/pfm"), "usr\\local\\font\\pfm");
    // A null path gives an empty string rather than failing.
    EXPECT_EQ(fvox_slashToBackslash(nullptr), "");

    std::string name = "IMfvox";
    fvox_appendNumber(name, -12);
    EXPECT_EQ(name, "IMfvox-12");
    std::string longName(248, 'x');
    // The name is capped at 250 characters, so only "12" of 12345 fits after 248 characters; the
    // minus sign of -12 is kept.
    fvox_appendNumber(longName, 12345);
    EXPECT_EQ(longName, std::string(248, 'x') + "12");

    int slot = 5;
    // Zero leaves the slot unchanged. A positive value is stored, and the call returns the value
    // given in both cases.
    EXPECT_EQ(fvox_setPositive(&slot, 0), 0);
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(fvox_setPositive(&slot, 3), 3);
    EXPECT_EQ(slot, 3);

    const uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    // The reference is the first byte in memory of a 16-bit 1, which is 0 only on a big-endian
    // machine.
    EXPECT_EQ(fvox_isBigEndian(), first == 0 ? 1 : 0);

    EXPECT_EQ(fvox_dupString(nullptr), "");
    EXPECT_EQ(fvox_dupString("Folivox"), "Folivox");
}

} // namespace
