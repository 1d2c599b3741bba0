// What the PDF writer's modules share: error reporting, the clock behind the
// creation date, serial numbers, temporary files, the mantissa split and the
// program starter for the viewer.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FvoxPrivate.h"

extern char** environ;

namespace {

FvoxErrorHandler globalHandler = nullptr;
FvoxClock currentClock = nullptr;
FvoxLauncher currentLauncher = fvox_spawnDetached;
int documentCounter = 0;

void printReport(int level, const char* tag, const char* message) {
    if (tag && *tag)
        std::fprintf(stderr, "%s: ", tag);
    std::fprintf(stderr, "%s.\n", message ? message : "");
    std::fflush(stderr);
    if (level < 0)
        std::exit(level);
}

} // namespace

// ---- Error reporting ----------------------------------------------------------

FvoxErrorHandler fvox_setErrorHandler(FvoxDoc* doc, FvoxErrorHandler handler) {
    if (!doc)
        return nullptr;
    FvoxErrorHandler previous = doc->errorHandler;
    doc->errorHandler = handler;
    return previous;
}

FvoxErrorHandler fvox_setGlobalErrorHandler(FvoxErrorHandler handler) {
    FvoxErrorHandler previous = globalHandler;
    globalHandler = handler;
    return previous;
}

void fvox_defaultErrorHandler(FvoxDoc*, int level, const char* tag, const char* message) {
    printReport(level, tag, message);
}

void fvox_defaultGlobalErrorHandler(FvoxDoc*, int level, const char* tag, const char* message) {
    printReport(level, tag, message);
}

void fvox_errorMessage(FvoxDoc* doc, int level, const char* tag, const std::string& message) {
    if (doc && doc->errorHandler)
        doc->errorHandler(doc, level, tag, message.c_str());
}

void fvox_globalMessage(int level, const char* tag, const std::string& message) {
    if (globalHandler)
        globalHandler(nullptr, level, tag, message.c_str());
}

void fvox_reportAllocFailure() {
    fvox_globalMessage(-2, "Folivox malloc", "Memory allocation failure");
}

void fvox_reportNoMemory(FvoxDoc* doc, const char* what) noexcept {
    if (!doc || !doc->errorHandler)
        return;
    // A fixed buffer: with memory gone, a string for the message may be
    // the next allocation to fail.
    char message[160];
    std::snprintf(message, sizeof message, "Not enough memory for %s", what);
    try {
        doc->errorHandler(doc, 1, kFvoxTag, message);
    } catch (const std::bad_alloc&) {
        // The handler found no memory either; the caller's result still
        // says that the call failed.
    }
}

void fvox_reportWriteFailure(FvoxDoc* doc, const std::string& message) {
    // The first failure says what went wrong; the rest follow from it.
    if (!doc->writeFailed)
        fvox_errorMessage(doc, 2, kFvoxTag, message);
    doc->writeFailed = true;
}

// ---- Clock, serial numbers, texts ---------------------------------------

FvoxClock fvox_setClock(FvoxClock newClock) {
    FvoxClock previous = currentClock;
    currentClock = newClock;
    return previous;
}

std::string fvox_timestamp(int withSeparators) {
    const std::time_t now = currentClock ? currentClock() : std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return fvox_format(withSeparators ? "%04d-%02d-%02d %02d:%02d:%02d"
                                      : "%04d%02d%02d%02d%02d%02d",
                       t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

void fvox_assignDocumentId(int* id) {
    if (!id || *id >= 1)
        return;
    if (documentCounter < 0 || documentCounter >= 0x7FFFFFFE)
        documentCounter = 0;
    *id = ++documentCounter;
}

std::string fvox_dupString(const char* text) {
    return text ? std::string(text) : std::string();
}

std::string fvox_slashToBackslash(const char* path) {
    std::string out = path ? path : "";
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

void fvox_appendNumber(std::string& name, int n) {
    constexpr size_t kMaxName = 250;
    name += fvox_format("%d", n);
    if (name.size() > kMaxName)
        name.resize(kMaxName);
}

int fvox_isBigEndian() {
    return std::endian::native == std::endian::big ? 1 : 0;
}

int fvox_setPositive(int* slot, int v) {
    if (v < 1)
        return 0;
    if (slot)
        *slot = v;
    return v;
}

// ---- Hex digits and matrices ------------------------------------------------------

int fvox_hexDigitValue(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 255;
}

std::string fvox_binToHex(const void* bytes, size_t n, int withMarker) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (!b)
        n = 0;
    std::string out;
    out.reserve(2 * n + 4);
    if (withMarker) {
        // A text that carries its own byte-order mark keeps it alone.
        const unsigned word = n >= 2 ? static_cast<unsigned>(b[0] | (b[1] << 8)) : 0;
        if (word != 0xFEFF && word != 0xFFFE)
            out += "FEFF";
    }
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[b[i] >> 4];
        out += kDigits[b[i] & 15];
    }
    return out;
}

int fvox_hexToBin(const char* digits, unsigned char* dst, int* count) {
    if (!count)
        return -1;
    const int room = dst ? std::max(*count, 0) : 0;
    const std::string bytes = fvox_hexToBytes(digits ? digits : "");
    const size_t written = std::min(bytes.size(), static_cast<size_t>(room));
    if (written > 0)
        std::memcpy(dst, bytes.data(), written);
    *count = static_cast<int>(written);
    if (written < bytes.size()) {
        fvox_globalError(1, kFvoxTag, "fvox_hexToBin(): %d bytes do not fit into %d", bytes.size(),
                         room);
        return -1;
    }
    return 0;
}

void fvox_setHexTextMode(FvoxDoc* doc, int flag) {
    if (doc)
        doc->hexTextMode = flag != 0;
}

void fvox_multiplyMatrix(float* m, const float* n) {
    if (!m || !n)
        return;
    std::array<float, 6> product;
    std::copy(m, m + 6, product.begin());
    std::array<float, 6> factor;
    std::copy(n, n + 6, factor.begin());
    fvox_multiplyMatrix(product, factor);
    std::copy(product.begin(), product.end(), m);
}

std::string fvox_copyText(const char* text, size_t max) {
    return text ? std::string(text, strnlen(text, max)) : std::string();
}

double fvox_splitMantissaExact(double v, int& exponent) {
    exponent = 0;
    if (v == 0 || !std::isfinite(v))
        return 0;
    const double magnitude = std::fabs(v);
    int e = static_cast<int>(std::floor(std::log10(magnitude)));
    double m = fvox_scaleByPowerOfTen(magnitude, -e);
    // log10 may land one off next to a power of ten.
    if (m >= 10) {
        ++e;
        m = fvox_scaleByPowerOfTen(magnitude, -e);
    } else if (m < 1) {
        --e;
        m = fvox_scaleByPowerOfTen(magnitude, -e);
    }
    exponent = e;
    return std::copysign(m, v);
}

double fvox_scaleByPowerOfTen(double v, int exponent) {
    // 10^0 to 10^22 are exact doubles; every page's default domain needs a
    // few of them, so they are not made by pow each time.
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const long long magnitude = exponent >= 0 ? exponent : -static_cast<long long>(exponent);
    const double power = magnitude < static_cast<long long>(std::size(kExact))
                             ? kExact[magnitude]
                             : std::pow(10.0, static_cast<double>(magnitude));
    // Dividing by an exact power of ten rounds once, where multiplying by
    // 0.1 would round twice: 80 x 10^-1 must be exactly 8.
    return exponent >= 0 ? v * power : v / power;
}

float fvox_splitMantissa(float v, int* exponent) {
    int e = 0;
    if (!std::isfinite(v))
        fvox_globalError(1, kFvoxTag, "fvox_splitMantissa(): the value is not finite");
    const double m = fvox_splitMantissaExact(v, e);
    if (exponent)
        *exponent = e;
    return static_cast<float>(m);
}

// ---- Files -------------------------------------------------------------------

bool fvox_readWholeFile(const std::string& name, std::vector<unsigned char>& data) {
    data.clear();
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file)
        return false;
    // Read to the end rather than trust a size taken earlier: the file may
    // have changed since.
    unsigned char buffer[65536];
    size_t n;
    bool ok = true;
    try {
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            data.insert(data.end(), buffer, buffer + n);
    } catch (const std::bad_alloc&) {
        fvox_reportAllocFailure();
        ok = false;
    }
    const int saved = errno;
    ok = ok && !std::ferror(file);
    std::fclose(file);
    errno = saved;
    return ok;
}

// ---- Temporary files ----------------------------------------------------------

std::FILE* fvox_makeTempFile(const std::string& stem, const std::string& suffix,
                             std::string& name) {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = (folder && *folder) ? folder : "/tmp";
    pattern += "/" + stem + "XXXXXX" + suffix;
    std::string made = pattern;
    const int fd = ::mkstemps(made.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        name = pattern; // the name asked for, not what mkstemps left behind
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        const int saved = errno;
        ::close(fd);
        ::unlink(made.c_str());
        errno = saved;
    }
    // Moved, not copied: a copy could run out of memory with the file made.
    name = std::move(made);
    return file;
}

FvoxTempFile::~FvoxTempFile() {
    if (file)
        std::fclose(file);
    if (!name.empty())
        ::unlink(name.c_str());
}

// ---- Starting the viewer --------------------------------------------------------

FvoxLauncher fvox_setViewerLauncher(FvoxLauncher newLauncher) {
    FvoxLauncher previous = currentLauncher;
    currentLauncher = newLauncher ? newLauncher : fvox_spawnDetached;
    return previous;
}

int fvox_launch(const std::vector<std::string>& arguments) {
    return currentLauncher(arguments);
}

int fvox_spawnDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty())
        return -1;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return -1;
    // Its own session, so that the viewer outlives a closed terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv.front(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        errno = result;
        return -1;
    }
    // The program may run as long as the viewer does; reap it on the side
    // so that it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}
