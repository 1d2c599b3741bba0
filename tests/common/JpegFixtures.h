#pragma once
// Small JPEG pictures made in the test, so every size and colour a test
// needs is right there in it: a solid colour, or a left half in one colour
// and a right half in another; also in printers' inks (CMYK).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

struct JpegSpec {
    int width = 16;
    int height = 16;
    std::uint32_t left = 0xFF0000;  // 0xRRGGBB
    std::uint32_t right = 0xFF0000; // right half
    bool progressive = false;
    bool gray = false;
};

// Compresses a width x height picture of 1 (gray), 3 (RGB) or 4 (CMYK)
// components; fillRow writes scan line y into its buffer, setup changes
// the encoder's defaults.
template <typename FillRow, typename Setup>
std::vector<unsigned char> EncodeJpeg(int width, int height, int components, int quality,
                                      bool progressive, FillRow fillRow, Setup setup) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    setup(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<int>(info.next_scanline), row);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

template <typename FillRow>
std::vector<unsigned char> EncodeJpeg(int width, int height, int components, int quality,
                                      bool progressive, FillRow fillRow) {
    return EncodeJpeg(width, height, components, quality, progressive, fillRow,
                      [](jpeg_compress_struct&) {});
}

inline std::vector<unsigned char> MakeJpeg(const JpegSpec& spec) {
    const int components = spec.gray ? 1 : 3;
    return EncodeJpeg(spec.width, spec.height, components, 95, spec.progressive,
                      [&](int, std::vector<unsigned char>& row) {
                          for (int x = 0; x < spec.width; ++x) {
                              const std::uint32_t c = x < spec.width / 2 ? spec.left : spec.right;
                              if (spec.gray) {
                                  row[x] = static_cast<unsigned char>(c & 0xFF);
                              } else {
                                  row[3 * x] = static_cast<unsigned char>(c >> 16);
                                  row[3 * x + 1] = static_cast<unsigned char>(c >> 8);
                                  row[3 * x + 2] = static_cast<unsigned char>(c);
                              }
                          }
                      });
}

// A picture in one colour of printers' inks (C, M, Y, K; 0 none, 255 full),
// stored as JCS_CMYK or converted to JCS_YCCK. Adobe's programs store the
// inks inverted (255 - ink) and mark the file as theirs; a file without
// that marker holds the inks as they are.
inline std::vector<unsigned char> MakeCmykJpeg(int width, int height,
                                               const std::vector<unsigned char>& inks,
                                               J_COLOR_SPACE stored, bool adobe) {
    return EncodeJpeg(
        width, height, 4, 95, false,
        [&](int, std::vector<unsigned char>& row) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<unsigned char>(adobe ? 255 - inks[i % 4] : inks[i % 4]);
        },
        [&](jpeg_compress_struct& info) {
            jpeg_set_colorspace(&info, stored);
            info.write_Adobe_marker = adobe;
        });
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The bytes with the frame header's height and width set to the given
// values (the picture data then no longer matches, which the header-only
// checks never reach).
inline std::vector<unsigned char> WithFrameSize(std::vector<unsigned char> bytes, int width,
                                                int height) {
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = static_cast<unsigned char>(height >> 8);
            bytes[i + 6] = static_cast<unsigned char>(height);
            bytes[i + 7] = static_cast<unsigned char>(width >> 8);
            bytes[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    return bytes;
}
