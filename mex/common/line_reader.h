// The lines of a text file, whatever their length, for the loaders that read a file in two
// passes: both passes must see exactly the same lines.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mexframe {

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
// A file open for reading, closed however the reading ends.
using text_file = std::unique_ptr<std::FILE, file_closer>;

class line_reader {
 public:
  explicit line_reader(std::FILE* file) : file_(file) {}
  ~line_reader() { std::free(buffer_); }
  line_reader(const line_reader&) = delete;
  line_reader& operator=(const line_reader&) = delete;

  // The next line as C text that the caller may cut up (as strtok does), ending in its
  // line feed; a last line without one gets one, so that it reads like every other line.
  // A NUL byte ends the line's text early, as it would for any C string function.
  // nullptr at the end of the file, or when the file cannot be read (failed()).
  char* next() {
    const ssize_t length = ::getline(&buffer_, &capacity_, file_);
    if (length < 0) {
      failed_ = !std::feof(file_);
      return nullptr;
    }
    const std::size_t used = static_cast<std::size_t>(length);
    if (used == 0 || buffer_[used - 1] != '\n') {
      if (capacity_ < used + 2) {
        char* grown = static_cast<char*>(std::realloc(buffer_, used + 2));
        if (!grown) {
          failed_ = true;
          return nullptr;
        }
        buffer_ = grown;
        capacity_ = used + 2;
      }
      buffer_[used] = '\n';
      buffer_[used + 1] = '\0';
    }
    return buffer_;
  }

  // A read error or a line that memory could not hold: what was read is incomplete.
  bool failed() const { return failed_; }

  // Back to the first line, for the second pass.
  void rewind() {
    std::rewind(file_);
    failed_ = false;
  }

 private:
  std::FILE* file_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  bool failed_ = false;
};

}  // namespace mexframe
