// The numbers of a feature-file line, read without streams, locales or
// allocation. Each reader accepts and rejects exactly what the extraction
// operator of a classic-locale istream accepts and rejects for the same type,
// and stops at the same character, so a line is split into numbers the same
// way: white space is skipped first, a leading '+' is allowed, "nan" and "inf"
// are not numbers, "1e" is a failed read (not 1), and a value too large for
// the type is a failed read.
#pragma once

#include <charconv>
#include <ctime>
#include <string_view>

namespace featureline {

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline const char* SkipSpace(const char* p, const char* end) {
    while (p != end && IsSpace(*p)) ++p;
    return p;
}

// A whole number; on success p moves behind it.
inline bool ReadWholeNumber(const char*& p, const char* end, time_t& out) {
    const char* q = SkipSpace(p, end);
    if (q != end && *q == '+') {
        ++q;
        if (q != end && *q == '-') return false;  // "+-5": the sign is taken, no digit follows
    }
    long long v;
    const auto r = std::from_chars(q, end, v);
    if (r.ec != std::errc()) return false;
    out = static_cast<time_t>(v);
    p = r.ptr;
    return true;
}

// The rare path of ReadDecimal: a value beyond the range of double. Too large
// is a failed read, too small reads as zero (what the stream gives for both).
bool ReadOutOfRangeDecimal(const char* first, const char* last, double& out);

// A floating-point number in the classic C form; on success p moves behind it.
inline bool ReadDecimal(const char*& p, const char* end, double& out) {
    const char* q = SkipSpace(p, end);
    if (q != end && *q == '+') {
        ++q;
        if (q != end && *q == '-') return false;
    }
    // from_chars would also take "inf" and "nan"; the stream takes only digits and '.'.
    const char* m = (q != end && *q == '-') ? q + 1 : q;
    if (m == end || !(IsDigit(*m) || *m == '.')) return false;
    double v;
    const auto r = std::from_chars(q, end, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) return false;
    // An 'e' not followed by an exponent: the stream takes the 'e' along and then
    // fails, from_chars leaves it behind. An 'e' after a complete exponent ends both.
    if (r.ptr != end && (*r.ptr == 'e' || *r.ptr == 'E')) {
        bool hasExponent = false;
        for (const char* c = q; c != r.ptr; ++c) hasExponent |= (*c == 'e' || *c == 'E');
        if (!hasExponent) return false;
    }
    if (r.ec == std::errc::result_out_of_range) {
        if (!ReadOutOfRangeDecimal(q, r.ptr, v)) return false;
    }
    out = v;
    p = r.ptr;
    return true;
}

enum class LineStatus {
    Ok,         // time and value read
    NoTime,     // the line does not start with a readable time stamp
    BadColumns  // a column before the value, or the value, could not be read
};

// Reads the time stamp, passes over `before` numbers and reads the value.
[[gnu::always_inline]] inline LineStatus ReadFeatureLine(std::string_view line, int before, time_t& time, double& value) {
    const char* p = line.data();
    const char* const end = p + line.size();
    if (!ReadWholeNumber(p, end, time)) return LineStatus::NoTime;
    double ignored;
    for (int i = 0; i < before; ++i)
        if (!ReadDecimal(p, end, ignored)) return LineStatus::BadColumns;
    if (!ReadDecimal(p, end, value)) return LineStatus::BadColumns;
    return LineStatus::Ok;
}

}  // namespace featureline
