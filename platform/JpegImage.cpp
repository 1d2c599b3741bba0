#include "JpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's default error handler calls exit(); ours jumps back into the
// decoding call with the message, and a premature end of the data (only a
// warning to libjpeg, which pads the rest grey) counts as damage too, so a
// cut file never shows as half a picture.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        errorExit(info);
    // Other warnings and traces are recoverable damage libjpeg already
    // mended; nothing is printed.
}

void noOutput(j_common_ptr) {}

// The denominator (1, 2, 4 or 8) that brings both sides within maxSide.
unsigned scaleDenominator(unsigned width, unsigned height, int maxSide) {
    unsigned denom = 1;
    const unsigned limit = maxSide > 0 ? static_cast<unsigned>(maxSide) : 1u;
    while (denom < 8 && (width + denom - 1) / denom > limit)
        denom *= 2;
    while (denom < 8 && (height + denom - 1) / denom > limit)
        denom *= 2;
    return denom;
}

std::uint32_t cmykToArgb(const unsigned char* p, bool inverted) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Adobe writes the inks inverted: the values are then 255 - ink.
    const unsigned r = c * k / 255, g = m * k / 255, b = y * k / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The decoding proper. Only plain data lives across setjmp; the pixel
// memory is owned by the caller's objects, so a jump frees everything by
// returning.
bool decode(const unsigned char* data, std::size_t size, int maxSide, TBitmap& out,
            std::vector<unsigned char>& row, std::string& error) {
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = noOutput;
    if (setjmp(err.jump)) {
        error = err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Progressive pictures keep all coefficients in memory; this caps it.
    info.mem->max_memory_to_use = 512L << 20;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (static_cast<long long>(info.image_width) * info.image_height > kJpegMaxSourcePixels) {
        std::snprintf(err.message, sizeof err.message, "Picture too large (%u x %u pixels)",
                      info.image_width, info.image_height);
        std::longjmp(err.jump, 1);
    }
    info.scale_num = 1;
    info.scale_denom = scaleDenominator(info.image_width, info.image_height, maxSide);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && info.saw_Adobe_marker;
    // TBitmap keeps 0xAARRGGBB words: B, G, R, A in memory on this
    // little-endian machine.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&info);
    const int width = static_cast<int>(info.output_width);
    out = TBitmap(width, static_cast<int>(info.output_height));
    std::uint32_t* pixels = out.Bits();
    row.resize(static_cast<std::size_t>(width) * 4);
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        const std::size_t y = info.output_scanline;
        JSAMPROW target = cmyk ? row.data() : reinterpret_cast<JSAMPROW>(pixels + y * width);
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk)
            for (int x = 0; x < width; ++x)
                pixels[y * width + x] = cmykToArgb(row.data() + 4 * x, inverted);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

JpegDecodeResult DecodeJpeg(const unsigned char* data, std::size_t size, TBitmap& bitmap,
                            int maxSide) {
    JpegDecodeResult result;
    if (data == nullptr || size == 0) {
        result.error = "Empty JPEG data";
        return result;
    }
    TBitmap decoded;
    std::vector<unsigned char> row;
    if (!decode(data, size, maxSide, decoded, row, result.error))
        return result;
    if (decoded.Empty()) {
        result.error = "Picture without pixels";
        return result;
    }
    bitmap = std::move(decoded);
    result.ok = true;
    return result;
}

JpegDecodeResult LoadJpegFile(const AnsiString& fileName, TBitmap& bitmap, int maxSide) {
    JpegDecodeResult result;
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in) {
        result.error = "Cannot open file " + fileName;
        return result;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > kJpegMaxFileBytes) {
        result.error = "File too large for a picture";
        return result;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        result.error = "Cannot read file " + fileName;
        return result;
    }
    return DecodeJpeg(bytes.data(), bytes.size(), bitmap, maxSide);
}
