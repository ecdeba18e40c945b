// The line reader of the text loaders: every line whole, and a bound on its length.

#include "line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A file over text held in memory, closed at the end of the test.
struct MemoryFile {
  explicit MemoryFile(std::string text)
      : content(std::move(text)), file(fmemopen(content.data(), content.size(), "r")) {}
  std::string content;
  mexframe::text_file file;
};

// The lines read until next() gives none, as strings up to their first NUL.
std::vector<std::string> lines_of(mexframe::line_reader& lines) {
  std::vector<std::string> read;
  while (const char* line = lines.next()) read.emplace_back(line);
  return read;
}

TEST(LineReader, EveryLineEndsInALineFeed) {
  const std::string long_line(200000, 'x');  // across many pieces of the file
  MemoryFile f("a b\n\n" + long_line + "\nlast");
  ASSERT_TRUE(f.file);
  mexframe::line_reader lines(f.file.get());
  const std::vector<std::string> expected{"a b\n", "\n", long_line + "\n", "last\n"};
  EXPECT_EQ(lines_of(lines), expected);
  EXPECT_FALSE(lines.failed() || lines.too_long());
  EXPECT_EQ(lines.line_number(), 4);
  lines.rewind();  // the second pass sees the same lines
  EXPECT_EQ(lines_of(lines), expected);
}

TEST(LineReader, LineEndsAndAByteOrderMarkAreNoPartOfTheLines) {
  // CR LF ends a line as LF does; any other CR stays, and so does a NUL, which the caller
  // learns of; a byte-order mark is passed over at the start of the file only.
  const std::string bom = "\xEF\xBB\xBF";
  MemoryFile f(bom + "a\r\nb\rc\n" + bom + std::string("d\0e\r", 4));
  ASSERT_TRUE(f.file);
  mexframe::line_reader lines(f.file.get());
  EXPECT_EQ(lines.next(), std::string("a\n"));
  EXPECT_FALSE(lines.holds_any_of("\r"));
  EXPECT_EQ(lines.next(), std::string("b\rc\n"));
  EXPECT_TRUE(lines.holds_any_of("\r"));
  const char* last = lines.next();
  EXPECT_EQ(std::string(last, bom.size() + 4), bom + std::string("d\0e\n", 4));
  EXPECT_TRUE(lines.holds_any_of(std::string_view("\0", 1)));
  EXPECT_FALSE(lines.holds_any_of("\r\n"));
  EXPECT_EQ(lines.next(), nullptr);
}

TEST(LineReader, ALineBeyondTheBoundEndsTheReadingAtIt) {
  // Eight bytes fit, the line feed not counted; nine do not, and nothing after them is read.
  MemoryFile f("12345678\nab\n123456789\nafter\n");
  ASSERT_TRUE(f.file);
  mexframe::line_reader lines(f.file.get(), 8);
  EXPECT_EQ(lines_of(lines), (std::vector<std::string>{"12345678\n", "ab\n"}));
  EXPECT_TRUE(lines.too_long());
  EXPECT_FALSE(lines.failed());
  EXPECT_EQ(lines.line_number(), 3);
  EXPECT_EQ(lines.next(), nullptr);  // for good
  lines.rewind();
  EXPECT_EQ(lines.next(), std::string("12345678\n"));
  EXPECT_FALSE(lines.too_long());

  // A last line without a line feed, too.
  MemoryFile last("ab\n123456789");
  mexframe::line_reader more(last.file.get(), 8);
  EXPECT_EQ(lines_of(more), std::vector<std::string>{"ab\n"});
  EXPECT_TRUE(more.too_long());
  EXPECT_EQ(more.line_number(), 2);
  EXPECT_EQ(mexframe::line_too_long("data.txt", 2),
            "Line 2 of data.txt is longer than 16777216 bytes");
}

}  // namespace
