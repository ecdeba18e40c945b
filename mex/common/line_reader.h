// The lines of a text file, up to a length that no line of real data reaches, for the
// loaders that read a file in two passes: both passes must see exactly the same lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace mexframe {

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
// A file open for reading, closed however the reading ends.
using text_file = std::unique_ptr<std::FILE, file_closer>;

// The most bytes a line may hold, its line feed not counted (16 MiB). A row of a million
// numbers still fits; a longer line is no data but a device or a file without line feeds,
// and is refused as soon as the bound is passed, without reading on.
inline constexpr std::size_t longest_line = std::size_t(16) << 20;

// What a loader reports for such a line: the file and the line, counted from 1.
inline std::string line_too_long(const char* name, std::int64_t line) {
  return "Line " + std::to_string(line) + " of " + name + " is longer than " +
         std::to_string(longest_line) + " bytes";
}

inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

class line_reader {
 public:
  explicit line_reader(std::FILE* file, std::size_t longest = longest_line)
      : file_(file), longest_(longest) {}

  // The next line as C text that the caller may cut up (as strtok does), ending in its
  // line feed; a last line without one gets one, so that it reads like every other line.
  // A line ends at a line feed or at a carriage return and line feed; a UTF-8 byte-order
  // mark at the start of the file is no part of the first line. A NUL byte would end the
  // line's text early for any C string function: holds_any_of tells the caller, who
  // must refuse the line rather than lose what stands behind it.
  // nullptr at the end of the file, when the file cannot be read (failed()) and at a line
  // longer than the bound (too_long()); the reading stops there for good.
  char* next() {
    if (failed_ || too_long_) return nullptr;
    try {
      line_.clear();
      for (;;) {
        if (begin_ == end_ && !fill()) {
          if (failed_ || line_.empty()) return nullptr;
          break;
        }
        const char* start = chunk_.data() + begin_;
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        const std::size_t taken = feed ? static_cast<std::size_t>(feed - start) : end_ - begin_;
        if (taken > longest_ - line_.size()) {
          too_long_ = true;
          ++line_number_;
          return nullptr;
        }
        line_.append(start, taken);
        begin_ += taken;
        if (feed) {
          ++begin_;
          break;
        }
      }
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      if (line_number_ == 0 && line_.compare(0, byte_order_mark.size(), byte_order_mark) == 0)
        line_.erase(0, byte_order_mark.size());
      length_ = line_.size();
      line_ += '\n';
    } catch (const std::bad_alloc&) {
      failed_ = true;
      return nullptr;
    }
    ++line_number_;
    return line_.data();
  }

  // Whether the last line returned holds any of the given bytes (a NUL among them), in
  // its whole length, its line end not counted.
  bool holds_any_of(std::string_view bytes) const {
    return line_.find_first_of(bytes) < length_;
  }

  // A read error or a line that memory could not hold: what was read is incomplete.
  bool failed() const { return failed_; }
  // The line after the last one returned is longer than the bound.
  bool too_long() const { return too_long_; }
  // The lines returned so far, and the one too long when there is one.
  std::int64_t line_number() const { return line_number_; }

  // Back to the first line, for the second pass.
  void rewind() {
    std::rewind(file_);
    begin_ = end_ = 0;
    line_number_ = 0;
    failed_ = too_long_ = false;
  }

 private:
  // The next piece of the file into the chunk; false at its end or at a read error.
  bool fill() {
    if (chunk_.empty()) chunk_.resize(std::size_t(1) << 16);
    begin_ = 0;
    end_ = std::fread(chunk_.data(), 1, chunk_.size(), file_);
    if (end_ > 0) return true;
    failed_ = std::ferror(file_) != 0;
    return false;
  }

  std::FILE* file_;
  std::size_t longest_;
  std::vector<char> chunk_;
  std::size_t begin_ = 0;  // the unread part of the chunk: [begin_, end_)
  std::size_t end_ = 0;
  std::string line_;
  std::size_t length_ = 0;  // of the last line, its line end not counted
  std::int64_t line_number_ = 0;
  bool failed_ = false;
  bool too_long_ = false;
};

}  // namespace mexframe
