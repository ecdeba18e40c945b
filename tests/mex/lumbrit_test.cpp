// lumbrit: sparse labelled text as a label column and a sparse instance matrix.

#include "labelled_sparse_text.h"
#include "mex_test_support.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using mexhost::Array;
using namespace std::string_literals;

namespace {

using Entry = std::tuple<std::size_t, std::size_t, double>;  // row, column (from 1), value

// The entries of a sparse matrix, column by column, with rows and columns counted from 1.
std::vector<Entry> entries(const mxArray* a) {
  std::vector<Entry> found;
  const mwIndex* jc = mxGetJc(a);
  for (std::size_t j = 0; j < mxGetN(a); ++j)
    for (mwIndex k = jc[j]; k < jc[j + 1]; ++k)
      found.emplace_back(mxGetIr(a)[k] + 1, j + 1, mxGetPr(a)[k]);
  return found;
}

class LumbritTest : public ::testing::Test {
 protected:
  void TearDown() override { mexhost::reset_functions(); }

  mexhost::CallResult read(const std::string& path, int nlhs = 2) {
    const Array name = mexhost::char_array(path);
    return module.call(nlhs, {name.get()});
  }
  mexhost::CallResult read_text(const std::string& text) {
    const std::string path = scratch.File("data.txt");
    ScratchDir::Write(path, text);
    return read(path);
  }

  ScratchDir scratch;
  mexhost::Module module{mextest::module_path("lumbrit")};
};

// The call printed exactly this and answered with two 0 x 0 matrices.
::testing::AssertionResult printed_and_empty(const mexhost::CallResult& r, const std::string& printed) {
  if (r.outcome != mexhost::Outcome::returned)
    return ::testing::AssertionFailure() << "the call did not return: " << r.message;
  if (r.printed != printed)
    return ::testing::AssertionFailure() << "printed \"" << r.printed << "\", expected \"" << printed << "\"";
  for (const auto& out : r.outputs)
    if (!out || mxIsSparse(out.get()) || mxGetM(out.get()) != 0 || mxGetN(out.get()) != 0)
      return ::testing::AssertionFailure() << "an output is not a 0 x 0 matrix";
  return mextest::returned_cleanly(r);
}

TEST_F(LumbritTest, WrongCallsPrintTheUsage) {
  const std::string usage = "Usage: [label_vector, instance_matrix] = lumbrit(fname);\n";
  const Array name = mexhost::char_array(scratch.File("data.txt"));
  const Array number = mexhost::scalar(1);
  for (const auto& in : {std::vector<const mxArray*>{}, {name.get(), name.get()}, {number.get()}}) {
    const auto r = module.call(2, in);
    EXPECT_TRUE(printed_and_empty(r, usage));
    EXPECT_EQ(r.outputs.size(), 2u);
  }
}

TEST_F(LumbritTest, FilesThatCannotBeRead) {
  // The file name buffer holds 255 characters: a longer name is not tried, even when the
  // file exists, and is printed whole.
  const std::string base = scratch.Dir();
  std::string folder = base + std::string(200 - base.size(), 'd') + "/";
  std::filesystem::create_directories(folder);
  const std::string fits = folder + std::string(255 - folder.size(), 'f');
  const std::string too_long = folder + std::string(256 - folder.size(), 'f');
  ScratchDir::Write(fits, "1 1:1\n");
  ScratchDir::Write(too_long, "1 1:1\n");

  auto r = read(fits);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  EXPECT_EQ(mexhost::values(r.outputs[0].get()), std::vector<double>{1});

  for (const std::string& path : {too_long, scratch.File("missing.txt"), scratch.Path()}) {
    EXPECT_TRUE(printed_and_empty(read(path), "can't open input file " + path + "\n")) << path;
  }

  // Not the file named by the part before a NUL character.
  EXPECT_TRUE(printed_and_empty(read(fits + std::string(1, '\0') + "xyz"),
                                "File name must not contain a NUL character\n"));
  // A column of characters names the file by all it holds, not by its first character.
  const std::string name = scratch.File("data.txt");
  ScratchDir::Write(name, "3 1:1\n");
  const Array column = mexhost::char_matrix(name.size(), name);
  r = module.call(2, {column.get()});
  ASSERT_TRUE(mextest::returned_cleanly(r));
  EXPECT_EQ(mexhost::values(r.outputs[0].get()), std::vector<double>{3});
  // A line without end is refused once it passes 16 MiB, not read on until memory runs out.
  EXPECT_TRUE(printed_and_empty(read("/dev/zero"),
                                "Line 1 of /dev/zero is longer than 16777216 bytes\n"));
}

TEST_F(LumbritTest, LabelsAndOneRowPerInstance) {
  const struct {
    const char* what;
    std::string text;
    std::vector<double> labels;
    std::size_t columns;
    std::vector<Entry> entries;
  } cases[] = {
      {"indices from 1 are columns from 1", "1 3:0.5 7:1.2\n-1 2:4\n", {1, -1}, 7,
       {{2, 2, 4}, {1, 3, 0.5}, {1, 7, 1.2}}},
      {"an index 0 shifts every column by one", "2 0:1 5:2\n3 1:-1\n", {2, 3}, 6,
       {{1, 1, 1}, {2, 2, -1}, {1, 6, 2}}},
      {"the label's digits alone count; a label alone is an empty row", "1.5 3:2\n7\n-4x\n",
       {1, 7, -4}, 3, {{1, 3, 2}}},
      {"tabs, carriage returns, blanks at the end, no last line feed",
       "1\t2:3\t4:5 \r\n-1 1:1e-3\r\n0 4:-inf", {1, -1, 0}, 4,
       {{2, 1, 1e-3}, {1, 2, 3}, {1, 4, 5}, {3, 4, -std::numeric_limits<double>::infinity()}}},
      // The C library flags them as out of range, yet gives their value.
      {"subnormal values", "1 1:1e-310 2:4.9406564584124654e-324\n", {1}, 2,
       {{1, 1, 1e-310}, {1, 2, 4.9406564584124654e-324}}},
      {"a byte-order mark before the first label", "\xEF\xBB\xBF" "2 1:2\n", {2}, 1, {{1, 1, 2}}},
      {"labels up to 2^53, exact", "9007199254740992 1:1\n-9007199254740992\n",
       {9007199254740992.0, -9007199254740992.0}, 1, {{1, 1, 1}}},
      {"no lines", "", {}, 0, {}},
  };
  for (const auto& c : cases) {
    const auto r = read_text(c.text);
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.what;
    EXPECT_EQ(r.printed, "") << c.what;
    const mxArray* labels = r.outputs[0].get();
    const mxArray* instances = r.outputs[1].get();
    EXPECT_EQ(mxGetN(labels), 1u) << c.what;
    EXPECT_EQ(mexhost::values(labels), c.labels) << c.what;
    ASSERT_TRUE(mxIsSparse(instances)) << c.what;
    EXPECT_EQ(mxGetM(instances), c.labels.size()) << c.what;
    EXPECT_EQ(mxGetN(instances), c.columns) << c.what;
    EXPECT_EQ(entries(instances), c.entries) << c.what;
  }
}

TEST_F(LumbritTest, WrongFormatNamesTheLine) {
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"1 3:0.5 2:1\n", 1},         // indices must rise
      {"1 3:1 3:2\n", 1},           // strictly
      {"1 -1:2\n", 1},              // from 0
      {"1 3a:1\n", 1},              // nothing but the number
      {"1 x:1\n", 1},               // a number at all
      {"1 1:1\n1 99999999999999999999:1\n", 2},  // within range
      {"1 2147483648:1\n", 1},                   // columns a 32-bit index can count
      {"1 0:1\n1 2147483647:1\n", 2},            // ... also with the column of index 0
      {"99999999999999999999 1:1\n", 1},        // a label within range
      {"-9007199254740993 1:1\n", 1},           // ... that a double holds exactly
      {"1 2:1 5\n", 1},                          // a lone number is no pair
      {"1 2:1 extra\n", 1},                      // nor is a word
      {"1 2:1 7", 1},                             // also at the end of the file
      {"1 2:1 :3\n", 1},                         // a pair needs its index
      {"1 3:x\n", 1},               // a value must be a number
      {"1 3:0.5abc\n", 1},          // and nothing else
      {"1 3:1e999\n", 1},           // within range
      {"1 3:\n", 1},                // present, also on a last line ...
      {"1 3:", 1},                  // ... without its line feed
      {"x 3:1\n", 1},               // a label must begin with a number
      {"1 1:1\n\n2 1:1\n", 2},      // an empty line has none
      // A carriage return but that of a line end, a vertical tab, a form feed or a NUL would
      // end a token early and lose what stands behind it.
      {"1 1:2\r2 2:3\r", 1},        // the second line's label, on a file of old Mac line ends
      {"1 1:2\n1 2:3\r4:5\n", 2},
      {"1 1:2\v3:4\n", 1},
      {"1 1:2\f\n", 1},             // even where only white space follows
      {"1\v2 1:1\n", 1},            // and in the label
      {"1 1:2\0 3:4\n2 1:1\n"s, 1},
      // The first pass checks every index of the file before any value or label: the
      // falling indices of line 3 are found before the bad value of line 1.
      {"1 3:x\n1 2:1\n1 5:1 4:1\n", 3},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(printed_and_empty(read_text(c.text),
                                  "Wrong input format at line " + std::to_string(c.line) + "\n"))
        << c.text;
}

TEST(LumbritShape, AsManyColumnsAsA32BitIndexCounts) {
  // The largest indices that pass: a matrix of 2^31 - 1 columns, which is too large to
  // create here, so only the first pass is run.
  for (std::string text : {"1 2147483647:1\n", "1 0:1\n1 2147483646:1\n"}) {
    const mexframe::text_file file(fmemopen(text.data(), text.size(), "r"));
    ASSERT_TRUE(file);
    mexframe::line_reader lines(file.get());
    lumbrit::Shape shape;
    EXPECT_EQ(lumbrit::measure(lines, shape).status, lumbrit::Result::status::ok) << text;
    EXPECT_EQ(shape.rows, 2147483647) << text;
  }
}

TEST_F(LumbritTest, TheMatrixIsTransposedByTheHostsTranspose) {
  mexhost::set_function("transpose", [](int, mxArray*[], int, mxArray*[]) { return 1; });
  EXPECT_TRUE(printed_and_empty(read_text("1 1:1\n"), "Error: cannot transpose problem\n"));
}

TEST_F(LumbritTest, InstancesOnlyWhenAskedFor) {
  const std::string path = scratch.File("data.txt");
  ScratchDir::Write(path, "1 1:1\n2 2:2\n");
  for (int nlhs : {0, 1}) {
    const auto r = read(path, nlhs);
    ASSERT_TRUE(mextest::returned_cleanly(r));
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(mexhost::values(r.outputs[0].get()), (std::vector<double>{1, 2}));
  }
}

}  // namespace
