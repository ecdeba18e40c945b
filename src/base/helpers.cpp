#include "base/helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "base/Log.h"
#include "base/TimeBounds.h"

std::string trim(const std::string& source, const char* delims) {
    const std::string::size_type last = source.find_last_not_of(delims);
    if (last == std::string::npos) return std::string();
    const std::string::size_type first = source.find_first_not_of(delims);
    return source.substr(first, last - first + 1);
}

std::string replace(std::string s, const std::string& find_what, const std::string& replace_with) {
    // An empty searched text would match everywhere without ever moving on.
    if (find_what.empty()) return s;
    std::string::size_type pos = 0;
    while ((pos = s.find(find_what, pos)) != std::string::npos) {
        s.replace(pos, find_what.size(), replace_with);
        pos += replace_with.size();
    }
    return s;
}

namespace {

// A string stream that fails to allocate sets its bad bit instead of throwing, and the
// text would then pass for one that is no number: the failure is passed on as what it is.
void PassOnLostMemory(const std::istream& is) {
    if (is.bad()) throw std::bad_alloc();
}

// The stream's own extraction rules: leading white space is skipped, reading
// stops at the first character that cannot continue the number, an unreadable
// text leaves 0 and an int beyond its range becomes the nearest limit.
template <class T>
T ReadNumber(const std::string& str) {
    T value = 0;
    if (str.empty()) return value;
    std::istringstream is(str);
    is >> value;
    PassOnLostMemory(is);
    return value;
}

}  // namespace

int StringToInt(std::string str) { return ReadNumber<int>(str); }

double StringToDouble(std::string str) { return ReadNumber<double>(str); }

WholeNumber ParseWholeNumber(std::string_view text, long long& value) {
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == sign) return WholeNumber::NotANumber;
    for (std::size_t i = sign; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return WholeNumber::NotANumber;
    // from_chars takes a minus sign only.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error == std::errc()) return WholeNumber::Read;
    value = text[0] == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return WholeNumber::OutOfRange;
}

WholeNumber ParseTimeStamp(std::string_view text, time_t& value, time_t latest) {
    long long read = 0;
    WholeNumber result = ParseWholeNumber(text, read);
    if (result == WholeNumber::Read && (read > latest || read < -latest - 1)) result = WholeNumber::OutOfRange;
    if (result == WholeNumber::Read) value = static_cast<time_t>(read);
    return result;
}

std::string RefusedTimeStamp(std::string_view text, WholeNumber fault, time_t latest) {
    std::string shown = "\"";  // apart: see TwoDigits
    shown += std::string(text) + "\"";
    if (fault == WholeNumber::NotANumber)
        return shown + " is not a whole number of seconds: a time stamp is written as digits with an optional sign "
                       "and nothing else";
    return shown + " lies beyond the time stamps that can be read, whole seconds from " + std::to_string(-latest - 1) +
           " to " + std::to_string(latest);
}

namespace {

const char* const kOperators = "/* +";

double Apply(char op, double left, double right) {
    switch (op) {
        case '/': return left / right;
        case '*': return left * right;
        default: return left + right;  // blank and '+'
    }
}

constexpr std::size_t kReadInFull = std::string::npos;

bool IsOperator(char c) { return c == '/' || c == '*' || c == ' ' || c == '+'; }
bool IsUnit(char c) { return c == 's' || c == 'm' || c == 'h' || c == 'd'; }
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-'; }
bool IsSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == ' '; }

// Where the reading of StringToDouble stops in a non-empty text: kReadInFull when it
// takes every character, 0 when it takes none.
std::size_t NumberStop(std::string_view text) {
    std::istringstream is{std::string(text)};
    double value;
    is >> value;
    PassOnLostMemory(is);
    if (is.fail()) return 0;
    if (is.eof()) return kReadInFull;
    return static_cast<std::size_t>(is.tellg());
}

// Where the reading of one item by Interpret (or, for durations, by InterpretTime)
// stops before its end: kReadInFull when every character takes part in the value.
// Each operand must be read in full, '*' and '/' need an operand on both sides, the
// number of a unit letter stands right in front of it, and at least one number must
// be there. Empty operands next to a blank or '+' count as 0, as the rules read them:
// "30 m" (a unit letter after a blank) is 30 seconds.
std::size_t UnreadAt(std::string_view text, bool duration) {
    bool anyNumber = false;
    std::size_t start = 0;  // of the operand being scanned
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsOperator(text[i])) {
            if (i > start) {
                const std::size_t stop = NumberStop(text.substr(start, i - start));
                if (stop != kReadInFull) return start + stop;
                anyNumber = true;
            }
            if (i < text.size() && (text[i] == '*' || text[i] == '/') &&
                (i == 0 || IsOperator(text[i - 1]) || i + 1 == text.size() || IsOperator(text[i + 1])))
                return i;
            start = i + 1;
        } else if (duration && IsUnit(text[i])) {
            std::size_t run = i;
            while (run > start && IsNumberChar(text[run - 1])) --run;
            for (std::size_t k = start; k < run; ++k)
                if (!IsSpace(text[k])) return k;
            if (run < i) {
                const std::size_t stop = NumberStop(text.substr(run, i - run));
                if (stop != kReadInFull) return run + stop;
                anyNumber = true;
            } else if (i == 0 || text[i - 1] != ' ') {
                return i;
            }
            start = i + 1;
        }
    }
    return anyNumber ? kReadInFull : 0;
}

const char* const kNumberForm =
    "a number is written like 12, -0.5 or 2.5e-3, without a unit, and may be an expression such as 2*1.5 "
    "worked out from left to right";
const char* const kDurationForm =
    "a duration is a number of seconds or a number directly followed by one of the units s, m, h or d, and may "
    "be an expression such as 1h30m or 2*1h";
const char* const kListForm =
    "; the items of a list are separated by blanks or line breaks, and a range is written first:step:last";

// `named` says which item of the setting's text is meant ("its item \"abc\""), and is
// empty when the item is the whole text.
[[noreturn]] void RejectUnread(const std::string& setting, const std::string& text, const std::string& named,
                               const std::string& item, std::size_t stop, bool duration, bool list) {
    std::string message = "The setting " + setting + " is \"" + text + "\"";
    message += named.empty() ? ", which" : ": " + named;
    if (stop == 0)
        message += duration ? " is not a duration" : " is not a number";
    else
        message += " is read only up to \"" + item.substr(0, stop) + "\", \"" + item.substr(stop) + "\" is left over";
    analyzeLog.error(message + " (" + (duration ? kDurationForm : kNumberForm) + (list ? kListForm : "") + ")!");
}

// Read for a setting (and only then), an item of its text must be read in full; an
// empty text is a setting not given. `list` says whether the text is read as a list.
void CheckReadInFull(const std::string& setting, const std::string& text, const std::string& named,
                     const std::string& item, bool duration, bool list) {
    if (setting.empty() || text.empty()) return;
    const std::size_t stop = UnreadAt(item, duration);
    if (stop != kReadInFull) RejectUnread(setting, text, named, item, stop, duration, list);
}

// 0/0, or 1/0*0, has no value: read as 0 (which truncation and the casts would make
// of it) it would pass every bound check as a value never written.
void CheckIsNumber(const std::string& setting, const std::string& text, const std::string& named, double value) {
    if (setting.empty() || !std::isnan(value)) return;
    analyzeLog.error("The setting " + setting + " is \"" + text + "\"" +
                     (named.empty() ? ", which gives" : ": " + named + " gives") +
                     " nan, no number at all (0/0 and the like have no value)!");
}

// Strictly left to right and without precedence. Walking the operators forwards
// gives the same value as splitting at the rightmost one and recursing on the
// left part, without a recursion as deep as the text has operators.
double Evaluate(const std::string& str) {
    if (str.empty()) return 0.0;
    std::string::size_type op = str.find_first_of(kOperators);
    if (op == std::string::npos) return StringToDouble(str);

    double value;
    if (op == 0) {
        const std::string::size_type next = str.find_first_of(kOperators, 1);
        const std::string operand = str.substr(1, next == std::string::npos ? std::string::npos : next - 1);
        value = (str[0] == '/' || str[0] == '*') ? 0.0 : StringToDouble(operand);
        op = next;
    } else {
        value = StringToDouble(str.substr(0, op));
    }
    while (op != std::string::npos) {
        const std::string::size_type next = str.find_first_of(kOperators, op + 1);
        const std::string operand =
            str.substr(op + 1, next == std::string::npos ? std::string::npos : next - op - 1);
        value = Apply(str[op], value, StringToDouble(operand));
        op = next;
    }
    return value;
}

}  // namespace

double Interpret(std::string str, const std::string& setting) {
    CheckReadInFull(setting, str, "", str, false, false);
    const double value = Evaluate(str);
    CheckIsNumber(setting, str, "", value);
    return value;
}

double ReadAndConsumeLastDouble(std::string& str) {
    static const std::string numberChars = "0123456789.eE-";
    std::string::size_type start = str.size();
    while (start > 0 && numberChars.find(str[start - 1]) != std::string::npos) --start;
    const double value = StringToDouble(str.substr(start));
    str.erase(start);
    return value;
}

namespace {

// Plain decimal without exponent and with the shortest digits that read back to
// the same value: an exponent such as "e+06" would be split by Interpret at its '+'.
// A product too large for a double is written as the largest one, which reads back
// as a duration beyond every bound rather than as "inf", which reads as 0.
std::string PlainDecimal(double value) {
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

long UnitFactor(char unit) {
    switch (unit) {
        case 's': return 1;
        case 'm': return 60;
        case 'h': return 3600;
        default: return 86400;  // 'd'
    }
}

// In seconds, before the cut to whole seconds.
double EvaluateSeconds(std::string str) {
    static const char* const units = "smhd";
    for (const char* u = units; *u; ++u) str = replace(str, std::string(1, *u), std::string(1, *u) + "+");

    std::string::size_type pos;
    while ((pos = str.find_first_of(units)) != std::string::npos) {
        const long factor = UnitFactor(str[pos]);
        std::string head = str.substr(0, pos);
        const std::string tail = str.substr(pos + 1);
        const double number = ReadAndConsumeLastDouble(head);
        str = head + PlainDecimal(number * static_cast<double>(factor)) + tail;
    }
    return Evaluate(str);
}

}  // namespace

time_t InterpretTime(std::string str, const std::string& setting) {
    CheckReadInFull(setting, str, "", str, true, false);
    const double seconds = EvaluateSeconds(str);
    CheckIsNumber(setting, str, "", seconds);
    return TruncateToward<time_t>(seconds);
}

namespace {

// The three parts of first:step:last, or nothing when the item is not a range.
bool SplitRange(const std::string& str, std::string parts[3]) {
    if (std::count(str.begin(), str.end(), ':') != 2) return false;
    const std::string::size_type c1 = str.find(':');
    const std::string::size_type c2 = str.find(':', c1 + 1);
    parts[0] = str.substr(0, c1);
    parts[1] = str.substr(c1 + 1, c2 - c1 - 1);
    parts[2] = str.substr(c2 + 1);
    return true;
}

// A list being read for a setting (or, with an empty setting, leniently).
struct ListReading {
    const std::string& setting;
    const std::string& text;  // the setting's whole text
    Negative negative;
};

// How a message names an item of the list: not at all when it is the whole text.
std::string ItemNamed(const ListReading& list, const std::string& item) {
    return item == list.text ? "" : "its item \"" + item + "\"";
}

// How a message names part k (first, step, last) of a range of the list.
std::string PartNamed(const ListReading& list, const std::string& range, int k, const std::string& part) {
    static const char* const ofTheRange[] = {"the range's first value", "the range's step", "the range's last value"};
    static const char* const ofARange[] = {"the first value", "the step", "the last value"};
    if (range == list.text) return std::string(ofTheRange[k]) + " \"" + part + "\"";
    return std::string(ofARange[k]) + " \"" + part + "\" of its range \"" + range + "\"";
}

// The start of every message about a range, followed by what is wrong with it.
std::string RangeSubject(const ListReading& list, const std::string& range) {
    if (list.setting.empty()) return "The range \"" + range + "\"";
    if (range == list.text) return "The setting " + list.setting + " is the range \"" + range + "\", which";
    return "The setting " + list.setting + " is \"" + list.text + "\": its range \"" + range + "\"";
}

[[noreturn]] void RangeNeverEnds(const ListReading& list, const std::string& range) {
    analyzeLog.error(RangeSubject(list, range) +
                     " never reaches its end: its step must be positive and large enough to change each value!");
}

// A range such as 0:1:1e30 (or one ending at "1/0", the largest time) would fill
// memory for minutes before any item is used; `items` is its count, worked out
// before the first item is made.
void CheckRangeLength(const ListReading& list, const std::string& range, bool tooLong, const std::string& items) {
    if (tooLong)
        analyzeLog.error(RangeSubject(list, range) + " would hold " + items + " items: a range may hold at most " +
                         std::to_string(kMostRangeItems) + "!");
}

// Several ranges in one list are held to the bound of one.
void CheckListLength(const ListReading& list, std::size_t held, unsigned long long added) {
    if (held + added <= static_cast<unsigned long long>(kMostRangeItems)) return;
    analyzeLog.error((list.setting.empty() ? "The list \"" + list.text + "\""
                                           : "The setting " + list.setting + " is \"" + list.text + "\", which") +
                     " would hold more than " + std::to_string(kMostRangeItems) + " values: a list may hold at most " +
                     std::to_string(kMostRangeItems) + "!");
}

// Read for a setting, a range written downwards is a slip, not a list meant to be empty.
void CheckUpwards(const ListReading& list, const std::string& range) {
    if (list.setting.empty()) return;
    analyzeLog.error(RangeSubject(list, range) +
                     " has its last value below its first: it would hold no value (a range is written "
                     "first:step:last, from its smallest value up to its largest)!");
}

// How a message shows the value an item gives.
std::string Gives(double value) { return std::isnan(value) ? "nan" : ToString(value); }
std::string Gives(long seconds) { return std::to_string(seconds) + " seconds"; }

// `named` says which item of the text is meant, as RejectUnread does.
template <class T>
void CheckNotNegative(Negative negative, const std::string& setting, const std::string& text, const std::string& named,
                      T value) {
    if (negative == Negative::Allowed || !(value < 0)) return;
    analyzeLog.error("The setting " + setting + " is \"" + text + "\"" +
                     (named.empty() ? ", which gives " + Gives(value) + ", but it cannot be negative!"
                                    : ": " + named + " gives " + Gives(value) + ", but none can be negative!"));
}

// An item of a list, or a part of one of its ranges, read in full and as a number.
double ReadListNumber(const ListReading& list, const std::string& named, const std::string& item, bool duration) {
    CheckReadInFull(list.setting, list.text, named, item, duration, true);
    const double value = duration ? EvaluateSeconds(item) : Evaluate(item);
    CheckIsNumber(list.setting, list.text, named, value);
    return value;
}

void AppendItem(vec<double>& result, const ListReading& list, const std::string& item) {
    const std::string named = ItemNamed(list, item);
    const double value = ReadListNumber(list, named, item, false);
    CheckNotNegative(list.negative, list.setting, list.text, named, value);
    result.push_back(value);
}

void AppendItem(vec<long>& result, const ListReading& list, const std::string& item) {
    const std::string named = ItemNamed(list, item);
    const long value = TruncateToward<time_t>(ReadListNumber(list, named, item, true));
    CheckNotNegative(list.negative, list.setting, list.text, named, value);
    result.push_back(value);
}

// The last value of a range of numbers may lie this share of a step beyond its end, so
// that 0:0.1:0.3 ends at 0.3 whatever the rounding of (0.3 - 0) / 0.1.
constexpr double kRangeEndTolerance = 1e-8;

// The power of ten of the leading digit of |value| once it is written with 15 digits.
int DecimalExponent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    return std::atoi(std::strchr(text, 'e') + 1);
}

// first + k·step, kept to the 15 significant digits that a double holds of any
// decimal number, counted from the larger of the value and the step: so 0:0.1:1 gives
// 0.3, 0.6 and 0.8 as if written out, not 0.30000000000000004, 0.6000000000000001 and
// 0.7999999999999999, and the value of -0.3:0.1:0.3 that lies within the step's
// rounding of 0 is 0. Scaled to the step, this holds at any magnitude (5e-9:1e-8:3e-8).
// Where 15 digits cannot tell the values apart (1e15:0.5:1e15+1), the sum stays as it is.
double RangeValue(double first, double step, long long k) {
    const double value = first + static_cast<double>(k) * step;
    if (value == 0) return 0.0;
    if (!std::isfinite(value)) return value;
    const int exponent = DecimalExponent(value);
    const int digits = 15 - (std::max(exponent, DecimalExponent(step)) - exponent);
    double rounded = 0.0;
    if (digits > 0) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        rounded = std::strtod(text, nullptr);
    }
    return std::fabs(rounded - value) <= 1e-9 * step ? rounded : value;
}

void AppendRange(vec<double>& result, const ListReading& list, const std::string& range,
                 const std::string parts[3]) {
    double values[3];
    for (int k = 0; k < 3; ++k) values[k] = ReadListNumber(list, PartNamed(list, range, k, parts[k]), parts[k], false);
    const double first = values[0], step = values[1], last = values[2];
    // Read leniently, a range without a first or a last value holds none.
    if (std::isnan(first) || std::isnan(last)) return;
    if (first > last + (step > 0 ? kRangeEndTolerance * step : 0.0)) return CheckUpwards(list, range);
    if (!(step > 0)) RangeNeverEnds(list, range);
    const double steps = (last - first) / step + kRangeEndTolerance;
    // Not below the bound takes in a range from one infinity to the other, whose count is no number.
    CheckRangeLength(list, range, !(steps < static_cast<double>(kMostRangeItems)),
                     steps < 1e18 ? std::to_string(static_cast<long long>(steps) + 1)
                                  : std::isfinite(steps) ? ToString(steps) : "endlessly many");
    const long long count = static_cast<long long>(steps) + 1;
    CheckListLength(list, result.size(), static_cast<unsigned long long>(count));
    // The values rise from the first one.
    CheckNotNegative(list.negative, list.setting, list.text, PartNamed(list, range, 0, parts[0]), first);
    for (long long k = 0; k < count; ++k) {
        const double value = k == 0 ? first : RangeValue(first, step, k);
        if (k > 0 && !(value > result.back())) RangeNeverEnds(list, range);
        result.push_back(value);
    }
}

void AppendRange(vec<long>& result, const ListReading& list, const std::string& range, const std::string parts[3]) {
    long values[3];
    for (int k = 0; k < 3; ++k)
        values[k] = TruncateToward<time_t>(ReadListNumber(list, PartNamed(list, range, k, parts[k]), parts[k], true));
    const long first = values[0], step = values[1], last = values[2];
    if (first > last) return CheckUpwards(list, range);
    CheckNotNegative(list.negative, list.setting, list.text, PartNamed(list, range, 0, parts[0]), first);
    if (step <= 0) RangeNeverEnds(list, range);
    // The span of two longs fits an unsigned long even when their difference would not fit a long.
    const unsigned long steps =
        (static_cast<unsigned long>(last) - static_cast<unsigned long>(first)) / static_cast<unsigned long>(step);
    CheckRangeLength(list, range, steps >= static_cast<unsigned long>(kMostRangeItems),
                     steps == std::numeric_limits<unsigned long>::max() ? "18446744073709551616"
                                                                        : std::to_string(steps + 1));
    CheckListLength(list, result.size(), steps + 1);
    for (long v = first; v <= last;) {
        result.push_back(v);
        // Beyond the largest value means beyond last as well.
        if (__builtin_add_overflow(v, step, &v)) break;
    }
}

// Items one after another, each a value or a range, in the order written.
template <class T>
vec<T> ReadList(const std::string& str, const std::string& setting, Negative negative) {
    const ListReading list{setting, str, negative};
    vec<T> result;
    std::istringstream is(str);
    std::string piece;
    while (is >> piece) {
        std::string parts[3];
        if (SplitRange(piece, parts))
            AppendRange(result, list, piece, parts);
        else
            AppendItem(result, list, piece);
    }
    PassOnLostMemory(is);
    return result;
}

}  // namespace

vec<double> ReadDoubleVector(std::string str, const std::string& setting, Negative negative) {
    return ReadList<double>(str, setting, negative);
}

vec<long> ReadTimeVector(std::string str, const std::string& setting, Negative negative) {
    return ReadList<long>(str, setting, negative);
}

namespace {

// A duration or offset beyond 100 years can only be a slip ("1/0" reads as the
// largest time), and the sums of the analysis would leave the range of time_t.
void CheckDuration(time_t value, const std::string& text, const std::string& setting) {
    if (!IsDuration(value))
        analyzeLog.error("The setting " + setting + " is \"" + text + "\", which gives " + std::to_string(value) +
                         " seconds: durations and offsets must lie between -" + std::to_string(kLongestDuration) +
                         " and " + std::to_string(kLongestDuration) + " seconds (100 years)!");
}

}  // namespace

time_t ReadDuration(const std::string& text, const std::string& setting, Negative negative) {
    const time_t value = InterpretTime(text, setting);
    CheckDuration(value, text, setting);
    CheckNotNegative(negative, setting, text, "", static_cast<long>(value));
    return value;
}

vec<long> ReadDurations(const std::string& text, const std::string& setting, Negative negative) {
    vec<long> values = ReadTimeVector(text, setting, negative);
    for (long v : values) CheckDuration(v, text, setting);
    return values;
}

int ReadCount(const std::string& text, const std::string& setting) {
    const double value = Interpret(text, setting);
    if (setting.empty() || text.empty()) return TruncateToward<int>(value);
    if (!(value >= 0 && value <= std::numeric_limits<int>::max() && value == std::floor(value)))
        analyzeLog.error("The setting " + setting + " is \"" + text + "\", which gives " + Gives(value) +
                         ", but it must be a whole number from 0 to " +
                         std::to_string(std::numeric_limits<int>::max()) + "!");
    return static_cast<int>(value);
}

namespace {

// The field of `length` digits at `at`; a year may be written as "-" and three
// digits, as TimeToString writes the years before 0.
bool ReadTimeField(const std::string& text, std::size_t at, std::size_t length, int& value) {
    const bool negative = length == 4 && text[at] == '-';
    value = 0;
    for (std::size_t i = at + (negative ? 1 : 0); i < at + length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    return true;
}

int DaysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string TwoDigits(int value) {
    // Appended rather than added to the temporary: g++ 12 at -O3 warns falsely of an
    // overlapping copy for a literal plus a string temporary.
    std::string digits = value < 10 ? "0" : "";
    return digits += std::to_string(value);
}

}  // namespace

time_t StringToTime(std::string timeStr, const std::string& where) {
    // Built only for a message.
    const auto said = [&] {
        return where.empty() ? "The time \"" + timeStr + "\"" : where + ": the time \"" + timeStr + "\"";
    };
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (timeStr.size() != 19 || timeStr[2] != '/' || timeStr[5] != '/' || timeStr[10] != '/' ||
        timeStr[13] != ':' || timeStr[16] != ':' || !ReadTimeField(timeStr, 0, 2, day) ||
        !ReadTimeField(timeStr, 3, 2, month) || !ReadTimeField(timeStr, 6, 4, year) ||
        !ReadTimeField(timeStr, 11, 2, hour) || !ReadTimeField(timeStr, 14, 2, minute) ||
        !ReadTimeField(timeStr, 17, 2, second))
        analyzeLog.error(said() + " should be formatted like \"DD/MM/YYYY/hh:mm:ss\"!");

    // The C library would roll a field over into the next one (the 31st of February
    // into March, the month 13 into the next year), so a text written month first or
    // mistyped would name another time than the one meant.
    std::string fault;
    if (month < 1 || month > 12)
        fault = "there is no month " + TwoDigits(month);
    else if (day < 1 || day > DaysInMonth(month, year))
        fault = "the month " + TwoDigits(month) + " of " + timeStr.substr(6, 4) + " has no day " + TwoDigits(day);
    else if (hour > 23)
        fault = "there is no hour " + TwoDigits(hour);
    else if (minute > 59)
        fault = "there is no minute " + TwoDigits(minute);
    else if (second > 59)
        fault = "there is no second " + TwoDigits(second);
    if (!fault.empty())
        analyzeLog.error(said() + " names no real time: " + fault +
                         " (DD/MM/YYYY/hh:mm:ss: the day from 01 to the last of its month, the month from 01 to 12, "
                         "the hour from 00 to 23, the minute and the second from 00 to 59)!");

    struct tm local{};
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // the library decides from the date
    return mktime(&local);
}

int StringToInt(std::string str, const std::string& setting) {
    const std::string text = trim(str);
    long long value = 0;
    if (text.empty()) return 0;
    if (!ReadWholeNumber(text, value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        analyzeLog.error("The setting " + setting + " is \"" + str + "\", which is not a whole number from " +
                         std::to_string(std::numeric_limits<int>::min()) + " to " +
                         std::to_string(std::numeric_limits<int>::max()) +
                         " (digits with an optional sign, such as -300, without a unit)!");
    return static_cast<int>(value);
}

std::string ShownLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kShownLineLength) return std::string(line.substr(0, kShownLineLength)) + "...";
    return std::string(line);
}

std::string operator+(std::string str, int i) { return str + ToString(i); }

void SkipByteOrderMark(std::istream& in) {
    const std::istream::pos_type start = in.tellg();
    char head[kByteOrderMark.size()];
    in.read(head, sizeof head);
    if (in.gcount() == sizeof head && std::string_view(head, sizeof head) == kByteOrderMark) return;
    in.clear();
    in.seekg(start);
}
