#include <gtest/gtest.h>

#include <csignal>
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

void Allocate() { throw std::bad_alloc(); }
void Grow() { throw std::length_error("vector"); }

void FailsWithin() noexcept { Allocate(); }

struct FailsWhenLeft {
    ~FailsWhenLeft() { Grow(); }
};

// Where no handler can take it, running out of memory still ends the run with the
// message, and another exception still aborts.
TEST(Activity, RunningOutOfMemoryWhereNoHandlerTakesItEndsTheRunAlike) {
    const struct {
        const char* name;
        void (*fail)();
    } kCases[] = {
        {"in a function that may not throw", [] { FailsWithin(); }},
        {"in a destructor", [] { FailsWhenLeft left; }},
        {"past every handler", [] { Allocate(); }},
    };
    for (const auto& c : kCases) {
        const ChildResult r = RunInChild([&] {
            Activity::EndTerminationByOutOfMemory();
            Activity sizing("sizing the results");
            c.fail();
        });
        SCOPED_TRACE(c.name);
        ExpectError(r, "Out of memory while sizing the results!", Shown::AloneOnBoth);
    }
    const ChildResult r = RunInChild([] {
        Activity::EndTerminationByOutOfMemory();
        throw std::runtime_error("not about memory");
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.status, SIGABRT);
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
