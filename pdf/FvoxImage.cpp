// Pictures on a page. A JPEG file is embedded unchanged as an image XObject
// with the filter DCTDecode; only its frame header is read, for the size,
// component count and precision. One XObject per file, however often it is
// placed.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "FvoxPrivate.h"

namespace {

constexpr float kSizeThreshold = 1e-5f;
constexpr int kJpegEndOfImage = 0xD9;
constexpr int kJpegStartOfScan = 0xDA;
constexpr int kJpegBaseline = 0xC0;

// The marker reader of a JPEG file. Every read stops at the end of the
// file, so that a truncated file ends the reading instead of looping on.
class JpegReader {
public:
    explicit JpegReader(std::FILE* file) : file_(file) {}

    bool byte(int& value) {
        const int c = std::getc(file_);
        if (c == EOF) {
            fvox_globalError(1, "Folivox jpegsize", "Premature EOF in JPEG file");
            return false;
        }
        value = c;
        return true;
    }

    bool twoBytes(int& value) {
        int high = 0, low = 0;
        if (!byte(high) || !byte(low))
            return false;
        value = (high << 8) | low;
        return true;
    }

    // Skips to the next 0xFF and over fill bytes; the marker code follows.
    bool nextMarker(int& marker) {
        int c = 0;
        int discarded = 0;
        if (!byte(c))
            return false;
        while (c != 0xFF) {
            ++discarded;
            if (!byte(c))
                return false;
        }
        do {
            if (!byte(c))
                return false;
        } while (c == 0xFF);
        if (discarded != 0)
            fvox_globalError(1, "Folivox jpegsize", "Warning: garbage data found in JPEG file");
        marker = c;
        return true;
    }

    // Skips a segment whose length counts its own two bytes.
    bool skipVariable() {
        int length = 0;
        if (!twoBytes(length))
            return false;
        if (length < 2) {
            fvox_globalError(1, "Folivox jpegsize", "Erroneous JPEG marker length");
            return false;
        }
        return skip(length - 2);
    }

    bool skip(long count) {
        int ignored = 0;
        for (long i = 0; i < count; ++i)
            if (!byte(ignored))
                return false;
        return true;
    }

    bool processFrame(int marker, FvoxImage& image) {
        int length = 0, precision = 0, height = 0, width = 0, components = 0;
        if (!twoBytes(length) || !byte(precision) || !twoBytes(height) || !twoBytes(width) ||
            !byte(components))
            return false;
        image.sofMarker = marker;
        image.width = width;
        image.height = height;
        image.components = components;
        image.bitsPerComponent = precision;
        if (length != components * 3 + 8)
            fvox_globalError(1, "Folivox jpegsize", "Bogus SOF marker length");
        return skip(3L * components);
    }

private:
    std::FILE* file_;
};

bool isFrameMarker(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

const char* colorSpace(int components) {
    if (components <= 2)
        return "DeviceGray";
    return components == 3 ? "DeviceRGB" : "DeviceCMYK";
}

const char* decodeArray(int components) {
    if (components <= 2)
        return "[1 0]";
    return components == 3 ? "[1 0 1 0 1 0]" : "[1 0 1 0 1 0 1 0]";
}

void writeImage(FvoxDoc* doc, const FvoxImage& image) {
    // The bytes are read once, here, and the object states exactly how many
    // were read: a file that changed since it was placed still gives a
    // whole object, and the change is reported.
    std::vector<unsigned char> data;
    if (!fvox_readWholeFile(image.fileName, data)) {
        data.clear();
        fvox_reportWriteFailure(doc, fvox_format("Cannot read image file %s (%s)", image.fileName,
                                                 std::strerror(errno)));
    } else if (static_cast<long>(data.size()) != image.fileSize) {
        fvox_reportWriteFailure(
            doc, fvox_format("Image file %s changed after it was placed", image.fileName));
    }
    fvox_beginObject(doc, image.objectNumber);
    fvox_writeOutFormatted(
        doc, "<<\n/Type /XObject\n/Subtype /Image\n/Name /%s\n/Width %d\n/Height %d\n",
        {image.resourceName, image.width, image.height});
    if (image.type == kFvoxImageJpeg)
        fvox_writeOutString(doc, "/Filter /DCTDecode\n");
    if (image.invert)
        fvox_writeOutFormatted(doc, "/Decode %s\n", {decodeArray(image.components)});
    fvox_writeOutFormatted(doc, "/BitsPerComponent %d\n", {image.bitsPerComponent});
    if (image.imageMask && image.components == 1 && image.bitsPerComponent == 1)
        fvox_writeOutString(doc, "/ImageMask true\n");
    else
        fvox_writeOutFormatted(doc, "/ColorSpace /%s\n", {colorSpace(image.components)});
    fvox_writeOutFormatted(doc, "/Length %ld\n>>\nstream\n", {data.size()});
    fvox_writeOutBytes(doc, data.data(), data.size());
    fvox_writeOutString(doc, "\nendstream\n");
    fvox_endObject(doc);
}

// One side of the placed image (its pixels, size and scale): its own size
// or scale decides, else the other side's, else one point per pixel.
struct Side {
    float pixels;
    float& size;
    float& scale;
    bool sizeGiven;
    bool scaleGiven;
};

void resolveSide(Side& own, Side& other) {
    if (own.sizeGiven) {
        own.scale = own.size / own.pixels;
        return;
    }
    if (own.scaleGiven) {
        own.size = own.pixels * own.scale;
        return;
    }
    if (other.sizeGiven) {
        other.scale = other.size / other.pixels;
        own.scale = other.scale;
    } else if (other.scaleGiven) {
        own.scale = other.scale;
    } else {
        own.scale = 1;
    }
    own.size = own.pixels * own.scale;
}

// Width and height from the pixel size and whichever of the four values is
// given; the values used are handed back.
void resolveSize(const FvoxImage& image, float& width, float& height, float& xScale,
                 float& yScale) {
    const auto given = [](float v) { return std::fabs(v) > kSizeThreshold; };
    Side x{static_cast<float>(image.width), width, xScale, given(width), given(xScale)};
    Side y{static_cast<float>(image.height), height, yScale, given(height), given(yScale)};
    resolveSide(x, y);
    resolveSide(y, x);
}

// Reads the header of a new entry by its type; 0 or the import's result.
int readHeader(FvoxDoc* doc, const char* fileName, int type, FvoxImage& image) {
    switch (type) {
    case kFvoxImageJpeg: {
        const int marker = read_JPEG_header(fileName, image);
        if (marker == -1) {
            // The reader tells only the global handler, which a program need
            // not install: a picture that is not there must reach the
            // document's handler like every other refusal here.
            fvox_error(doc, 1, kFvoxTag, "Cannot open image file: %s", fileName);
            return -1;
        }
        if (marker == -2) {
            fvox_error(doc, 1, kFvoxTag, "Not a JPEG file?: %s", fileName);
            return -2;
        }
        if (marker < 0) {
            fvox_error(doc, 1, kFvoxTag, "Damaged JPEG file: %s", fileName);
            return -3;
        }
        return 0;
    }
    case kFvoxImageTiff:
        return fvox_readTIFFHeader(fileName, doc->frameIndex) == 0 ? 0 : -1;
    case kFvoxImageOther:
        return fvox_readPDFIMGHeader(fileName) == 0 ? 0 : -1;
    case kFvoxImageRaw:
        // No reader gives this type a size or data to write.
        fvox_error(doc, 1, kFvoxTag, "Image type 4 cannot be embedded: %s", fileName);
        return -1;
    default:
        return -4;
    }
}

} // namespace

int read_JPEG_header(const char* fileName, FvoxImage& image) {
    std::FILE* file = fileName ? std::fopen(fileName, "rb") : nullptr;
    if (!file) {
        fvox_globalError(1, "Folivox read_JPEG_header", "Can't open image file: %s", fileName);
        return -1;
    }
    JpegReader reader(file);
    int result = -3;
    const int first = std::getc(file);
    const int second = std::getc(file);
    bool frameSeen = false;
    if (first != 0xFF || second != 0xD8) {
        fvox_globalError(1, "Folivox jpegsize", "Not a JPEG file");
        result = -2;
    } else {
        for (;;) {
            int marker = 0;
            if (!reader.nextMarker(marker))
                break;
            if (marker == kJpegEndOfImage || marker == kJpegStartOfScan) {
                result = marker;
                break;
            }
            if (isFrameMarker(marker)) {
                if (!reader.processFrame(marker, image))
                    break;
                frameSeen = true;
            } else if (!reader.skipVariable()) {
                break;
            }
        }
        // Without a frame header, or with an empty frame, there is nothing
        // a reader could draw.
        if (result >= 0 && !frameSeen) {
            fvox_globalError(1, "Folivox jpegsize", "No frame header in JPEG file");
            result = -3;
        } else if (result >= 0 &&
                   (image.width <= 0 || image.height <= 0 || image.components <= 0)) {
            fvox_globalError(1, "Folivox jpegsize", "JPEG frame has no size");
            result = -3;
        }
    }
    std::fclose(file);
    return result;
}

int fvox_findImage(FvoxDoc* doc, const char* fileName, int frameIndex, int* index) {
    if (!doc || !fileName)
        return 1;
    for (size_t i = 0; i < doc->images.size(); ++i) {
        if (doc->images[i].fileName == fileName && doc->images[i].frameIndex == frameIndex) {
            if (index)
                *index = static_cast<int>(i);
            return 0;
        }
    }
    if (index)
        *index = static_cast<int>(doc->images.size());
    return 1;
}

int fvox_setImageFrameIndex(FvoxDoc* doc, int index) {
    if (!doc)
        return 0;
    const int previous = doc->frameIndex;
    if (index >= 0)
        doc->frameIndex = index;
    return previous;
}

int fvox_rawImportImage(FvoxDoc* doc, const char* fileName, int type, float x, float y, float angle,
                        float* width, float* height, float* xScale, float* yScale, int flags) {
    if (!doc)
        return -1;
    if (!fileName) {
        fvox_error(doc, 1, kFvoxTag, "fvox_rawImportImage() needs a file name");
        return -1;
    }
    FvoxPage* page = fvox_activePage(doc);
    if (!page) {
        fvox_error(doc, 2, kFvoxTag, "No current page: call fvox_pageInit() first");
        return -1;
    }
    float size[4] = {width ? *width : 0, height ? *height : 0, xScale ? *xScale : 0,
                     yScale ? *yScale : 0};
    for (float v : {x, y, angle, size[0], size[1], size[2], size[3]}) {
        if (!std::isfinite(v)) {
            fvox_error(doc, 1, kFvoxTag, "Cannot place image %s at a non-finite number", fileName);
            return -1;
        }
    }
    if (type != kFvoxImageTiff)
        doc->frameIndex = 0;
    int index = 0;
    const bool known = fvox_findImage(doc, fileName, doc->frameIndex, &index) == 0;
    FvoxImage added;
    if (!known) {
        if (doc->images.size() >= static_cast<size_t>(doc->maxImages)) {
            fvox_error(doc, 1, kFvoxTag,
                       "Too many images in this PDF: %d. Increase limits by fvox_open()",
                       doc->images.size());
            return 1;
        }
        added.imageMask = (flags & 2) != 0;
        added.invert = (flags & 4) != 0;
        added.frameIndex = doc->frameIndex;
        struct stat info {};
        if (::stat(fileName, &info) == 0)
            added.fileSize = static_cast<long>(info.st_size);
        if (const int result = readHeader(doc, fileName, type, added); result != 0)
            return result;
        added.resourceName = fvox_format("IMfvox%d", index);
        added.fileName = fileName;
        added.type = type;
    }
    // The size is worked out before anything is kept: a height of 3e38
    // makes a width no float can hold, and then the picture is not placed
    // at all rather than drawn without its size.
    resolveSize(known ? doc->images[static_cast<size_t>(index)] : added, size[0], size[1], size[2],
                size[3]);
    if (!std::all_of(std::begin(size), std::end(size), [](float v) { return std::isfinite(v); })) {
        fvox_error(doc, 1, kFvoxTag, "Cannot place image %s at a size that is not finite",
                   fileName);
        return -1;
    }
    if (!known) {
        if (added.type == kFvoxImageJpeg && added.sofMarker != kJpegBaseline)
            fvox_requirePDFVersion(doc, 1, 3);
        if (added.components == 1)
            doc->procSetImageFlags |= 1;
        if (added.components > 2)
            doc->procSetImageFlags |= 2;
        doc->images.push_back(std::move(added));
    }
    const FvoxImage& image = doc->images[static_cast<size_t>(index)];
    if (width)
        *width = size[0];
    if (height)
        *height = size[1];
    if (xScale)
        *xScale = size[2];
    if (yScale)
        *yScale = size[3];

    if (std::find(page->imagesUsed.begin(), page->imagesUsed.end(), index) ==
        page->imagesUsed.end())
        page->imagesUsed.push_back(index);
    if (flags & 1)
        fvox_gsave(doc);
    fvox_rawTranslate(doc, x, y);
    if (std::fabs(angle) > 0.001f)
        fvox_rotate(doc, angle);
    fvox_rawConcat(doc, size[0], 0, 0, size[1], 0, 0);
    FvoxContent(doc).line("/%s Do\n", {image.resourceName}).commit();
    if (flags & 1)
        fvox_grestore(doc);
    return 0;
}

int fvox_importImage(FvoxDoc* doc, const char* fileName, int type, float x, float y, float angle,
                     float* width, float* height, float* xScale, float* yScale, int flags) {
    const float px = fvox_xDomain2Points(doc, x);
    const float py = fvox_yDomain2Points(doc, y);
    return fvox_rawImportImage(doc, fileName, type, px, py, angle, width, height, xScale, yScale,
                               flags);
}

void fvox_freeImages(FvoxDoc* doc) {
    if (!doc)
        return;
    doc->images.clear();
}

void fvox_initImageSupport() {}

int fvox_readTIFFHeader(const char*, int) {
    fvox_globalError(1, kFvoxTag, "LIBTIFF library support is not compiled in.");
    return -1;
}

int fvox_readPDFIMGHeader(const char*) {
    fvox_globalError(1, kFvoxTag, "PDFIMG support is not compiled in.");
    return -1;
}

int fvox_writeTIFFData(FvoxDoc*, int) {
    return -1;
}

int fvox_writePDFIMGData(FvoxDoc*, int) {
    return -1;
}

int fvox_writeOtherImageData(FvoxDoc*, int) {
    return -1;
}

// ---- File writer's part -----------------------------------------------------------

int fvox_numberImageObjects(FvoxDoc* doc, int next) {
    for (FvoxImage& image : doc->images)
        image.objectNumber = next++;
    return next;
}

void fvox_writeImageObjects(FvoxDoc* doc) {
    for (const FvoxImage& image : doc->images)
        writeImage(doc, image);
}
