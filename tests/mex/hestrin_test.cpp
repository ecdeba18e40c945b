// hestrin: every number of a text file as one column.

#include "mex_test_support.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mexhost::Array;
using namespace std::string_literals;

namespace {

class HestrinTest : public ::testing::Test {
 protected:
  mexhost::CallResult read(const std::string& path, int nlhs = 1) {
    const Array name = mexhost::char_array(path);
    return module.call(nlhs, {name.get()});
  }
  // The column read from a file holding text.
  std::vector<double> numbers(const std::string& text) {
    const std::string path = scratch.File("numbers.txt");
    ScratchDir::Write(path, text);
    const auto r = read(path);
    EXPECT_TRUE(mextest::returned_cleanly(r));
    if (r.outcome != mexhost::Outcome::returned || !r.outputs[0]) return {};
    EXPECT_EQ(mxGetN(r.outputs[0].get()), 1u);
    return mexhost::values(r.outputs[0].get());
  }

  ScratchDir scratch;
  mexhost::Module module{mextest::module_path("hestrin")};
};

TEST_F(HestrinTest, ANameMustBeGivenAsText) {
  const Array number = mexhost::scalar(1);
  for (const auto& in : {std::vector<const mxArray*>{}, std::vector<const mxArray*>{number.get()}})
    EXPECT_TRUE(mextest::failed_with(module.call(1, in), "filename must be given"));
}

TEST_F(HestrinTest, AFileThatCannotBeReadIsNamedThenAnEmptyError) {
  // A folder opens like a file but cannot be read: no empty column for it.
  for (const std::string& path : {scratch.File("missing.txt"), scratch.Path()}) {
    const auto r = read(path);
    EXPECT_TRUE(mextest::failed_with(r, "")) << path;
    EXPECT_EQ(r.printed, "Error opening argument list file " + path + " \n");
  }
}

TEST_F(HestrinTest, NamesWithANulAndLinesWithoutEndAreRefused) {
  // Not the file named by the part before the NUL character, though it exists.
  const std::string path = scratch.File("numbers.txt");
  ScratchDir::Write(path, "1\n");
  EXPECT_TRUE(mextest::failed_with(read(path + std::string(1, '\0') + "xyz"),
                                   "File name must not contain a NUL character"));
  // A line without end is refused once it passes 16 MiB, not read on until memory runs out.
  const auto r = read("/dev/zero");
  EXPECT_TRUE(mextest::failed_with(r, "Line 1 of /dev/zero is longer than 16777216 bytes"));
  EXPECT_EQ(r.printed, "");
}

TEST_F(HestrinTest, TokensOfEveryLineThatIsNoComment) {
  const struct {
    const char* what;
    std::string text;
    std::vector<double> expected;
  } cases[] = {
      {"separators ; , blank; a comment line", "1, 2;3\n#4\n5 6\n", {1, 2, 3, 5, 6}},
      {"a tab separates nothing", "1\t2\n", {1}},
      {"a token that is no number is 0", "1 x\n", {1, 0}},
      {"only a first '#' makes a comment", " #4 7\n", {0, 7}},
      {"carriage returns, empty lines, no last line feed", "1.5\r\n\r\n\n,;\n-2e3", {1.5, -2000}},
      {"a byte-order mark before the first number", "\xEF\xBB\xBF" "7 8\n9", {7, 8, 9}},
      {"a comment line is not read, whatever bytes it holds", "#\0\v\f\n1"s, {1}},
      {"a number across the old 65535-character buffer stays whole",
       std::string(65530, ' ') + "123.456 7\n8", {123.456, 7, 8}},
  };
  for (const auto& c : cases) EXPECT_EQ(numbers(c.text), c.expected) << c.what;
}

TEST_F(HestrinTest, ALineWithANulVerticalTabOrFormFeedIsRefused) {
  // atof would end a token there, and what stands behind it would be lost.
  const struct {
    std::string text;
    int line;
  } cases[] = {{"1 2\0 3 4\n5\n"s, 1}, {"1\n2\v3\n", 2}, {"1\n\n3\f\n", 3}};
  const std::string path = scratch.File("numbers.txt");
  for (const auto& c : cases) {
    ScratchDir::Write(path, c.text);
    EXPECT_TRUE(mextest::failed_with(read(path), "Wrong input format at line " +
                                                     std::to_string(c.line) + " of " + path +
                                                     ": a NUL, vertical tab or form feed byte"))
        << c.line;
  }
}

TEST_F(HestrinTest, NoNumbersIsANoteOnStandardErrorAndNoOutput) {
  for (const std::string text : {"", "# nothing\n\n", " ,;\r\n"}) {
    const std::string path = scratch.File("empty.txt");
    ScratchDir::Write(path, text);
    mexhost::CallResult r;
    const std::string note = mextest::capture_stderr([&] { r = read(path); });
    EXPECT_EQ(note, "There seem to be no data in input file\n");
    ASSERT_TRUE(mextest::returned_cleanly(r));
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(r.outputs[0], nullptr);
  }
}

}  // namespace
