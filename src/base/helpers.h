// Free helpers: text, numbers, durations, times and folders.
#pragma once

#include <cstdint>
#include <istream>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/helpers/svector.h"

// --- text, numbers and times -------------------------------------------------

std::string trim(const std::string& source, const char* delims = " \t\r\n");
std::string replace(std::string s, const std::string& find_what, const std::string& replace_with);
int StringToInt(std::string str);
double StringToDouble(std::string str);
double ReadAndConsumeLastDouble(std::string& str);
// `setting` names where the text comes from (for example "SOPs" in a file). Read for
// a setting, every item must be read in full and give a number (0/0 gives none): an item that holds no number, or text
// that the reading stops before (a comma, a unit where none is read, a unit in upper
// case), ends the run with an error naming the setting and the item; an empty text
// is a setting not given and reads as 0 or as an empty list. Without a setting
// reading stops at the first character that cannot go on and the rest is ignored.
double Interpret(std::string str, const std::string& setting = "");
time_t InterpretTime(std::string str, const std::string& setting = "");
// For a whole number such as an offset: digits with an optional sign, within int.
int StringToInt(std::string str, const std::string& setting);
// Whether a setting may hold a value below 0. A duration or a count that cannot be
// negative ends the run on one, naming the setting, its text and the item; 0 is allowed.
enum class Negative { Allowed, Refused };
// A list is items separated by white space, each a value or a range first:step:last,
// read in the order written: "10m:10m:30m 1h" is 600, 1200, 1800 and 3600, duplicates
// kept. A range of numbers holds first + k * step up to the largest one at most 1e-8
// of a step beyond last, each kept to 15 significant digits counted from the larger of
// it and the step; a range of durations holds whole seconds up to last. Read for a setting, a
// value that is not a number (0/0) ends the run, and so does a range whose step is not
// positive, whose last value lies below its first, or that would hold more items than
// any list needs; each message names the setting.
vec<double> ReadDoubleVector(std::string str, const std::string& setting = "", Negative negative = Negative::Allowed);
vec<long> ReadTimeVector(std::string str, const std::string& setting = "", Negative negative = Negative::Allowed);
constexpr long long kMostRangeItems = 1000000;
// A duration setting, or a list of them, read as InterpretTime and ReadTimeVector read
// for a setting; every value must lie within 100 years either way (TimeBounds.h).
time_t ReadDuration(const std::string& text, const std::string& setting, Negative negative);
vec<long> ReadDurations(const std::string& text, const std::string& setting, Negative negative);
// A count (such as a number of columns) read as Interpret reads for a setting: a whole
// number from 0 up to the largest int. Without a setting, cut toward zero and not checked.
int ReadCount(const std::string& text, const std::string& setting);
// A time string DD/MM/YYYY/hh:mm:ss in local time, the form TimeToString writes. A
// text of another form, or one that names no real time (a month 13, a 31st of
// February, an hour 24, a minute 60), ends the run; `where` (a file and its line or
// element) then comes first in the message.
time_t StringToTime(std::string timeStr, const std::string& where = "");
// A whole number written as an optional sign and decimal digits, nothing else.
// Beyond the range of long long, value holds the nearest end of the range, so that
// each reader decides whether such a number is an error or a far-off value.
enum class WholeNumber { Read, NotANumber, OutOfRange };
WholeNumber ParseWholeNumber(std::string_view text, long long& value);
// False for any other text and for a value beyond the range of long long.
inline bool ReadWholeNumber(std::string_view text, long long& value) {
    return ParseWholeNumber(text, value) == WholeNumber::Read;
}
// A time stamp: whole seconds written as digits with an optional sign and nothing
// else, from -latest - 1 to latest. Beyond them it is OutOfRange, of any other form
// NotANumber; value is set only when it is Read.
WholeNumber ParseTimeStamp(std::string_view text, time_t& value, time_t latest);
// What a message says of a text that ParseTimeStamp did not read, the text first.
std::string RefusedTimeStamp(std::string_view text, WholeNumber fault, time_t latest);

// A UTF-8 byte order mark that an editor put at the start of a text file says
// nothing about the file's content: the readers of text inputs pass over it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? text.substr(kByteOrderMark.size()) : text;
}
// Passes over a byte order mark at the stream's position (the start of its file);
// anything else is left to be read.
void SkipByteOrderMark(std::istream& in);

// A line of a text input as a message shows it: without a carriage return at its
// end, and only its start when it is long.
constexpr std::size_t kShownLineLength = 80;
std::string ShownLine(std::string_view line);

template <class T>
std::string ToString(T x) {
    std::ostringstream os;
    os << x;
    if (os.fail()) throw std::invalid_argument("Error while converting ToString");
    return os.str();
}

std::string operator+(std::string str, int i);

// Toward zero; values beyond the range of T become its nearest limit, and a value
// that is not a number counts as 0 like any other unreadable number (the plain
// conversion would be undefined for both).
template <class T>
T TruncateToward(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are exact in a double: -2^(bits-1), and 2^(bits-1) just past the top.
    const double lowest = static_cast<double>(std::numeric_limits<T>::min());
    if (value >= -lowest) return std::numeric_limits<T>::max();
    if (value <= lowest) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

// A time or length in the progress lines, which show it as a 32-bit number.
inline std::string Int32Text(long long value) { return std::to_string(static_cast<std::int32_t>(value)); }

// --- folders -------------------------------------------------------------------

vec<std::string> ListDirectory(std::string path, std::string wildcard, bool doSort);
// Creates the folder with its parents; one that cannot be made is not reported here
// but by the first file written into it (FolderNotMade).
bool EnsureDirectory(std::string pathin);
// For a file that could not be opened: " Relative paths are looked up from the
// working folder <folder>." when its path is relative and names nothing, else empty.
std::string LookedUpFrom(const std::string& path);
// For a file that could not be opened: " The folder <folder> could not be made:
// <reason>." when EnsureDirectory could not make the file's folder, else empty.
std::string FolderNotMade(const std::string& filename);
