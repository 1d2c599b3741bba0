#pragma once
// Small JPEG files made in the test with libjpeg: gray or colour, baseline
// or progressive.

#include <string>
#include <vector>

#include "JpegFixtures.h"

inline std::string makeJpeg(int width, int height, int components, bool progressive = false) {
    const std::vector<unsigned char> bytes = EncodeJpeg(
        width, height, components, 80, progressive, [](int y, std::vector<unsigned char>& row) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<unsigned char>((i * 7 + y * 3) & 0xFF);
        });
    return std::string(bytes.begin(), bytes.end());
}
