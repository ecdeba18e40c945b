// The numbers of a feature-file line, read without streams, locales or
// allocation. Each reader accepts and rejects exactly what the extraction
// operator of a classic-locale istream accepts and rejects for the same type,
// and stops at the same character, so a line is split into numbers the same
// way: white space is skipped first, a leading '+' is allowed, "nan" and "inf"
// are not numbers, "1e" is a failed read (not 1), and a value too large for
// the type is a failed read.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>

namespace featureline {

// The white space of the classic locale: a blank, and '\t' '\n' '\v' '\f' '\r', which follow each other.
inline bool IsSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digit runs shorter than this are read directly; they cannot overflow a long long.
constexpr long kShortDigits = 19;
// The most digits of a decimal read directly; their number stays below 2^64.
constexpr long kMostDecimalDigits = 19;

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
    // Up to 18 digits cannot overflow: the common time stamp is taken here, a sign
    // or a longer run of digits by from_chars.
    unsigned long long digits = 0;
    const char* d = q;
    for (; d != end && IsDigit(*d) && d - q < kShortDigits; ++d) digits = digits * 10 + static_cast<unsigned>(*d - '0');
    if (d != q && d - q < kShortDigits) {
        out = static_cast<time_t>(digits);
        p = d;
        return true;
    }
    long long v;
    const auto r = std::from_chars(q, end, v);
    if (r.ec != std::errc()) return false;
    out = static_cast<time_t>(v);
    p = r.ptr;
    return true;
}

// Digits with at most one point between digits, 19 digits at most, no exponent
// behind: the value is its digits divided by a power of ten. While the digits
// stay within 2^53 and the power within 10^22 both are exact doubles, and the one
// division rounds the exact quotient as every correct reader of the text does.
// Returns where the number ends, or nullptr for any other form (the caller reads
// it the general way).
inline const char* ReadShortDecimal(const char* d, const char* end, bool negative, double& out) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* const start = d;
    unsigned long long digits = 0;
    for (; d != end && IsDigit(*d); ++d) {
        if (d - start == kMostDecimalDigits) return nullptr;
        digits = digits * 10 + static_cast<unsigned>(*d - '0');
    }
    if (d == start) return nullptr;
    int fraction = 0;
    if (d != end && *d == '.') {
        const char* const point = d++;
        for (; d != end && IsDigit(*d); ++d) {
            if (d - start - 1 == kMostDecimalDigits) return nullptr;
            digits = digits * 10 + static_cast<unsigned>(*d - '0');
        }
        fraction = static_cast<int>(d - point - 1);
        if (fraction == 0) return nullptr;  // "5." and "5.e3"
    }
    if (d != end && (*d == 'e' || *d == 'E')) return nullptr;
    if (digits > (1ULL << 53) || fraction > 22) return nullptr;
    const double v = static_cast<double>(digits) / kPowersOfTen[fraction];
    out = negative ? -v : v;
    return d;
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
    if (const char* e = ReadShortDecimal(m, end, m != q, out)) {
        p = e;
        return true;
    }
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
    Ok,          // time and value read
    NoTime,      // the line does not start with a readable time stamp
    BadColumns,  // a column before the value, or the value, could not be read
    Glued        // one of them runs on into text ("0,9508", "1.5abc", "1262304000.5")
};

// A number of a line ends at white space or at the line's end: what stands right
// behind it would otherwise be dropped unseen (a decimal comma reads as the whole
// part alone).
inline bool EndsNumber(const char* p, const char* end) { return p == end || IsSpace(*p); }

// Reads the time stamp, passes over `before` numbers and reads the value.
[[gnu::always_inline]] inline LineStatus ReadFeatureLine(std::string_view line, int before, time_t& time, double& value) {
    const char* p = line.data();
    const char* const end = p + line.size();
    if (!ReadWholeNumber(p, end, time)) return LineStatus::NoTime;
    if (!EndsNumber(p, end)) return LineStatus::Glued;
    double ignored;
    for (int i = 0; i < before; ++i) {
        if (!ReadDecimal(p, end, ignored)) return LineStatus::BadColumns;
        if (!EndsNumber(p, end)) return LineStatus::Glued;
    }
    if (!ReadDecimal(p, end, value)) return LineStatus::BadColumns;
    if (!EndsNumber(p, end)) return LineStatus::Glued;
    return LineStatus::Ok;
}

// For a line ReadFeatureLine finds Glued: the number that runs on, with the text
// behind it up to the next white space, as written.
inline std::string_view GluedNumber(std::string_view line, int before) {
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int i = 0; i <= before + 1; ++i) {
        const char* const start = SkipSpace(p, end);
        time_t time;
        double number;
        if (!(i == 0 ? ReadWholeNumber(p, end, time) : ReadDecimal(p, end, number))) break;
        if (EndsNumber(p, end)) continue;
        while (p != end && !IsSpace(*p)) ++p;
        return std::string_view(start, static_cast<std::size_t>(p - start));
    }
    return std::string_view();
}

// Whether the eight characters loaded into a little-endian word are all digits:
// no byte lies below '0' (subtracting 0x30 borrows) or above '9' (adding 0x46 carries).
inline bool AreEightDigits(std::uint64_t eight) {
    return (((eight + 0x4646464646464646ULL) | (eight - 0x3030303030303030ULL)) & 0x8080808080808080ULL) == 0;
}

// The number eight digits loaded into a little-endian word make, the first the most
// significant: pairs, then groups of four, then the whole, in three multiplications.
inline std::uint64_t EightDigitsValue(std::uint64_t eight) {
    eight -= 0x3030303030303030ULL;
    eight = (eight * 10 + (eight >> 8)) & 0x00FF00FF00FF00FFULL;       // two-digit numbers
    eight = (eight * 100 + (eight >> 16)) & 0x0000FFFF0000FFFFULL;     // four-digit numbers
    return (eight * 10000 + (eight >> 32)) & 0xFFFFFFFFULL;            // the eight-digit number
}

// The common line in one pass over buffered text from p: a time stamp of digits,
// blanks or tabs, and a short decimal right before the line feed. Returns the line
// feed, having read what ReadFeatureLine reads from the line with no column before
// the value; nullptr when the text from p is no such line (it is then read as a
// line the general way).
inline const char* ReadPlainLine(const char* p, const char* end, time_t& time, double& value) {
    unsigned long long t = 0;
    const char* d = p;
    // A time stamp has ten digits: the first eight are taken at once.
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t eight;
        if (end - p >= 8) {
            std::memcpy(&eight, p, 8);
            if (AreEightDigits(eight)) {
                t = EightDigitsValue(eight);
                d += 8;
            }
        }
    }
    for (; d != end && IsDigit(*d); ++d) {
        if (d - p == kShortDigits - 1) return nullptr;
        t = t * 10 + static_cast<unsigned>(*d - '0');
    }
    if (d == p || d == end || (*d != '\t' && *d != ' ')) return nullptr;
    do ++d;
    while (d != end && (*d == '\t' || *d == ' '));
    const bool negative = d != end && *d == '-';
    double v;
    d = ReadShortDecimal(d + (negative ? 1 : 0), end, negative, v);
    if (d == nullptr || d == end || *d != '\n') return nullptr;
    time = static_cast<time_t>(t);
    value = v;
    return d;
}

}  // namespace featureline
