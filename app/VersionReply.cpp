#include "VersionReply.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Utilities.h"

namespace {

constexpr size_t kPrefixLength = 8;

} // namespace

VersionReply ReadVersionReply(const AnsiString& body, const AnsiString& running) {
    VersionReply reply;
    size_t start = 0;
    for (size_t lf = body.find('\n'); lf != AnsiString::npos; lf = body.find('\n', start)) {
        size_t end = lf;
        // A file saved with CR LF line ends would otherwise publish a
        // version with a CR that no running version has.
        if (end > start && body[end - 1] == '\r')
            --end;
        reply.lines.push_back(body.substr(start, end - start));
        start = lf + 1;
    }
    reply.hasLines = !reply.lines.empty();
    if (!reply.hasLines)
        return reply;
    const AnsiString& first = reply.lines.front();
    if (first.size() > kPrefixLength)
        reply.latest = first.substr(kPrefixLength);
    const size_t length =
        std::min(reply.latest.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    reply.isCurrent =
        StrNEqual(running.c_str(), reply.latest.c_str(), static_cast<int32_t>(length));
    return reply;
}
