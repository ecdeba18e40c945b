// Our own MEX host, seen through a module that only exercises it.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using mexhost::Outcome;

namespace {

// Each test loads its own Module for the probe module. TearDown calls reset_functions after every
// test, so the transpose replaced at the end of TransposeThroughCallMatlab is not seen by later
// tests.
class HostTest : public ::testing::Test {
 protected:
  void TearDown() override { mexhost::reset_functions(); }

  // The first input is always a scalar mode that selects what the probe module does, and an
  // optional array follows it. m must outlive the call because in holds only its raw pointer.
  mexhost::CallResult probe(int nlhs, double mode, const mxArray* second = nullptr) {
    mexhost::Array m = mexhost::scalar(mode);
    std::vector<const mxArray*> in{m.get()};
    if (second) in.push_back(second);
    return module.call(nlhs, in);
  }

  mexhost::Module module{mextest::module_path("probe")};
};

TEST_F(HostTest, ReturnedCallDeliversOutputsTextAndCountsKeptScratch) {
  const auto r = probe(1, 0);
  ASSERT_EQ(r.outcome, Outcome::returned) << r.message;
  ASSERT_EQ(r.outputs.size(), 1u);
  // The 2 x 3 result holds six 7s; values reads them in column-major order.
  EXPECT_EQ(mxGetM(r.outputs[0].get()), 2u);
  EXPECT_EQ(mxGetN(r.outputs[0].get()), 3u);
  EXPECT_EQ(mexhost::values(r.outputs[0].get()), std::vector<double>(6, 7.0));
  EXPECT_EQ(r.printed, "probe 42 of notes\n");
  EXPECT_EQ(r.scratch_left, 1u);  // one of the two blocks was freed by the module
  EXPECT_FALSE(r.inputs_changed);
}

TEST_F(HostTest, ErrorEndsTheCallAndDeliversNothing) {
  // failed_with also demands that no outputs reach the caller once the module raises an error.
  EXPECT_TRUE(mextest::failed_with(probe(1, 1), "probe : failed"));
}

TEST_F(HostTest, WarningsAreCollectedAndTheCallGoesOn) {
  const auto r = probe(0, 2);
  EXPECT_EQ(r.outcome, Outcome::returned);
  // Both warnings are kept in the order they were raised, and the call still ends as returned.
  EXPECT_EQ(r.warnings, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HostTest, WhatWouldCrashARealHostIsAFault) {
  const mexhost::Array input = mexhost::row({1, 2});
  EXPECT_EQ(probe(1, 3).outcome, Outcome::fault);             // escaped C++ exception
  // Under mode 7 the input array is handed back as an output, and the host reports a fault.
  EXPECT_EQ(probe(1, 7, input.get()).outcome, Outcome::fault);  // input stored as output
  // The input still holds 1 and 2 after that faulting call.
  EXPECT_EQ(mexhost::values(input.get()), (std::vector<double>{1, 2}));

  // Writing into an input under mode 5 is reported through inputs_changed. The outcome is not
  // asserted here.
  const auto written = probe(0, 5, input.get());
  EXPECT_TRUE(written.inputs_changed);
}

TEST_F(HostTest, ClearingTheModuleResetsItsStatics) {
  // Under mode 4 the first output counts the calls made on this loaded module: 1, then 2, and 1
  // again after clear().
  auto count = [&] { return mexhost::values(probe(1, 4).outputs.at(0).get()).at(0); };
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(count(), 2);
  module.clear();
  EXPECT_EQ(count(), 1);
}

TEST_F(HostTest, OutputSlotsNumberMaxOfRequestedAndOne) {
  for (int nlhs : {0, 1, 3}) {
    const auto r = probe(nlhs, 8);
    ASSERT_EQ(r.outcome, Outcome::returned) << r.message;
    // With nlhs 0 there is still one slot, so 0 gives 1, 1 gives 1 and 3 gives 3. Slot k holds the
    // single value k.
    ASSERT_EQ(r.outputs.size(), static_cast<std::size_t>(nlhs > 1 ? nlhs : 1));
    for (std::size_t k = 0; k < r.outputs.size(); ++k)
      EXPECT_EQ(mexhost::values(r.outputs[k].get()), std::vector<double>{double(k)});
  }
}

TEST_F(HostTest, SizesBeyondTheLargestBlockAreRefusedWithoutWrapAround) {
  // Each asks for 2^63 bytes or more, most of them as a product that wraps past 2^64 (to 0
  // bytes in the first two).
  const struct {
    std::vector<double> request;
    std::string message;
  } cases[] = {
      {{0, 256, 9007199254740992.0},
       "Out of memory: 256 x 9007199254740992 elements of 8 bytes exceed 2^63 - 1 bytes"},
      {{0, 4294967296.0, 4294967296.0},
       "Out of memory: 4294967296 x 4294967296 elements of 8 bytes exceed 2^63 - 1 bytes"},
      {{1, 2305843009213693952.0, 8},
       "Out of memory: 2305843009213693952 elements of 8 bytes exceed 2^63 - 1 bytes"},
      {{2, 9223372036854775808.0, 0},
       "Out of memory: failed to allocate 9223372036854775808 bytes"},
      // The column starts of a sparse matrix of 2^62 columns.
      {{3, 1, 4611686018427387904.0},
       "Out of memory: 4611686018427387904 elements of 8 bytes exceed 2^63 - 1 bytes"},
  };
  // Each request row is passed as the second input under mode 9. The third case wraps as well,
  // because 2^61 x 8 = 2^64. The exact message shows that the size was refused and not allocated
  // at its wrapped value.
  for (const auto& c : cases) {
    const mexhost::Array request = mexhost::row(c.request);
    EXPECT_TRUE(mextest::failed_with(probe(1, 9, request.get()), c.message));
  }
}

TEST_F(HostTest, TransposeThroughCallMatlab) {
  // [1 3 5; 2 4 6] becomes [1 2; 3 4; 5 6].
  const mexhost::Array dense = mexhost::matrix(2, 3, {1, 2, 3, 4, 5, 6});
  auto r = probe(1, 6, dense.get());
  ASSERT_EQ(r.outcome, Outcome::returned) << r.message;
  // The transpose has 3 rows, and its column-major values are 1 3 5 2 4 6.
  EXPECT_EQ(mxGetM(r.outputs[0].get()), 3u);
  EXPECT_EQ(mexhost::values(r.outputs[0].get()), (std::vector<double>{1, 3, 5, 2, 4, 6}));

  // 3 x 2 with (0,0)=1, (2,0)=2, (1,1)=3 becomes 2 x 3 with (0,0)=1, (1,1)=3, (0,2)=2.
  const mexhost::Array sp = mexhost::sparse(3, 2, {{0, 0, 1.0}, {2, 0, 2.0}, {1, 1, 3.0}});
  r = probe(1, 6, sp.get());
  ASSERT_EQ(r.outcome, Outcome::returned) << r.message;
  const mxArray* t = r.outputs[0].get();
  ASSERT_TRUE(mxIsSparse(t));
  EXPECT_EQ(mxGetM(t), 2u);
  EXPECT_EQ(mxGetN(t), 3u);
  // Jc has N + 1 = 4 entries. Columns 0, 1 and 2 each hold one entry, (0,0)=1, (1,1)=3 and
  // (0,2)=2, so the column starts are 0 1 2 and the total is 3. Ir and Pr follow in that column
  // order.
  EXPECT_EQ(std::vector<mwIndex>(mxGetJc(t), mxGetJc(t) + 4), (std::vector<mwIndex>{0, 1, 2, 3}));
  EXPECT_EQ(std::vector<mwIndex>(mxGetIr(t), mxGetIr(t) + 3), (std::vector<mwIndex>{0, 1, 0}));
  EXPECT_EQ(std::vector<double>(mxGetPr(t), mxGetPr(t) + 3), (std::vector<double>{1, 3, 2}));

  // When the replacement transpose returns 1, the probe fails with its own message and delivers
  // nothing.
  mexhost::set_function("transpose", [](int, mxArray*[], int, mxArray*[]) { return 1; });
  EXPECT_TRUE(mextest::failed_with(probe(1, 6, dense.get()), "probe : cannot transpose"));
}

TEST(HostArrays, GetStringCopiesWhatFitsAndEndsWithZero) {
  const mexhost::Array text = mexhost::char_array("abc");
  const mexhost::Array number = mexhost::scalar(1);
  struct Case {
    const mxArray* array;
    mwSize size;
    int result;
    std::string copied;
  } cases[] = {{text.get(), 4, 0, "abc"}, {text.get(), 3, 1, "ab"}, {number.get(), 4, 1, ""}};
  for (const Case& c : cases) {
    // The buffer is prefilled with '#' so that std::string(buffer) shows exactly where the
    // terminating NUL landed. For size 3, "ab" and a NUL fit, and the result is 1. A non-char
    // array leaves an empty string and also gives 1.
    char buffer[8] = "#######";
    EXPECT_EQ(mxGetString(c.array, buffer, c.size), c.result);
    EXPECT_EQ(std::string(buffer), c.copied);
  }
}

}  // namespace
