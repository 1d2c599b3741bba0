#include "Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <algorithm>
#include <memory>
#include <pcre2.h>
#include <string>

#include "Utilities.h"

namespace {

// Room for the whole match and 19 captured groups.
constexpr uint32_t kPairs = 20;
// Steps one search may take. Far beyond what the program's patterns need,
// and it stops a pattern with runaway backtracking long before a user would
// notice a pause.
constexpr uint32_t kMatchLimit = 1000000;

void setInt(DataStore* parent, const char* name, int32_t value) {
    DataStore* cell = parent->Use(name, dsInt);
    cell->IntCell() = value;
    cell->Notify(ncChanged);
}

// START, LENGTH and DATA of one match or group; a group that did not take
// part in the match reads 0, 0 and "".
void recordSpan(DataStore* node, const AnsiString& subject, PCRE2_SIZE from, PCRE2_SIZE to) {
    const bool unset = from == PCRE2_UNSET || to == PCRE2_UNSET;
    const auto start = unset ? 0 : static_cast<int32_t>(from) + 1;
    const auto length = unset || to < from ? 0 : static_cast<int32_t>(to - from);
    setInt(node, "START", start);
    setInt(node, "LENGTH", length);
    node->Use("DATA", dsString)->SetString(SubString(subject, start, length));
}

AnsiString convertCase(const AnsiString& text, char casing) {
    switch (casing) {
    case 'u':
        return AnsiUpperCase(text);
    case 'l':
        return AnsiLowerCase(text);
    case 'c': {
        if (text.empty())
            return text;
        constexpr size_t kLowered = 100000;
        AnsiString rest = text.substr(1);
        size_t lowered = std::min(rest.size(), kLowered);
        return AnsiUpperCase(text.substr(0, 1)) + AnsiLowerCase(rest.substr(0, lowered)) +
               rest.substr(lowered);
    }
    default:
        return text;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Expands the template for one match; false when a group reference is
// malformed. group(i) gives the text of group i (0 = the whole match).
template <typename GroupText>
bool expandTemplate(const AnsiString& templ, uint32_t groups, GroupText group, AnsiString& out) {
    const char* p = templ.c_str();
    while (*p != '\0') {
        if (*p != '{') {
            out += *p++;
            continue;
        }
        ++p;
        char casing = 0;
        switch (*p) {
        case 'c':
        case 'C':
            casing = 'c';
            break;
        case 'l':
        case 'L':
            casing = 'l';
            break;
        case 'u':
        case 'U':
            casing = 'u';
            break;
        default:
            break;
        }
        if (casing != 0)
            ++p;
        uint32_t low = 0;
        uint32_t high = 0;
        if (*p == '-') {
            if (!isDigit(p[1]))
                return false;
            low = 1;
            p = Regex::ParseDigits(p + 1, high);
        } else {
            p = Regex::ParseDigits(p, low);
            if (*p == '-') {
                ++p;
                if (*p == '}')
                    high = groups;
                else if (isDigit(*p))
                    p = Regex::ParseDigits(p, high);
                else
                    return false;
            } else {
                high = low;
            }
        }
        while (*p != '\0' && *p != '}')
            ++p;
        if (*p == '}')
            ++p;
        low = std::min(low, groups);
        high = std::min(high, groups);
        for (uint32_t i = low; i <= high; ++i)
            out += convertCase(group(i), casing);
    }
    return true;
}

} // namespace

Regex::Regex() {
    matchData_ = pcre2_match_data_create(kPairs, nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (matchData_ == nullptr || context_ == nullptr) {
        pcre2_match_data_free(matchData_);
        pcre2_match_context_free(context_);
        throw std::bad_alloc();
    }
    pcre2_set_match_limit(context_, kMatchLimit);
}

Regex::~Regex() {
    pcre2_code_free(code_);
    pcre2_match_data_free(matchData_);
    pcre2_match_context_free(context_);
}

const char* Regex::ParseDigits(const char* p, uint32_t& value) {
    return ::ParseDigits(p, value);
}

bool Regex::SetPattern(const AnsiString& pattern, int options) {
    if (pattern == pattern_)
        return valid_;
    pattern_ = pattern;
    pcre2_code_free(code_);
    code_ = nullptr;
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Subjects are Windows-1252 bytes: a pattern may not switch UTF on.
    code_ =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      static_cast<uint32_t>(options) | PCRE2_NEVER_UTF, &error, &offset, nullptr);
    if (code_ == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        valid_ = false;
        errorText_ = reinterpret_cast<const char*>(message);
        errorOffset_ = static_cast<int32_t>(offset);
        return false;
    }
    valid_ = true;
    errorText_.clear();
    errorOffset_ = 0;
    return true;
}

DataStore* Regex::Match(const AnsiString& subject, bool withGroups, DataStore* result) {
    if (!valid_)
        return nullptr;
    std::unique_ptr<DataStore> owned;
    if (result == nullptr) {
        owned = std::make_unique<DataStore>("Regex");
        result = owned.get();
    }
    result->SetType(dsEmpty);
    result->SetType(dsArray);

    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    const size_t length = subject.size();
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(matchData_);
    int32_t count = 0;
    PCRE2_SIZE offset = 0;
    uint32_t options = 0;
    bool retried = false;
    for (;;) {
        int rc = pcre2_match(code_, text, length, offset, options, matchData_, context_);
        PCRE2_SIZE start = 0;
        PCRE2_SIZE end = 0;
        if (rc == PCRE2_ERROR_NOMATCH) {
            if (!retried)
                break;
            // No non-empty match where the empty one ended: move on by one.
            start = offset;
            end = offset + 1;
        } else {
            if (rc < 0)
                throw Exception("RegEx Matching error " + std::to_string(rc));
            if (rc == 0)
                throw Exception("RegEx ovector only has room for " + std::to_string(kPairs - 1) +
                                " captured substrings");
            start = vector[0];
            end = vector[1];
            DataStore* match = result->Item(++count);
            match->SetType(dsCollection);
            recordSpan(match, subject, start, end);
            if (withGroups) {
                DataStore* groups = match->Use("REF", dsArray);
                for (int i = 1; i < rc; ++i) {
                    DataStore* group = groups->Item(i);
                    group->SetType(dsCollection);
                    recordSpan(group, subject, vector[2 * i], vector[2 * i + 1]);
                }
            }
        }
        // After an empty match, first look for a non-empty one at the same
        // place, so that the search cannot stand still.
        retried = end == start;
        if (retried && end == length)
            break;
        offset = end;
        options = retried ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    owned.release();
    return result;
}

AnsiString Regex::Substitute(DataStore* matches, const AnsiString& subject,
                             const AnsiString& templ) {
    AnsiString out = subject;
    if (matches == nullptr)
        return out;
    // Last match first, so that the positions of the earlier ones stay valid.
    for (int32_t k = matches->ArrayCount(); k >= 1; --k) {
        DataStore* match = matches->Item(k);
        const int32_t start = match->Use("START", dsInt)->AsInt();
        const int32_t length = match->Use("LENGTH", dsInt)->AsInt();
        DataStore* refs = match->Use("REF", dsArray);
        const auto groups = static_cast<uint32_t>(refs->ArrayCount());
        auto group = [&](uint32_t i) -> AnsiString {
            DataStore* holder = i == 0 ? match : refs->Item(static_cast<int32_t>(i));
            DataStore* data = holder->Get("DATA");
            return data ? data->StringCell() : AnsiString();
        };
        AnsiString expansion;
        if (!expandTemplate(templ, groups, group, expansion))
            return "";
        // The tree may come from a caller who changed START or LENGTH, or
        // from another subject: delete only what lies in the text, and put
        // the expansion at its end when the start lies beyond it.
        const auto size = static_cast<int32_t>(out.size());
        if (start >= 1 && start <= size && length > 0)
            out.erase(static_cast<size_t>(start) - 1,
                      static_cast<size_t>(std::min(length, size - start + 1)));
        const int32_t at = std::clamp<int32_t>(start, 1, static_cast<int32_t>(out.size()) + 1);
        out.insert(static_cast<size_t>(at) - 1, expansion);
    }
    return out;
}
