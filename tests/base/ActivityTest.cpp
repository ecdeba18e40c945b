#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "base/Activity.h"
#include "support/ChildProcess.h"

namespace {

// Reported where it is caught, after the stack is unwound: the message must still
// name the innermost activity the exception left, not the one around the handler.
TEST(Activity, RunningOutOfMemoryNamesTheInnermostActivityTheExceptionLeft) {
    const ChildResult r = RunInChild([] {
        Activity run("analysing");
        try {
            Activity reading("reading the data");
            { Activity done("reading a file"); }
            EXPECT_EQ(Activity::Current(), "reading the data");
            Activity sizing("sizing the results");
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
            Activity::OutOfMemory();
        }
    });
    ExpectError(r, "Out of memory while sizing the results!", Shown::AloneOnBoth);
}

TEST(Activity, HandlersOfOtherFailuresPassOnRunningOutOfMemory) {
    auto handled = [](auto exception) {
        try {
            try {
                throw exception;
            } catch (...) {
                Activity::PassOnOutOfMemory();
                return "handled";
            }
        } catch (...) {
            return "passed on";
        }
    };
    EXPECT_STREQ(handled(std::bad_alloc()), "passed on");
    EXPECT_STREQ(handled(std::length_error("vector")), "passed on");
    EXPECT_STREQ(handled(std::runtime_error("parse")), "handled");
    EXPECT_STREQ(handled(42), "handled");
}

}  // namespace
